#include "molv/encode/rle.hpp"

#include <cstring>

namespace molv::Encode {

template<uint32_t Unit>
auto RLE(array_view<uint8_t> input) -> vector<uint8_t> {
  static_assert(Unit == 1 || Unit == 2);
  constexpr uint64_t ShortestRepeat = Unit == 1 ? 4 : 2;
  constexpr uint64_t LongestRepeat = Unit == 1 ? 131 : 129;
  constexpr uint64_t LongestLiteral = 128;

  const uint8_t* data = input.data();
  const uint64_t size = data ? input.size() : 0;
  vector<uint8_t> output;
  for(uint32_t n = 0; n < 8; n++) output.append(uint8_t(size >> n * 8));

  // A unit cut short by an odd size reads as if completed with zeros.
  auto byte = [&](uint64_t offset) -> uint8_t { return offset < size ? data[offset] : 0; };
  auto same = [&](uint64_t a, uint64_t b) {
    // a < b: whole units of the input compare directly.
    if(b + Unit <= size) {
      if constexpr(Unit == 1) return data[a] == data[b];
      else return data[a] == data[b] && data[a + 1] == data[b + 1];
    }
    for(uint32_t n = 0; n < Unit; n++) {
      if(byte(a + n) != byte(b + n)) return false;
    }
    return true;
  };
  auto writeUnit = [&](uint64_t offset) {
    for(uint32_t n = 0; n < Unit; n++) output.append(byte(offset + n));
  };

  uint64_t literal = 0;  // first unit of the pending literal
  uint64_t pending = 0;  // its units
  auto flush = [&] {
    if(!pending) return;
    output.append(uint8_t(pending - 1));
    // A literal inside the input goes over in one copy.
    uint64_t bytes = pending * Unit;
    if(literal + bytes <= size) {
      uint64_t at = output.size();
      output.resize(at + bytes);
      memcpy(output.data() + at, data + literal, size_t(bytes));
    } else {
      for(uint64_t n = 0; n < pending; n++) writeUnit(literal + n * Unit);
    }
    pending = 0;
  };

  uint64_t p = 0;
  while(p < size) {
    // The last unit never starts a run.
    uint64_t run = 0;
    if(p + Unit < size) {
      run = 1;
      if constexpr(Unit == 1) {
        // Every byte of the run lies inside the input: a plain scan.
        uint64_t limit = size - p < LongestRepeat ? size - p : LongestRepeat;
        while(run < limit && data[p + run] == data[p]) run++;
      } else {
        // Whole units first; the general loop finishes a run at the input's end.
        while(run < LongestRepeat && p + (run + 1) * 2 <= size && data[p + run * 2] == data[p] &&
              data[p + run * 2 + 1] == data[p + 1]) {
          run++;
        }
        while(run < LongestRepeat && p + run * Unit < size && same(p, p + run * Unit)) run++;
      }
    }
    if(run >= ShortestRepeat) {
      flush();
      output.append(uint8_t(0x80 | (run - ShortestRepeat)));
      writeUnit(p);
      p += run * Unit;
      literal = p;
      continue;
    }
    if(!pending) literal = p;
    p += Unit;
    if(++pending == LongestLiteral) flush();
  }
  flush();
  return output;
}

template auto RLE<1>(array_view<uint8_t>) -> vector<uint8_t>;
template auto RLE<2>(array_view<uint8_t>) -> vector<uint8_t>;

}
