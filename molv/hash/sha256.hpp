#pragma once

// SHA-256 of FIPS 180-4. Each 64-byte block is compressed as soon as it is
// full, so memory stays constant whatever the message length. Reading the
// result pads a copy: the message can go on afterwards.

#include <molv/hash/hash.hpp>

namespace molv::Hash {

struct SHA256 final : Hash {
  using Hash::input;

  SHA256() { reset(); }
  SHA256(const void* data, uint32_t size) : SHA256() { input(data, size); }

  auto reset() -> void override;
  auto input(uint8_t data) -> void override { push(data); length++; }
  auto input(const void* data, uint64_t size) -> void;
  auto output() const -> vector<uint8_t> override;

private:
  // Places one byte into the block, compressing a full block; not counted in length.
  auto push(uint8_t data) -> void {
    uint32_t shift = (3 - queued % 4) * 8;
    uint32_t& word = block[queued / 4];
    word = (word & ~(0xffu << shift)) | uint32_t(data) << shift;
    if(++queued == 64) {
      compress();
      queued = 0;
    }
  }

  auto compress() -> void;

  uint32_t block[16];     // the block being filled, four bytes a word, most significant first
  uint32_t schedule[64];  // scratch space of the compression
  uint32_t state[8];
  uint32_t queued;        // bytes now in the block
  uint64_t length;        // message bytes since the reset, padding not counted
};

}
