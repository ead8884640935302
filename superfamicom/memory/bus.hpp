#pragma once

// SuperFamicom::Bus: the 24-bit address space as the S-CPU and its DMA see
// it. Every address names a handler slot and a target offset; an access
// calls the slot's handler with the offset, so handlers see offsets into their
// own storage with all mirroring resolved. Slot 0 is the open bus; map hands
// out slots 1-255.
//
// Patterns: "banks:addresses", each a ","-list of hex items "lo" or "lo-hi",
// for example "00-3f,80-bf:2100-213f". Banks beyond ff and addresses beyond
// ffff are cut off, so a pattern never reaches outside the space.
//
// The space is kept in 4 KiB pages. Nearly every page has one slot and
// offsets that run on with the address (ROM, RAM, open bus): the page holds
// that slot and the distance from address to offset. A page whose mask
// drops its top address bits (a chip's port mirrored over a page) keeps
// only the address bits below them and adds a fixed offset. A page that windows
// share, or whose offsets fold inside it, gets a rule per byte, a (slot,
// distance) pair from the page's short list of rules, and the page's slot
// is the extra one past the last, whose handlers look the byte's rule up.
// The accesses below look the rule up themselves, so that a shared page (the
// B-bus and the S-CPU's registers) costs one handler call, as any page does.
// Pages whose rules are the same but moved (a small memory folded alike in
// every page of a large window) share one table, each adding its own
// distance; a page's table is copied before it is changed.
//
// A window over plain memory (bytes that a read only loads and, when
// writable, a write only stores) can say so: its whole pages whose offsets
// stay inside the memory then hold a pointer to the page's bytes, and an
// access is a load or a store with no handler call. The handlers still serve
// the window's other pages and every write to read-only memory.

#include <cstdint>

#include <molv/function.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace SuperFamicom {

struct Bus {
  using Reader = molv::function<unsigned char (unsigned int, unsigned char)>;
  using Writer = molv::function<void (unsigned int, unsigned char)>;

  static constexpr uint32_t Addresses = 0x100'0000;
  static constexpr uint32_t Slots = 256;
  static constexpr uint32_t PageBits = 12;
  static constexpr uint32_t PageSize = 1u << PageBits;
  static constexpr uint32_t Pages = Addresses >> PageBits;

  // Drops the bits of |address| under the set bits of |mask| and closes the
  // gaps: a mask of 0x8000 joins 32 KiB bank halves into one offset.
  static auto reduce(uint32_t address, uint32_t mask) -> uint32_t;
  // Folds |address| into a block of |size| bytes (any size, not only powers
  // of two): for 0x300000, 0x380000 gives 0x280000 and 0x400000 gives 0.
  static auto mirror(uint32_t address, uint32_t size) -> uint32_t;
  // The last address from |address| on up to which mirror runs on with the
  // address: mirror(a + n) = mirror(a) + n for every a + n up to it.
  static auto mirrorEnd(uint32_t address, uint32_t size) -> uint32_t;

  Bus() = default;
  Bus(const Bus&) = delete;
  auto operator=(const Bus&) -> Bus& = delete;
  ~Bus();

  // Every address open bus, every slot free.
  auto reset() -> void;

  // Binds the addresses of |pattern| to copies of the handlers in the lowest
  // free slot. Targets: the address reduced by |mask|, then, for a non-zero
  // |size|, folded into size from |base|. Returns the slot, or 0 (with a
  // message, nothing changed) when all 255 are taken.
  auto map(const Reader& reader, const Writer& writer, const molv::string& pattern,
           uint32_t size, uint32_t base, uint32_t mask) -> uint32_t;

  // Plain memory behind a window: |size| bytes at |data|, indexed by the
  // window's offsets; writes go straight to them only when |writable|.
  struct Plain {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    bool writable = false;
  };
  // map, with the pages that |plain| can serve served from it. The handlers
  // must do what the plain access does.
  auto map(const Reader& reader, const Writer& writer, const molv::string& pattern,
           uint32_t size, uint32_t base, uint32_t mask, const Plain& plain) -> uint32_t;

  // Returns the addresses of |pattern| to open bus.
  auto unmap(const molv::string& pattern) -> void;

  // |data| is the value the bus floats: what open bus answers. Addresses wrap
  // at 24 bits. Only valid after the first reset.
  auto read(uint32_t address, uint8_t data) const -> uint8_t {
    address &= Addresses - 1;
    const Page& page = pages[address >> PageBits];
    if(page.read) return page.read[address & (PageSize - 1)];
    if(page.rules) {
      const Rule& rule = page.rules->rule[page.rules->index[address & (PageSize - 1)]];
      return reader[rule.slot](address + rule.distance + page.distance, data);
    }
    return reader[page.slot]((address & page.keep) + page.distance, data);
  }

