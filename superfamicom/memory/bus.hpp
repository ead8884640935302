#pragma once

// SuperFamicom::Bus: the 24-bit address space as the S-CPU and its DMA see
// it. Every address names a handler slot and a target offset; an access
// calls the slot's handler with the offset, so handlers see offsets into their
// own storage with all mirroring resolved. Slot 0 is the open bus; map hands
// out slots 1-255.
//
// Patterns: "banks:addresses", each a ","-list of hex items "lo" or "lo-hi",
// for example "00-3f,80-bf:2100-213f". Banks beyond ff and addresses beyond
// ffff are cut off, so a pattern never reaches outside the tables.

#include <cstdint>

#include <molv/function.hpp>
#include <molv/string.hpp>

namespace SuperFamicom {

struct Bus {
  using Reader = molv::function<unsigned char (unsigned int, unsigned char)>;
  using Writer = molv::function<void (unsigned int, unsigned char)>;

  static constexpr uint32_t Addresses = 0x100'0000;
  static constexpr uint32_t Slots = 256;

  // Drops the bits of |address| under the set bits of |mask| and closes the
  // gaps: a mask of 0x8000 joins 32 KiB bank halves into one offset.
  static auto reduce(uint32_t address, uint32_t mask) -> uint32_t;
  // Folds |address| into a block of |size| bytes (any size, not only powers
  // of two): for 0x300000, 0x380000 gives 0x280000 and 0x400000 gives 0.
  static auto mirror(uint32_t address, uint32_t size) -> uint32_t;

  Bus() = default;
  Bus(const Bus&) = delete;
  auto operator=(const Bus&) -> Bus& = delete;
  ~Bus();

  // Fresh zeroed tables: every address open bus, every slot free.
  auto reset() -> void;

  // Binds the addresses of |pattern| to copies of the handlers in the lowest
  // free slot. Targets: the address reduced by |mask|, then, for a non-zero
  // |size|, folded into size from |base|. Returns the slot, or 0 (with a
  // message, nothing changed) when all 255 are taken.
  auto map(const Reader& reader, const Writer& writer, const molv::string& pattern,
           uint32_t size, uint32_t base, uint32_t mask) -> uint32_t;

  // Returns the addresses of |pattern| to open bus.
  auto unmap(const molv::string& pattern) -> void;

  // |data| is the value the bus floats: what open bus answers. Addresses wrap
  // at 24 bits. Only valid after the first reset.
  auto read(uint32_t address, uint8_t data) const -> uint8_t {
    address &= Addresses - 1;
    return reader[lookup[address]](target[address], data);
  }

  auto write(uint32_t address, uint8_t data) const -> void {
    address &= Addresses - 1;
    writer[lookup[address]](target[address], data);
  }

  uint8_t* lookup = nullptr;
  uint32_t* target = nullptr;
  Reader reader[Slots];
  Writer writer[Slots];
  uint32_t counter[Slots] = {};

private:
  auto release(uint32_t slot) -> void;
  auto claim(uint32_t id, uint32_t first, uint32_t last) -> void;
};

extern Bus bus;

}
