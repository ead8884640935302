#pragma once

// Numbers in text. Readers never fail: they stop at the first byte that is not
// a digit and return the value so far, modulo 2^128; "'" separates digit groups
// anywhere. Prefixes: "0b"/"0B" or "%" binary, "0o"/"0O" octal, "0x"/"0X" or
// "$" hexadecimal, anything else decimal.

#include <molv/string/string.hpp>

namespace molv {

__extension__ typedef unsigned __int128 uint128_t;
__extension__ typedef __int128 int128_t;

auto toNatural(const char* text) -> uint128_t;
auto toNatural(const string& text) -> uint128_t;
// A leading "+" is skipped, a leading "-" negates the value of the rest.
auto toSigned(const char* text) -> int128_t;
auto toSigned(const string& text) -> int128_t;
// Hexadecimal digits, after an optional "0x", "0X" or "$".
auto hexToNatural(const char* text) -> uint128_t;
auto hexToNatural(const string& text) -> uint128_t;
// Only the hexadecimal digit loop, continuing a value the caller has begun.
auto readHexDigits(const char* digits, uint128_t value) -> uint128_t;
// The C runtime's reading of a real number.
auto toReal(const char* text) -> double;
auto toReal(const string& text) -> double;

// Lower-case hexadecimal digits of value. A non-zero precision fits them to
// |precision| bytes as string::pad does: positive fills on the left with fill
// (or keeps the rightmost digits), negative fills on the right (or keeps the
// leftmost digits).
auto hex(uint128_t value, int32_t precision = 0, char fill = '0') -> string;

}
