#pragma once

// The reflected table-driven CRC shared by CRC-16 and CRC-32: all-ones start,
// final complement. The table is built at the first input of any instance
// (not guarded: a second thread needs it built first) and kept for good.

#include <molv/hash/hash.hpp>

namespace molv::Hash {

template<typename Word, Word Polynomial>
struct ReflectedCRC : Hash {
  using Hash::input;

  ReflectedCRC() { reset(); }

  auto reset() -> void override { state = Word(~Word(0)); }
  auto input(uint8_t data) -> void override { step(data); }

  // Bytes fed as a range skip the per-byte dispatch.
  auto input(const void* data, uint64_t size) -> void {
    auto bytes = (const uint8_t*)data;
    for(uint64_t n = 0; n < size; n++) step(bytes[n]);
  }

  // The value's bytes, most significant first.
  auto output() const -> vector<uint8_t> override {
    vector<uint8_t> bytes;
    bytes.reserve(sizeof(Word));
    for(uint32_t n = sizeof(Word); n > 0; n--) bytes.append(uint8_t(value() >> ((n - 1) * 8)));
    return bytes;
  }

  // The finished CRC.
  auto value() const -> Word { return Word(~state); }

private:
  auto step(uint8_t data) -> void {
    if(!tableBuilt) buildTable();
    state = Word(state >> 8) ^ table[(state ^ data) & 0xff];
  }

  static auto buildTable() -> void {
    for(uint32_t n = 0; n < 256; n++) {
      Word c = Word(n);
      for(uint32_t bit = 0; bit < 8; bit++) c = (c & 1) ? Word((c >> 1) ^ Polynomial) : Word(c >> 1);
      table[n] = c;
    }
    tableBuilt = true;
  }

  static inline Word table[256] = {};
  static inline bool tableBuilt = false;

  Word state;
};

}
