#pragma once

// The hash interface: fed one byte at a time, read as bytes or as lower-case
// hexadecimal text. Hashes are plain values owned by their users; nothing
// deletes one through this base.

#include <cstdint>

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace molv::Hash {

struct Hash {
  virtual auto reset() -> void = 0;
  virtual auto input(uint8_t data) -> void = 0;
  virtual auto output() const -> vector<uint8_t> = 0;

  // Every byte in order through the one-byte input.
  auto input(const void* data, uint64_t size) -> void;
  auto input(const vector<uint8_t>& data) -> void { input(data.data(), data.size()); }

  // The output bytes as two lower-case hexadecimal digits each.
  auto digest() const -> string;

protected:
  Hash() = default;
  Hash(const Hash&) = default;
  auto operator=(const Hash&) -> Hash& = default;
  ~Hash() = default;
};

}
