/*
 * Encodes patch fields into byte strings for tests. The action writers append to one buffer and
 * return the object so calls can be chained; body() puts header, sizes and metadata in front, and
 * build() adds the checksums. The two sizes are set by hand and not compared with the strings
 * given to build().
 */
#pragma once

// BPS patches written field by field for tests; the checksums are worked
// out on build unless a test replaces them.

#include <molv/hash/crc32.hpp>

#include <cstdint>
#include <string>

namespace tarquil::test::bps {

inline auto crc(const std::string& data) -> uint32_t {
  molv::Hash::CRC32 hash;
  hash.input(data.data(), data.size());
  return hash.value();
}

inline auto number(uint64_t value) -> std::string {
  std::string out;
  while(true) {
    uint8_t x = value & 0x7f;
    value >>= 7;
    if(!value) return out += char(0x80 | x);
    out += char(x);
    // A further byte already implies a value above the range so far, so one is taken off: 128
    // gives 00 80, not 00 81.
    value--;
  }
}

inline auto little32(uint32_t value) -> std::string {
  return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

enum : uint32_t { SourceRead, TargetRead, SourceCopy, TargetCopy };

// A patch written field by field; build() works out the checksums.
struct BPS {
  std::string header = "BPS1";
  uint64_t sourceSize = 0;
  uint64_t targetSize = 0;
  std::string metadata;
  std::string actions;

  // length must be at least 1, as 1 is taken off first: 5 with SourceCopy gives 4 << 2 | 2 = 18.
  auto action(uint32_t command, uint64_t length) -> std::string { return number((length - 1) << 2 | command); }
  auto relative(int64_t distance) -> std::string {
    // The sign goes in the lowest bit: 3 becomes 6 and -3 becomes 7.
    return number(distance < 0 ? uint64_t(-distance) << 1 | 1 : uint64_t(distance) << 1);
  }
  auto sourceRead(uint64_t length) -> BPS& { actions += action(SourceRead, length); return *this; }
  auto targetRead(const std::string& data) -> BPS& { actions += action(TargetRead, data.size()) + data; return *this; }
  auto sourceCopy(uint64_t length, int64_t distance) -> BPS& {
    actions += action(SourceCopy, length) + relative(distance);
    return *this;
  }
  auto targetCopy(uint64_t length, int64_t distance) -> BPS& {
    actions += action(TargetCopy, length) + relative(distance);
    return *this;
  }

  auto body() const -> std::string {
    return header + number(sourceSize) + number(targetSize) + number(metadata.size()) + metadata + actions;
  }
  auto build(const std::string& source, const std::string& target) const -> std::string {
    auto text = body() + little32(crc(source)) + little32(crc(target));
    // The last checksum also covers the two before it, so it comes after they are appended.
    return text + little32(crc(text));
  }
};

}
