// Reading and writing numbers as text.

#include <molv/string/number.hpp>

#include <cstdlib>

namespace molv {

namespace {
  // 16 or more for a byte that is no digit in any base.
  auto digitOf(char byte) -> uint32_t {
    if(byte >= '0' && byte <= '9') return byte - '0';
    if(byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    if(byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    return 16;
  }

  auto readDigits(const char* text, uint32_t base, uint128_t value) -> uint128_t {
    for(; *text; text++) {
      if(*text == '\'') continue;
      uint32_t digit = digitOf(*text);
      // The same test ends the loop at a digit too large for the base, such as '9' in octal, and
      // at a non-digit, which digitOf reports as 16.
      if(digit >= base) break;
      value = value * base + digit;
    }
    return value;
  }
}

auto toNatural(const char* text) -> uint128_t {
  if(!text) return 0;
  // A lone "0" is followed by the terminating zero, matches no case and falls through to decimal;
  // so does "012", which reads as 12.
  if(text[0] == '0') {
    switch(text[1]) {
    case 'b': case 'B': return readDigits(text + 2, 2, 0);
    case 'o': case 'O': return readDigits(text + 2, 8, 0);
    case 'x': case 'X': return readDigits(text + 2, 16, 0);
    }
  }
  if(text[0] == '%') return readDigits(text + 1, 2, 0);
  if(text[0] == '$') return readDigits(text + 1, 16, 0);
  return readDigits(text, 10, 0);
}

auto toNatural(const string& text) -> uint128_t {
  return toNatural(text.data());
}

auto toSigned(const char* text) -> int128_t {
  if(!text) return 0;
  if(text[0] == '+') return (int128_t)toNatural(text + 1);
  // The unsigned subtraction wraps modulo 2^128 and the cast makes the result negative: "-5"
  // becomes 2^128 - 5, then -5. Prefixes still work after the sign, so "-0x10" is -16.
  if(text[0] == '-') return (int128_t)(uint128_t(0) - toNatural(text + 1));
  return (int128_t)toNatural(text);
}

auto toSigned(const string& text) -> int128_t {
  return toSigned(text.data());
}

auto hexToNatural(const char* text) -> uint128_t {
  if(!text) return 0;
  // Only these prefixes are skipped here: in "0b1" the b is a hexadecimal digit, giving 0xb1 =
  // 177, where toNatural gives 1.
  if(text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return readDigits(text + 2, 16, 0);
  if(text[0] == '$') return readDigits(text + 1, 16, 0);
  return readDigits(text, 16, 0);
}

auto hexToNatural(const string& text) -> uint128_t {
  return hexToNatural(text.data());
}

auto readHexDigits(const char* digits, uint128_t value) -> uint128_t {
  if(!digits) return value;
  return readDigits(digits, 16, value);
}

auto toReal(const char* text) -> double {
  return text ? std::atof(text) : 0.0;
}

auto toReal(const string& text) -> double {
  return std::atof(text.data());
}

auto hex(uint128_t value, int32_t precision, char fill) -> string {
  // At most 32 digits: built on the stack, so short results stay inline.
  char digits[32];
  uint32_t count = 0;
  do {
    digits[sizeof(digits) - ++count] = "0123456789abcdef"[(uint32_t)value & 15];
    value >>= 4;
  } while(value);
  string result;
  result.resize(count);
  std::memcpy(result.writableData(), digits + sizeof(digits) - count, count);
  // Zero must skip pad, which would cut the text to nothing. For 0x12345, precision 4 keeps
  // "2345", -4 keeps "1234" and 8 gives "00012345".
  if(precision) result.pad(precision, fill);
  return result;
}

}
