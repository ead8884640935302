/*
 * Arithmetic runs on the plain machine integer that the conversion operator yields, and its result
 * returns through operator=, which cuts it to the width. Compound operators and steps all take
 * that route, so the stored value never exceeds mask. The trait at the end lets templates tell
 * these types from plain integers.
 */
#pragma once

// Unsigned integer of a declared width (1 to 64 bits), kept in the smallest
// machine integer that holds it and masked to its width on every assignment.

#include <cstdint>
#include <type_traits>

namespace molv {

template<unsigned Bits>
struct Unsigned {
  static_assert(Bits >= 1 && Bits <= 64, "width must be 1 to 64 bits");

  using type =
    std::conditional_t<Bits <= 8, uint8_t,
    std::conditional_t<Bits <= 16, uint16_t,
    std::conditional_t<Bits <= 32, uint32_t, uint64_t>>>;

  static constexpr unsigned bits = Bits;
  // Width 5 gives (1 << 5) - 1 = 31. The remainder keeps the shift count below 64 at width 64,
  // where the other arm is chosen.
  static constexpr type mask = Bits == 64 ? type(~0ull) : type((1ull << (Bits % 64)) - 1);

  constexpr Unsigned() = default;

  // Passing through uint64_t makes negative values wrap: -1 at width 5 becomes 31.
  template<typename V> requires std::is_convertible_v<V, uint64_t>
  constexpr Unsigned(V value) : data(type(uint64_t(value)) & mask) {}

  constexpr operator type() const { return data; }
  constexpr auto value() const -> type { return data; }

  template<typename V> constexpr auto operator=(V value) -> Unsigned& { data = type(uint64_t(value)) & mask; return *this; }
  template<typename V> constexpr auto operator+=(V value) -> Unsigned& { return *this = data + value; }
  template<typename V> constexpr auto operator-=(V value) -> Unsigned& { return *this = data - value; }
  template<typename V> constexpr auto operator*=(V value) -> Unsigned& { return *this = data * value; }
  // As with plain integers, the divisor must not be zero, here and in the remainder.
  template<typename V> constexpr auto operator/=(V value) -> Unsigned& { return *this = data / value; }
  template<typename V> constexpr auto operator%=(V value) -> Unsigned& { return *this = data % value; }
  template<typename V> constexpr auto operator&=(V value) -> Unsigned& { return *this = data & value; }
  template<typename V> constexpr auto operator|=(V value) -> Unsigned& { return *this = data | value; }
  template<typename V> constexpr auto operator^=(V value) -> Unsigned& { return *this = data ^ value; }
  // Widened first, so that a count up to 63 is defined at any width: at width 32, a shift by 32
  // gives 0.
  template<typename V> constexpr auto operator<<=(V value) -> Unsigned& { return *this = uint64_t(data) << value; }
  template<typename V> constexpr auto operator>>=(V value) -> Unsigned& { return *this = data >> value; }

  // Steps wrap at the width: with 5 bits, 31 + 1 gives 0 and 0 - 1 gives 31.
  constexpr auto operator++() -> Unsigned& { return *this = data + 1; }
  constexpr auto operator--() -> Unsigned& { return *this = data - 1; }
  constexpr auto operator++(int) -> Unsigned { Unsigned old = *this; ++*this; return old; }
  constexpr auto operator--(int) -> Unsigned { Unsigned old = *this; --*this; return old; }

private:
  type data = 0;
};

// Matches the bare type only: a const or reference type gives false.
template<typename T> struct is_unsigned_field : std::false_type {};
template<unsigned Bits> struct is_unsigned_field<Unsigned<Bits>> : std::true_type {};

}
