/*
 * Converts between UTF-8 and UTF-16 and edits, trims, joins and splits strings. The replaceAll
 * forms and normalizeLineEndings all rest on replaceAllInPlace, and the trim forms on trimInPlace;
 * they work on their own copy, so the caller's text stays. Both conversions call molv twice, first
 * without a buffer to learn the length, then to fill one of that size.
 */
#include <shellkit/text.hpp>

#include <cctype>
#include <cstring>
#include <sstream>

#include <molv/utf16.hpp>

namespace shellkit {

auto toUtf16(const std::string& text) -> std::wstring {
  // The length counts the closing zero: "ab" gives 3, of which the loop below copies two. 0 means
  // the text was refused.
  auto length = molv::convertUtf8ToUtf16(text.c_str(), nullptr, 0);
  if(length == 0) return {};
  std::vector<molv::utf16_unit> buffer(length, 0);
  if(molv::convertUtf8ToUtf16(text.c_str(), buffer.data(), length) == 0) return {};
  std::wstring result;
  result.reserve(length - 1);
  for(uint32_t n = 0; n + 1 < length && buffer[n]; n++) result += wchar_t(buffer[n]);
  return result;
}

auto toUtf8(const std::wstring& text) -> std::string {
  // Units above 16 bits (a 32-bit wchar_t off Windows) cannot be UTF-16.
  std::vector<molv::utf16_unit> units;
  units.reserve(text.size() + 1);
  for(auto unit : text) {
    if(unit == 0) break;
    // Widening first keeps the shift valid for a 16-bit wchar_t, and makes a negative unit large
    // enough to be refused too.
    if((uint64_t(unit) >> 16) != 0) return {};
    units.push_back(molv::utf16_unit(unit));
  }
  // The conversion is given no length, so this zero is what ends the text.
  units.push_back(0);
  auto length = molv::convertUtf16ToUtf8(units.data(), nullptr, 0);
  if(length == 0) return {};
  std::string buffer(length, '\0');
  if(molv::convertUtf16ToUtf8(units.data(), buffer.data(), length) == 0) return {};
  // Drops the closing zero, which the length took in.
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

auto toLower(std::string text) -> std::string {
  for(auto& c : text) {
    // Plain ranges instead of tolower, so the locale plays no part and UTF-8 sequences stay whole.
    if(c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return text;
}

auto replaceAllInPlace(std::string& text, const std::string& from, const std::string& to) -> void {
  // An empty text is found at every position, so the loop would never end.
  if(from.empty()) return;
  size_t position = 0;
  while((position = text.find(from, position)) != std::string::npos) {
    text.replace(position, from.size(), to);
    // Stepping over the inserted text lets "a" become "aa" once, without finding its own result
    // again.
    position += to.size();
  }
}

auto replaceAll(std::string text, const std::string& from, const std::string& to) -> std::string {
  replaceAllInPlace(text, from, to);
  return text;
}

auto replaceAll(std::string text, const std::string& from, char to) -> std::string {
  replaceAllInPlace(text, from, std::string(1, to));
  return text;
}

auto replaceAll(std::string text, char from, char to) -> std::string {
  replaceAllInPlace(text, std::string(1, from), std::string(1, to));
  return text;
}

auto replaceFirstChar(const std::string& text, char character, const std::string& replacement) -> std::string {
  auto position = text.find(character);
  if(position == std::string::npos) return text;
  return text.substr(0, position) + replacement + text.substr(position + 1);
}

auto replaceFirst(const std::string& text, const std::string& from, const std::string& to) -> std::string {
  auto position = text.find(from);
  if(position == std::string::npos) return text;
  return text.substr(0, position) + to + text.substr(position + from.size());
}

auto normalizeLineEndings(std::string text) -> std::string {
  // Pairs go first: the other way round, each CR LF would turn into two line feeds.
  replaceAllInPlace(text, "\r\n", "\n");
  replaceAllInPlace(text, "\r", "\n");
  return text;
}

auto trimInPlace(std::string& text, const std::string& characters) -> void {
  // The end is searched first: once one character is known to stay, the search from the front
  // cannot fail.
  auto last = text.find_last_not_of(characters);
  if(last == std::string::npos) {
    text.clear();
    return;
  }
  text.erase(last + 1);
  text.erase(0, text.find_first_not_of(characters));
}

auto trim(std::string text, const std::string& characters) -> std::string {
  trimInPlace(text, characters);
  return text;
}

auto trim(const std::string& text) -> std::string { return trim(text, blanks); }

// The empty text counts as blank.
auto isBlank(const std::string& text) -> bool { return text.find_first_not_of(blanks) == std::string::npos; }

auto bytesToString(const std::vector<uint8_t>& bytes) -> std::string { return std::string(bytes.begin(), bytes.end()); }

auto join(const std::vector<std::string>& list, const std::string& separator) -> std::string {
  std::ostringstream stream;
  for(size_t n = 0; n < list.size(); n++) {
    if(n) stream << separator;
    stream << list[n];
  }
  return stream.str();
}

auto split(std::string text, const std::string& separator) -> std::vector<std::string> {
  if(separator.empty()) return {text};
  std::vector<std::string> pieces;
  // The added separator closes the last piece, so the loop needs no extra step: "a,,b" gives "a",
  // "" and "b", and the empty text gives one empty piece.
  text += separator;
  size_t start = 0, found;
  while((found = text.find(separator, start)) != std::string::npos) {
    pieces.push_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  return pieces;
}

auto contains(const std::vector<std::string>& list, const std::string& text) -> bool {
  for(auto& element : list) {
    if(element == text) return true;
  }
  return false;
}

}
