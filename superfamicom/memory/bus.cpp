#include <cstdlib>
#include <cstring>

#include <superfamicom/memory/bus.hpp>

namespace SuperFamicom {

Bus bus;

namespace {

struct Span {
  uint32_t low = 0;
  uint32_t high = 0;
};

// Items of one ","-list, each cut to [0, limit]; an item that starts above
// the limit, or whose ends are reversed, covers nothing.
auto spans(const molv::string& list, uint32_t limit) -> molv::vector<Span> {
  molv::vector<Span> result;
  for(auto& item : list.split(",")) {
    auto ends = item.split("-", 1);
    Span span;
    span.low = uint32_t(molv::hexToNatural(ends[0]));
    span.high = ends.size() > 1 ? uint32_t(molv::hexToNatural(ends[1])) : span.low;
    if(span.low > limit || span.low > span.high) continue;
    if(span.high > limit) span.high = limit;
    result.append(span);
  }
  return result;
}

// Calls visit(first, last) for every run of consecutive addresses the
// pattern covers, in order: bank items, address items, banks.
template<typename Visit>
auto cover(const molv::string& pattern, const Visit& visit) -> void {
  auto halves = pattern.split(":", 1);
  auto banks = spans(halves[0], 0xff);
  auto addresses = spans(halves.size() > 1 ? halves[1] : molv::string{}, 0xffff);
  for(auto& bankSpan : banks) {
    for(auto& addressSpan : addresses) {
      for(uint32_t bank = bankSpan.low; bank <= bankSpan.high; bank++) {
        visit(bank << 16 | addressSpan.low, bank << 16 | addressSpan.high);
      }
    }
  }
}

}

auto Bus::reduce(uint32_t address, uint32_t mask) -> uint32_t {
  while(mask) {
    uint32_t bits = mask & -mask;
    address = (address & (bits - 1)) | ((address >> 1) & ~(bits - 1));
    mask = (mask & (mask - 1)) >> 1;
  }
  return address;
}

auto Bus::mirror(uint32_t address, uint32_t size) -> uint32_t {
  if(size == 0) return 0;
  uint32_t base = 0;
  // Starting from the top bit of the word (rather than of the 24-bit space)
  // folds every 32-bit value and gives the same result below 24 bits.
  uint32_t mask = 0x8000'0000;
  while(address >= size) {
    while(!(address & mask)) mask >>= 1;
    address -= mask;
    if(size > mask) {
      size -= mask;
      base += mask;
    }
    mask >>= 1;
  }
  return base + address;
}

Bus::~Bus() {
  free(lookup);
  free(target);
}

auto Bus::release(uint32_t slot) -> void {
  reader[slot] = {};
  writer[slot] = {};
}

auto Bus::reset() -> void {
  for(uint32_t slot = 0; slot < Slots; slot++) {
    release(slot);
    counter[slot] = 0;
  }
  free(lookup);
  free(target);
  lookup = (uint8_t*)calloc(Addresses, sizeof(uint8_t));
  target = (uint32_t*)calloc(Addresses, sizeof(uint32_t));
  reader[0] = [](unsigned int, unsigned char data) -> unsigned char { return data; };
  writer[0] = [](unsigned int, unsigned char) -> void {};
}

auto Bus::map(const Reader& read, const Writer& write, const molv::string& pattern,
              uint32_t size, uint32_t base, uint32_t mask) -> uint32_t {
  uint32_t id = 1;
  while(id < Slots && counter[id]) id++;
  if(id >= Slots) {
    molv::print("SFC error: bus map exhausted\n");
    return 0;
  }
  if(!lookup || !target) return 0;

  reader[id] = read;
  writer[id] = write;
  if(size && base >= size) base = mirror(base, size);

  // A power-of-two window mirrors by masking, which is what mirror gives
  // for it; the console's own memories all are, and a power-on maps over a
  // million of their addresses.
  uint32_t window = size - base;
  bool masked = size && window && !(window & (window - 1));
  cover(pattern, [&](uint32_t first, uint32_t last) {
    claim(id, first, last);
    // The console's own registers and memories take the two short loops.
    if(!mask && !size) {
      for(uint32_t address = first; address <= last; address++) target[address] = address;
    } else if(!mask && masked) {
      for(uint32_t address = first; address <= last; address++) target[address] = base + (address & (window - 1));
    } else {
      for(uint32_t address = first; address <= last; address++) {
        uint32_t offset = mask ? reduce(address, mask) : address;
        if(masked) offset = base + (offset & (window - 1));
        else if(size) offset = base + mirror(offset, window);
        target[address] = offset;
      }
    }
  });
  return id;
}

// The run's addresses pass to slot id (0: to none), and a slot left with
// no address is released. An address covered twice by one pattern stays
// counted once, and the slot being filled is never released under itself.
auto Bus::claim(uint32_t id, uint32_t first, uint32_t last) -> void {
  uint32_t count = last - first + 1;
  // A remap finds the run held by one slot: compared eight at a time.
  uint8_t held = lookup[first];
  uint64_t pattern = held * 0x0101'0101'0101'0101ull;
  uint32_t same = 0;
  for(; same + 8 <= count; same += 8) {
    uint64_t word;
    memcpy(&word, lookup + first + same, 8);
    if(word != pattern) break;
  }
  while(same < count && lookup[first + same] == held) same++;
  uint32_t taken[Slots] = {};
  taken[held] = same;
  for(uint32_t address = first + same; address <= last; address++) taken[lookup[address]]++;
  for(uint32_t slot = 1; slot < Slots; slot++) {
    if(slot == id || !taken[slot]) continue;
    counter[slot] -= taken[slot];
    if(counter[slot] == 0) release(slot);
  }
  if(id) counter[id] += count - taken[id];
  memset(lookup + first, int(id), count);
}

auto Bus::unmap(const molv::string& pattern) -> void {
  if(!lookup || !target) return;
  cover(pattern, [&](uint32_t first, uint32_t last) {
    claim(0, first, last);
    memset(target + first, 0, (last - first + 1) * sizeof(uint32_t));
  });
}

}