  // The byte a plain page serves |address| from; null when a handler serves it.
  auto plainByte(uint32_t address) const -> const uint8_t* {
    address &= Addresses - 1;
    const Page& page = pages[address >> PageBits];
    return page.read ? page.read + (address & (PageSize - 1)) : nullptr;
  }

  auto write(uint32_t address, uint8_t data) const -> void {
    address &= Addresses - 1;
    const Page& page = pages[address >> PageBits];
    if(page.write) {
      page.write[address & (PageSize - 1)] = data;
      return;
    }
    if(page.rules) {
      const Rule& rule = page.rules->rule[page.rules->index[address & (PageSize - 1)]];
      return writer[rule.slot](address + rule.distance + page.distance, data);
    }
    writer[page.slot]((address & page.keep) + page.distance, data);
  }

  // The slot and the target offset that |address| resolves to; open bus has
  // offset 0.
  auto slot(uint32_t address) const -> uint32_t;
  auto offset(uint32_t address) const -> uint32_t;

  // Slot Slots: the per-byte rules of shared pages.
  Reader reader[Slots + 1];
  Writer writer[Slots + 1];
  uint32_t counter[Slots] = {};

private:
  struct Rule {
    uint32_t distance = 0;  // target minus address, modulo 2^32
    uint32_t slot = 0;
  };
  struct Held {
    uint32_t slot = 0;
    uint32_t count = 0;
  };
  // Per-byte rules of one or more pages; rule 0 is the open bus.
  struct PageRules {
    uint16_t index[PageSize] = {};
    molv::vector<Rule> rule;
    uint32_t users = 1;           // pages sharing the table
    molv::vector<Held> held;      // bytes per slot, worked out when a sharer lets go
    bool heldKnown = false;
  };
  struct Page {
    const uint8_t* read = nullptr;  // the page's bytes, when plain
    uint8_t* write = nullptr;       // the same, when plain and writable
    uint32_t distance = 0;       // offset minus the kept address bits; with rules, added to theirs
    uint32_t keep = ~0u;         // the address bits the offset follows
    uint32_t slot = 0;           // Slots with rules
    PageRules* rules = nullptr;  // null: one slot, offsets running on
  };

  auto release(uint32_t slot) -> void;
  // Takes |count| addresses from |slot|, freeing it when none are left.
  auto forget(uint32_t slot, uint32_t count) -> void;
  // Binds addresses lo-hi, inside one page, to |slot|: with offsets running
  // on from |first| when |linear|, else with offset(address) for each.
  template<typename Offset>
  auto bind(uint32_t lo, uint32_t hi, uint32_t slot, bool linear, uint32_t first, const Offset& offset) -> void;
  // Binds a whole page to |slot| with offsets (address & keep) + first.
  auto bindFolded(uint32_t page, uint32_t slot, uint32_t keep, uint32_t first) -> void;
  // Gives |page|, which has no rules, the rules of page |from|, every byte
  // of which |slot| holds, for the same offsets; false when |from| has none.
  auto copyRules(uint32_t page, uint32_t from, uint32_t slot) -> bool;
  // The page's rules, its own to change, with its distance taken into them.
  auto rulesOf(uint32_t page) -> PageRules&;
  // Lets go of the page's rules, freeing them with their last user.
  auto dropRules(Page& entry) -> void;
  auto letGo(PageRules* rules) -> void;
  auto forgetEdit() -> void;
  // How many bytes of |rules| each slot holds.
  auto heldOf(PageRules& rules) -> const molv::vector<Held>&;
  // The index of the rule (slot, distance) in |rules|, added when missing;
  // |search| looks through all of them, else only the newest.
  auto ruleIndex(PageRules& rules, uint32_t slot, uint32_t distance, bool search) -> uint16_t;
  auto compact(PageRules& rules) -> void;
  // |bound|: an address of the page just bound.
  auto uniform(uint32_t page, uint32_t bound) -> void;
  // Points a page at its slot's plain memory, or at nothing.
  auto direct(uint32_t page) -> void;

  // The last run bound into a page that other pages were in the same state
  // as (open bus, or one shared table): the same run bound into one of them
  // with its offsets moved alike gives the same table, moved. Both tables
  // are held, so that neither changes or goes while remembered.
  struct Edit {
    PageRules* before = nullptr;  // null: open bus without rules
    PageRules* after = nullptr;   // null: nothing remembered
    uint32_t low = 0, high = 0;   // inside the page
    uint32_t slot = 0;
    uint32_t distance = 0;        // the run's
    uint32_t moved = 0;           // the run's distance minus the page's before
  };

  Plain plain[Slots];
  Page pages[Pages];
  Edit edit;
};

extern Bus bus;

}
