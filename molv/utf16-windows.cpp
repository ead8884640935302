// UTF-8 and UTF-16 conversion by the Windows code-page functions.

#include <molv/utf16.hpp>

#include <windows.h>

namespace molv {

auto convertUtf8ToUtf16(const char* text, utf16_unit* output, uint32_t outputSize) -> uint32_t {
  // The size is passed as an int, and a larger one would turn negative.
  if(outputSize > 0x7fffffff) outputSize = 0x7fffffff;
  // Length -1 means zero-terminated, with the zero converted and counted too.
  int result = MultiByteToWideChar(CP_UTF8, 0, text, -1, output, (int)outputSize);
  return result > 0 ? (uint32_t)result : 0;
}

auto convertUtf16ToUtf8(const utf16_unit* text, char* output, uint32_t outputSize) -> uint32_t {
  if(outputSize > 0x7fffffff) outputSize = 0x7fffffff;
  // CP_UTF8 requires both trailing arguments to be null.
  int result = WideCharToMultiByte(CP_UTF8, 0, text, -1, output, (int)outputSize, nullptr, nullptr);
  return result > 0 ? (uint32_t)result : 0;
}

}
