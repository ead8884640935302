#include <algorithm>
#include <cstdlib>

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

// Calls visit(lo, hi) for every run of addresses the pattern covers, in
// order (bank items, address items, banks, addresses), cut at page edges.
template<typename Visit>
auto cover(const molv::string& pattern, const Visit& visit) -> void {
  auto halves = pattern.split(":", 1);
  auto banks = spans(halves[0], 0xff);
  auto addresses = spans(halves.size() > 1 ? halves[1] : molv::string{}, 0xffff);
  for(auto& bankSpan : banks) {
    for(auto& addressSpan : addresses) {
      for(uint32_t bank = bankSpan.low; bank <= bankSpan.high; bank++) {
        for(uint32_t lo = addressSpan.low; lo <= addressSpan.high;) {
          uint32_t hi = lo | (Bus::PageSize - 1);
          if(hi > addressSpan.high) hi = addressSpan.high;
          visit(bank << 16 | lo, bank << 16 | hi);
          lo = hi + 1;
        }
      }
    }
  }
}

auto highestBit(uint32_t value) -> uint32_t {
  return value ? 31 - uint32_t(__builtin_clz(value)) : 0;
}

}

// A run of neighbouring mask bits goes out in one shift: the masks boards
// use are a few runs, and a load reduces every byte of a folded page.
auto Bus::reduce(uint32_t address, uint32_t mask) -> uint32_t {
  while(mask) {
    uint32_t low = mask & -mask;
    uint32_t above = (mask + low) & ~mask;  // the bit over the run; 0 if it reaches the top
    if(!above) return address & (low - 1);
    uint32_t width = uint32_t(__builtin_ctz(above) - __builtin_ctz(low));
    address = (address & (low - 1)) | ((address >> width) & ~(low - 1));
    mask = (mask & ~(above - 1)) >> width;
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

auto Bus::mirrorEnd(uint32_t address, uint32_t size) -> uint32_t {
  if(size == 0) return address;
  // Each bit mirror takes off keeps the fold running on up to the next
  // power of two; below the size it runs on up to the size.
  uint32_t end = ~0u;
  uint32_t taken = 0;
  while(address >= size) {
    uint32_t top = 1u << highestBit(address);
    end = std::min(end, taken + 2 * top - 1);
    taken += top;
    address -= top;
    if(size > top) size -= top;
  }
  return std::min(end, taken + size - 1);
}

Bus::~Bus() {
  forgetEdit();
  for(auto& page : pages) dropRules(page);
}

auto Bus::dropRules(Page& entry) -> void {
  letGo(entry.rules);
  entry.rules = nullptr;
}

auto Bus::letGo(PageRules* rules) -> void {
  if(rules && --rules->users == 0) delete rules;
}

auto Bus::forgetEdit() -> void {
  letGo(edit.before);
  letGo(edit.after);
  edit = {};
}

auto Bus::heldOf(PageRules& rules) -> const molv::vector<Held>& {
  if(rules.heldKnown) return rules.held;
  uint32_t count[Slots] = {};
  for(auto index : rules.index) count[rules.rule[index].slot]++;
  rules.held.reset();
  for(uint32_t slot = 0; slot < Slots; slot++) {
    if(count[slot]) rules.held.append(Held{slot, count[slot]});
  }
  rules.heldKnown = true;
  return rules.held;
}

auto Bus::release(uint32_t slot) -> void {
  reader[slot] = {};
  writer[slot] = {};
  plain[slot] = {};
}

auto Bus::forget(uint32_t slot, uint32_t count) -> void {
  if(slot && (counter[slot] -= count) == 0) release(slot);
}

auto Bus::reset() -> void {
  for(uint32_t slot = 0; slot < Slots; slot++) {
    release(slot);
    counter[slot] = 0;
  }
  forgetEdit();
  for(auto& page : pages) {
    dropRules(page);
    page = {};
  }
  reader[0] = [](unsigned int, unsigned char data) -> unsigned char { return data; };
  writer[0] = [](unsigned int, unsigned char) -> void {};
  // A shared page hands over the address itself.
  reader[Slots] = [this](unsigned int address, unsigned char data) -> unsigned char {
    const Page& page = pages[address >> PageBits];
    const Rule& rule = page.rules->rule[page.rules->index[address & (PageSize - 1)]];
    return reader[rule.slot](address + rule.distance + page.distance, data);
  };
  writer[Slots] = [this](unsigned int address, unsigned char data) -> void {
    const Page& page = pages[address >> PageBits];
    const Rule& rule = page.rules->rule[page.rules->index[address & (PageSize - 1)]];
    writer[rule.slot](address + rule.distance + page.distance, data);
  };
}

auto Bus::slot(uint32_t address) const -> uint32_t {
  address &= Addresses - 1;
  const Page& page = pages[address >> PageBits];
  if(!page.rules) return page.slot;
  return page.rules->rule[page.rules->index[address & (PageSize - 1)]].slot;
}

auto Bus::offset(uint32_t address) const -> uint32_t {
  address &= Addresses - 1;
  const Page& page = pages[address >> PageBits];
  if(!page.rules) return page.slot ? (address & page.keep) + page.distance : 0;
  const Rule& rule = page.rules->rule[page.rules->index[address & (PageSize - 1)]];
  return rule.slot ? address + rule.distance + page.distance : 0;
}

auto Bus::rulesOf(uint32_t page) -> PageRules& {
  Page& entry = pages[page];
  if(entry.rules) {
    PageRules* rules = entry.rules;
    if(rules->users > 1) {
      rules->users--;
      rules = entry.rules = new PageRules(*rules);
      rules->users = 1;
    }
    for(uint32_t n = 1; n < rules->rule.size(); n++) rules->rule[n].distance += entry.distance;
    entry.distance = 0;
    rules->heldKnown = false;
    return *rules;
  }
  auto* rules = new PageRules;
  rules->rule.append(Rule{});
  if(entry.slot && entry.keep == ~0u) {
    rules->rule.append(Rule{entry.distance, entry.slot});
    for(auto& index : rules->index) index = 1;
  } else if(entry.slot) {
    uint32_t first = page << PageBits;
    for(uint32_t address = first; address < first + PageSize; address++) {
      uint32_t distance = (address & entry.keep) + entry.distance - address;
      rules->index[address - first] = ruleIndex(*rules, entry.slot, distance, false);
    }
  }
  entry.keep = ~0u;
  entry.rules = rules;
  entry.slot = Slots;
  entry.distance = 0;
  direct(page);
  return *rules;
}

auto Bus::ruleIndex(PageRules& rules, uint32_t slot, uint32_t distance, bool search) -> uint16_t {
  if(!slot) return 0;
  uint32_t count = uint32_t(rules.rule.size());
  for(uint32_t n = search ? 1 : count - 1; n < count; n++) {
    if(rules.rule[n].slot == slot && rules.rule[n].distance == distance) return uint16_t(n);
  }
  // Rules a page no longer uses pile up as it is mapped over; a page has at
  // most one rule per byte in use.
  if(count >= 2 * PageSize) compact(rules);
  rules.rule.append(Rule{distance, slot});
  return uint16_t(rules.rule.size() - 1);
}

auto Bus::compact(PageRules& rules) -> void {
  constexpr uint16_t Unused = 0xffff;
  molv::vector<uint16_t> renumber;
  renumber.resize(rules.rule.size(), Unused);
  molv::vector<Rule> kept;
  kept.append(Rule{});
  renumber[0] = 0;
  for(auto& index : rules.index) {
    if(renumber[index] == Unused) {
      renumber[index] = uint16_t(kept.size());
      kept.append(rules.rule[index]);
    }
    index = renumber[index];
  }
  rules.rule = std::move(kept);
}

// A page whose bytes all came to follow one rule is stored as such again.
// Most binds leave a port among open bus, which the bound byte and the
// page's ends tell before the whole page is looked through.
auto Bus::uniform(uint32_t page, uint32_t bound) -> void {
  Page& entry = pages[page];
  uint16_t first = entry.rules->index[0];
  if(entry.rules->index[bound & (PageSize - 1)] != first || entry.rules->index[PageSize - 1] != first) return;
  for(auto index : entry.rules->index) {
    if(index != first) return;
  }
  const Rule& rule = entry.rules->rule[first];
  entry.slot = rule.slot;
  entry.distance = rule.slot ? rule.distance + entry.distance : 0;
  entry.keep = ~0u;
  dropRules(entry);
  direct(page);
}

auto Bus::direct(uint32_t page) -> void {
  Page& entry = pages[page];
  entry.read = nullptr;
  entry.write = nullptr;
  if(entry.rules || !entry.slot || entry.slot >= Slots || entry.keep != ~0u) return;
  const Plain& memory = plain[entry.slot];
  uint32_t first = (page << PageBits) + entry.distance;
  // A page reaching past the memory's end keeps its handler, which answers
  // open bus there.
  if(!memory.data || memory.size < PageSize || first > memory.size - PageSize) return;
  entry.read = memory.data + first;
  if(memory.writable) entry.write = memory.data + first;
}

template<typename Offset>
auto Bus::bind(uint32_t lo, uint32_t hi, uint32_t slot, bool linear, uint32_t first, const Offset& offset) -> void {
  uint32_t page = lo >> PageBits;
  Page& entry = pages[page];
  // An address covered twice by one pattern stays counted once, and the
  // slot being filled is never released under itself.
  auto take = [&](uint32_t previous, uint32_t count) {
    if(previous == slot) return;
    forget(previous, count);
    if(slot) counter[slot] += count;
  };
  if(linear && (lo & (PageSize - 1)) == 0 && (hi & (PageSize - 1)) == PageSize - 1) {
    return bindFolded(page, slot, ~0u, first - lo);
  }
  if(!entry.rules && entry.slot == slot && slot && linear && entry.keep == ~0u && entry.distance == first - lo) return;
  uint32_t low = lo & (PageSize - 1), high = hi & (PageSize - 1);
  uint32_t distance = first - lo;
  bool openBus = !entry.rules && !entry.slot;
  if(linear && edit.after && edit.low == low && edit.high == high && edit.slot == slot &&
     (edit.before ? entry.rules == edit.before && distance - entry.distance == edit.moved : openBus)) {
    if(entry.rules) {
      for(uint32_t at = low; at <= high; at++) take(entry.rules->rule[entry.rules->index[at]].slot, 1);
      dropRules(entry);
    } else {
      take(0, high - low + 1);
    }
    edit.after->users++;
    entry.rules = edit.after;
    entry.slot = Slots;
    entry.keep = ~0u;
    entry.distance = distance - edit.distance;
    return direct(page);
  }
  // Worth remembering only when other pages may be in the same state.
  PageRules* before = entry.rules;
  bool remember = linear && (before ? before->users > 1 : openBus);
  uint32_t moved = distance - (before ? entry.distance : 0);
  if(remember && before) before->users++;
  PageRules& rules = rulesOf(page);
  uint16_t shared = linear ? ruleIndex(rules, slot, distance, true) : 0;
  for(uint32_t address = lo; address <= hi; address++) {
    uint16_t& index = rules.index[address & (PageSize - 1)];
    take(rules.rule[index].slot, 1);
    index = linear ? shared : ruleIndex(rules, slot, offset(address) - address, false);
  }
  uniform(page, lo);
  if(!remember) return;
  if(!entry.rules) return letGo(before);
  forgetEdit();
  entry.rules->users++;
  edit = {before, entry.rules, low, high, slot, distance, moved};
}

auto Bus::bindFolded(uint32_t page, uint32_t slot, uint32_t keep, uint32_t distance) -> void {
  Page& entry = pages[page];
  if(!entry.rules && entry.slot == slot && entry.keep == keep && entry.distance == distance) return;
  auto take = [&](uint32_t previous, uint32_t count) {
    if(previous == slot) return;
    forget(previous, count);
    if(slot) counter[slot] += count;
  };
  if(entry.rules) {
    for(const Held& held : heldOf(*entry.rules)) take(held.slot, held.count);
    dropRules(entry);
  } else {
    take(entry.slot, PageSize);
  }
  entry.slot = slot;
  entry.keep = slot ? keep : ~0u;
  entry.distance = slot ? distance : 0;
  direct(page);
}

auto Bus::copyRules(uint32_t page, uint32_t from, uint32_t slot) -> bool {
  Page& entry = pages[page];
  const PageRules* model = pages[from].rules;
  if(!model || entry.rules || page == from) return false;
  if(entry.slot != slot) {
    forget(entry.slot, PageSize);
    counter[slot] += PageSize;
  }
  uint32_t shift = (page - from) << PageBits;
  pages[from].rules->users++;
  entry.rules = pages[from].rules;
  entry.slot = Slots;
  entry.distance = pages[from].distance - shift;
  entry.keep = ~0u;
  direct(page);
  return true;
}

auto Bus::map(const Reader& read, const Writer& write, const molv::string& pattern,
              uint32_t size, uint32_t base, uint32_t mask) -> uint32_t {
  return map(read, write, pattern, size, base, mask, Plain{});
}

auto Bus::map(const Reader& read, const Writer& write, const molv::string& pattern,
              uint32_t size, uint32_t base, uint32_t mask, const Plain& memory) -> uint32_t {
  uint32_t id = 1;
  while(id < Slots && counter[id]) id++;
  if(id >= Slots) {
    molv::print("SFC error: bus map exhausted\n");
    return 0;
  }

  reader[id] = read;
  writer[id] = write;
  plain[id] = memory;
  if(size && base >= size) base = mirror(base, size);
  // Offsets run on across a run when no masked bit changes inside it and
  // the run stays inside one block of the largest power of two that divides
  // the mirrored size: mirror works on such blocks whole.
  uint32_t span = size ? size - base : 0;
  uint32_t block = span ? uint32_t(__builtin_ctz(span)) : 0;
  auto offset = [&](uint32_t address) {
    uint32_t result = reduce(address, mask);
    if(size) result = base + mirror(result, span);
    return result;
  };

  uint32_t period = span <= 1 ? 1 : 2u << highestBit(span - 1);
  uint32_t model = Pages, modelPhase = 0;
  cover(pattern, [&](uint32_t lo, uint32_t hi) {
    uint32_t changing = (2u << highestBit(lo ^ hi)) - 1;
    bool linear = !(mask & changing);
    uint32_t reduced = reduce(lo, mask);
    // Below the mirrored size mirror changes nothing, whatever the size.
    if(linear && size) linear = reduced >> block == (reduced + (hi - lo)) >> block || reduced + (hi - lo) < span;
    // A whole page whose mask drops its top address bits keeps the bits
    // below them, and its offsets run on over those.
    uint32_t dropped = mask & (PageSize - 1);
    uint32_t lowest = dropped & -dropped;
    if(!linear && dropped && dropped + lowest == PageSize && (lo & (PageSize - 1)) == 0 && hi - lo == PageSize - 1 &&
       (!size || reduced >> block == (reduced + lowest - 1) >> block)) {
      return bindFolded(lo >> PageBits, id, lowest - 1, offset(lo));
    }
    // Where only the fold breaks the run, the pieces it runs on over are
    // bound whole while they are long; short ones go byte by byte.
    if(!linear && size && !(mask & changing)) {
      // Past the smallest power of two that holds the size, the fold
      // repeats: a whole page in the same phase as one bound byte by byte
      // takes that page's rules, moved by the distance between the two.
      if((lo & (PageSize - 1)) == 0 && hi - lo == PageSize - 1 && period <= PageSize) {
        uint32_t phase = reduced & (period - 1);
        if(model < Pages && modelPhase == phase && copyRules(lo >> PageBits, model, id)) return;
        bind(lo, hi, id, false, offset(lo), offset);
        model = lo >> PageBits;
        modelPhase = phase;
        return;
      }
      for(uint32_t at = lo; at <= hi;) {
        uint32_t folded = reduced + (at - lo);
        uint32_t end = at + (mirrorEnd(folded, span) - folded);
        if(end > hi || end < at) end = hi;
        if(end - at < 0x3f) return bind(at, hi, id, false, offset(at), offset);
        bind(at, end, id, true, offset(at), offset);
        at = end + 1;
      }
      return;
    }
    bind(lo, hi, id, linear, offset(lo), offset);
  });
  forgetEdit();
  return id;
}

auto Bus::unmap(const molv::string& pattern) -> void {
  cover(pattern, [&](uint32_t lo, uint32_t hi) {
    bind(lo, hi, 0, true, 0, [](uint32_t) { return 0u; });
  });
  forgetEdit();
}

}
