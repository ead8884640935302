#pragma once

// Arithmetic and logic. Each operation takes the operand in the width of its
// instruction (uint8_t or uint16_t), sets the flags and returns the result in
// the same width; an 8-bit form touches only the low byte of a register.

#include <processor/wdc65816/instruction-steps.hpp>

namespace Processor {

// ADC, and SBC with its operand already complemented. Decimal mode adjusts
// one digit at a time; a digit may go negative when subtracting, so the sums
// are kept in signed integers.
template<typename T, bool subtract>
inline auto WDC65816::add(T operand) -> T {
  constexpr int digits = bits<T> / 4;
  constexpr int limit = (1 << bits<T>) - 1;
  const int a = T(r.a);
  const int b = operand;
  int result;
  if(!r.p.d) {
    result = a + b + r.p.c;
    r.p.v = negative<T>(T(~(a ^ b) & (a ^ result)));
  } else {
    int sum = r.p.c;
    for(int digit = 0; digit < digits; digit++) {
      const int unit = 1 << digit * 4;
      const int mask = 0xf * unit;
      if(digit) sum = (sum & (unit - 1)) + (sum > unit - 1 ? unit : 0);
      sum += (a & mask) + (b & mask);
      // Overflow is taken before the top digit is adjusted.
      if(digit == digits - 1) r.p.v = negative<T>(T(~(a ^ b) & (a ^ sum)));
      if(!subtract && sum > 10 * unit - 1) sum += 6 * unit;
      if(subtract && sum < 16 * unit) sum -= 6 * unit;
    }
    result = sum;
  }
  r.p.c = result > limit;
  const T value = T(result);
  assign<T>(r.a, value);
  r.p.z = value == 0;
  r.p.n = negative(value);
  return value;
}

template<typename T> inline auto WDC65816::algorithmADC(T operand) -> T { return add<T, false>(operand); }
template<typename T> inline auto WDC65816::algorithmSBC(T operand) -> T { return add<T, true>(T(~operand)); }

template<typename T>
inline auto WDC65816::algorithmAND(T operand) -> T {
  const T value = T(r.a) & operand;
  assign<T>(r.a, value);
  r.p.z = value == 0;
  r.p.n = negative(value);
  return value;
}

template<typename T>
inline auto WDC65816::algorithmORA(T operand) -> T {
  const T value = T(r.a) | operand;
  assign<T>(r.a, value);
  r.p.z = value == 0;
  r.p.n = negative(value);
  return value;
}

template<typename T>
inline auto WDC65816::algorithmEOR(T operand) -> T {
  const T value = T(r.a) ^ operand;
  assign<T>(r.a, value);
  r.p.z = value == 0;
  r.p.n = negative(value);
  return value;
}

template<typename T>
inline auto WDC65816::algorithmLDA(T operand) -> T {
  assign<T>(r.a, operand);
  r.p.z = operand == 0;
  r.p.n = negative(operand);
  return operand;
}

template<typename T>
inline auto WDC65816::algorithmLDX(T operand) -> T {
  assign<T>(r.x, operand);
  r.p.z = operand == 0;
  r.p.n = negative(operand);
  return operand;
}

template<typename T>
inline auto WDC65816::algorithmLDY(T operand) -> T {
  assign<T>(r.y, operand);
  r.p.z = operand == 0;
  r.p.n = negative(operand);
  return operand;
}

namespace wdc65816 {
  // Compare: C means no borrow.
  template<typename T> inline auto compare(WDC65816::Flags& p, T value, T operand) -> T {
    const T result = T(value - operand);
    p.c = value >= operand;
    p.z = result == 0;
    p.n = negative(result);
    return result;
  }
}

template<typename T> inline auto WDC65816::algorithmCMP(T operand) -> T { return compare<T>(r.p, T(r.a), operand); }
template<typename T> inline auto WDC65816::algorithmCPX(T operand) -> T { return compare<T>(r.p, T(r.x), operand); }
template<typename T> inline auto WDC65816::algorithmCPY(T operand) -> T { return compare<T>(r.p, T(r.y), operand); }

// BIT with a memory operand: N and V come from the operand itself.
template<typename T>
inline auto WDC65816::algorithmBIT(T operand) -> T {
  r.p.z = (T(r.a) & operand) == 0;
  r.p.v = operand >> (bits<T> - 2) & 1;
  r.p.n = negative(operand);
  return operand;
}

template<typename T>
inline auto WDC65816::algorithmINC(T operand) -> T {
  const T value = T(operand + 1);
  r.p.z = value == 0;
  r.p.n = negative(value);
  return value;
}

template<typename T>
inline auto WDC65816::algorithmDEC(T operand) -> T {
  const T value = T(operand - 1);
  r.p.z = value == 0;
  r.p.n = negative(value);
  return value;
}

template<typename T>
inline auto WDC65816::algorithmASL(T operand) -> T {
  const T value = T(operand << 1);
  r.p.c = negative(operand);
  r.p.z = value == 0;
  r.p.n = negative(value);
  return value;
}

template<typename T>
inline auto WDC65816::algorithmLSR(T operand) -> T {
  const T value = T(operand >> 1);
  r.p.c = operand & 1;
  r.p.z = value == 0;
  r.p.n = false;
  return value;
}

template<typename T>
inline auto WDC65816::algorithmROL(T operand) -> T {
  const T value = T(operand << 1 | r.p.c);
  r.p.c = negative(operand);
  r.p.z = value == 0;
  r.p.n = negative(value);
  return value;
}

template<typename T>
inline auto WDC65816::algorithmROR(T operand) -> T {
  const T value = T(T(r.p.c) << (bits<T> - 1) | operand >> 1);
  r.p.c = operand & 1;
  r.p.z = value == 0;
  r.p.n = negative(value);
  return value;
}

template<typename T>
inline auto WDC65816::algorithmTRB(T operand) -> T {
  r.p.z = (T(r.a) & operand) == 0;
  return T(operand & ~T(r.a));
}

template<typename T>
inline auto WDC65816::algorithmTSB(T operand) -> T {
  r.p.z = (T(r.a) & operand) == 0;
  return T(operand | T(r.a));
}

}
