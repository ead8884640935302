#pragma once

// A setting that takes one word of a fixed list. The settings file keeps the
// word as it was written; the program reads `value()`, the word's place in
// the list, decided when the word is stored, so no use compares text. A word
// that is not in the list reads as `Other` and stays stored until one is
// chosen.

#include <cstdint>
#include <iterator>

#include <molv/string.hpp>

template<typename E, auto& words>
struct WordSetting {
  static constexpr E Other = E(std::size(words));

  WordSetting(const char* word) { assign(word); }
  auto operator=(const char* word) -> WordSetting& { return assign(word); }
  auto operator=(const molv::string& word) -> WordSetting& { return assign(word); }
  auto operator=(E choice) -> WordSetting& { return assign(words[uint32_t(choice)]); }

  auto value() const -> E { return _value; }
  auto text() const -> const molv::string& { return _text; }
  friend auto operator==(const WordSetting& setting, const char* word) -> bool { return setting._text == word; }

private:
  auto assign(const molv::string& word) -> WordSetting& {
    _text = word;
    _value = Other;
    for(uint32_t n = 0; n < std::size(words); n++) {
      if(word == words[n]) _value = E(n);
    }
    return *this;
  }

  molv::string _text;
  E _value = Other;
};
