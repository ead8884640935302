#pragma once

// UTF-8 and UTF-16 at the border to Windows: utf16_text makes a UTF-16 copy of
// a UTF-8 C text for one call, utf8_text a UTF-8 copy of a UTF-16 C text that
// the system returned. Each converts when it is made and holds the result
// until it goes. Malformed input is not an error: each invalid sequence (or
// unpaired surrogate) becomes U+FFFD.

#include <cstdint>

#include <molv/string/string.hpp>

namespace molv {

// The wide-character type of the Windows interfaces.
#if defined(_WIN32)
using utf16_unit = wchar_t;
#else
using utf16_unit = char16_t;
#endif

struct utf16_text {
  // A null text counts as the empty text.
  utf16_text(const char* text);
  utf16_text(const string& text) : utf16_text(text.data()) {}
  utf16_text(const utf16_text&) = delete;
  auto operator=(const utf16_text&) -> utf16_text& = delete;
  ~utf16_text() { delete[] buffer; }

  // length + 1 units: the text, its zero, and one more zero.
  utf16_unit* buffer = nullptr;
  // Units produced, the terminating zero included; 0 only when conversion failed.
  uint32_t length = 0;
};

struct utf8_text {
  utf8_text(const utf16_unit* text);
  utf8_text(const utf8_text&) = delete;
  auto operator=(const utf8_text&) -> utf8_text& = delete;
  ~utf8_text() { delete[] buffer; }

  char* buffer = nullptr;
  uint32_t length = 0;
};

// The platform's conversions of a whole C text, its zero included, in the
// manner of MultiByteToWideChar and WideCharToMultiByte with CP_UTF8: with no
// output (size 0) they measure; the result is the count of units or bytes, or
// 0 when the output is too small or the text too long.
auto convertUtf8ToUtf16(const char* text, utf16_unit* output, uint32_t outputSize) -> uint32_t;
auto convertUtf16ToUtf8(const utf16_unit* text, char* output, uint32_t outputSize) -> uint32_t;

}
