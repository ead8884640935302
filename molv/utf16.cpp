// The two conversion holders: measure, allocate exactly, convert, add a zero.

#include <molv/utf16.hpp>

namespace molv {

utf16_text::utf16_text(const char* text) {
  if(!text) text = "";
  length = convertUtf8ToUtf16(text, nullptr, 0);
  // Widened before the addition, so that the count cannot wrap. For "ab", length is 3 and the
  // buffer 4 units.
  buffer = new utf16_unit[(uint64_t)length + 1];
  if(length) convertUtf8ToUtf16(text, buffer, length);
  // After a failed conversion, length is 0 and this leaves an empty text.
  buffer[length] = 0;
}

utf8_text::utf8_text(const utf16_unit* text) {
  static const utf16_unit empty[1] = {0};
  if(!text) text = empty;
  length = convertUtf16ToUtf8(text, nullptr, 0);
  buffer = new char[(uint64_t)length + 1];
  if(length) convertUtf16ToUtf8(text, buffer, length);
  buffer[length] = 0;
}

}
