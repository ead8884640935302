#pragma once

// The save-state byte stream. One sequence of calls per component serves all
// three modes: Size measures, Save writes, Load reads back. Integers take the
// bytes of their storage type, least significant first; bools one byte;
// arrays their elements in order, with no count.
//
// Every access stays inside the buffer: a Save beyond the capacity writes
// nothing, a Load beyond it reads zero bytes. The position still advances
// (up to the largest 32-bit value), so a finished pass whose size() exceeds
// capacity() did not fit.
//
// A Load that meets a value the machine cannot take (another configuration,
// another clock rate) marks the pass refused; the caller then drops it, so
// from there on a Load only advances and changes no field.

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include <molv/unsigned.hpp>

namespace molv {

// The machine integer whose bytes a field occupies in the stream.
template<typename T> struct serializer_storage { using type = T; };
template<unsigned Bits> struct serializer_storage<Unsigned<Bits>> { using type = typename Unsigned<Bits>::type; };
template<> struct serializer_storage<bool> { using type = uint8_t; };

struct serializer {
  enum Mode : uint32_t { Load = 0, Save = 1, Size = 2 };

  // Size: measures; also the empty result of a failed request.
  serializer() = default;

  // Save: a zero-filled buffer of the given length.
  explicit serializer(uint32_t capacity);

  // Load: a private copy of the given bytes (a null source reads as zeros).
  serializer(const uint8_t* source, uint32_t length);

  // Load as above, into this serializer's own buffer when it is large
  // enough: a caller that loads state after state allocates once.
  auto load(const uint8_t* source, uint32_t length) -> void;

  serializer(const serializer& source);
  serializer(serializer&& source) noexcept;
  ~serializer();

  auto operator=(const serializer& source) -> serializer&;
  auto operator=(serializer&& source) noexcept -> serializer&;

  // Rewinds to the start in the given mode, keeping the buffer (Save -> Load
  // reads back what was just written).
  auto setMode(Mode mode) -> void { _mode = mode; _size = 0; _refused = false; }

  auto mode() const -> Mode { return _mode; }
  auto data() const -> const uint8_t* { return _data; }
  auto size() const -> uint32_t { return _size; }
  auto capacity() const -> uint32_t { return _capacity; }
  auto refuse() -> void { _refused = true; }
  auto refused() const -> bool { return _refused; }

  template<typename T>
  auto integer(T& value) -> serializer& {
    if constexpr(std::is_enum_v<T>) {
      using Base = std::underlying_type_t<T>;
      Base base = Base(value);
      integer(base);
      if(_mode == Load) value = T(base);
      return *this;
    } else {
      static_assert(std::is_integral_v<T> || is_unsigned_field<T>::value, "serializer takes integers, bools and molv::Unsigned");
      using Storage = typename serializer_storage<T>::type;
      constexpr uint32_t bytes = sizeof(Storage);
      if(_mode == Size) return advance(bytes);
      if(_mode == Save) {
        auto bits = uint64_t(std::make_unsigned_t<Storage>(Storage(value)));
        if(fits(bytes)) {
          for(uint32_t i = 0; i < bytes; i++) _data[_size + i] = uint8_t(bits >> (i * 8));
        } else {
          for(uint32_t i = 0; i < bytes; i++) store(_size + uint64_t(i), uint8_t(bits >> (i * 8)));
        }
        return advance(bytes);
      }
      if(_refused) return advance(bytes);
      uint64_t bits = 0;
      if(fits(bytes)) {
        for(uint32_t i = 0; i < bytes; i++) bits |= uint64_t(_data[_size + i]) << (i * 8);
      } else {
        for(uint32_t i = 0; i < bytes; i++) bits |= uint64_t(fetch(_size + uint64_t(i))) << (i * 8);
      }
      if constexpr(std::is_same_v<T, bool>) value = bits != 0;
      else value = T(Storage(bits));
      return advance(bytes);
    }
  }

  auto boolean(bool& value) -> serializer& { return integer(value); }

  template<typename T>
  auto array(T* values, uint64_t count) -> serializer& {
    if constexpr(isBlock<T>) {
      // Least significant byte first is this machine's own order: the
      // stream holds the array's bytes as they are.
      uint64_t bytes = count * sizeof(T);
      if(_mode == Size || (_mode == Load && _refused)) return advance(bytes);
      uint64_t inside = _size < _capacity ? _capacity - _size : 0;
      if(inside > bytes) inside = bytes;
      auto* memory = reinterpret_cast<uint8_t*>(values);
      if(_mode == Save) {
        if(inside) memcpy(_data + _size, memory, inside);
      } else {
        if(inside) memcpy(memory, _data + _size, inside);
        if(bytes > inside) memset(memory + inside, 0, bytes - inside);
      }
      return advance(bytes);
    } else {
      for(uint64_t i = 0; i < count; i++) element(values[i]);
      return *this;
    }
  }

  template<typename T, size_t N>
  auto array(T (&values)[N]) -> serializer& { return array(values, N); }

private:
  // Plain integers whose stream bytes are their memory bytes.
  template<typename T>
  static constexpr bool isBlock = std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                  (sizeof(T) == 1 || std::endian::native == std::endian::little);

  template<typename T>
  auto element(T& value) -> void {
    if constexpr(std::is_array_v<T>) array(value);
    else integer(value);
  }

  auto fits(uint32_t bytes) const -> bool { return uint64_t(_size) + bytes <= _capacity; }
  auto store(uint64_t offset, uint8_t byte) -> void { if(offset < _capacity) _data[offset] = byte; }
  auto fetch(uint64_t offset) const -> uint8_t { return offset < _capacity ? _data[offset] : 0; }

  auto advance(uint64_t bytes) -> serializer& {
    uint64_t position = uint64_t(_size) + bytes;
    _size = position > 0xffff'ffffull ? 0xffff'ffffu : uint32_t(position);
    return *this;
  }

  Mode _mode = Size;
  uint8_t* _data = nullptr;
  uint32_t _size = 0;
  uint32_t _capacity = 0;
  uint32_t _allocated = 0;  // the buffer's length, at least _capacity
  bool _refused = false;
};

}
