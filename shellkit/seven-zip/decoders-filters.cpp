#include <shellkit/seven-zip/decoders.hpp>

namespace shellkit::sevenzip {

namespace {

// The top byte of a near call's offset is 00 or FF for any real target.
auto isOffsetTop(uint8_t byte) -> bool { return byte == 0x00 || byte == 0xff; }

}

// E8 (call) and E9 (jump) carry absolute targets in the stream; this turns
// them back into relative ones. prevMask remembers which of the three bytes
// before held E8/E9 as well, which marks a false match.
auto decodeBcjX86(std::vector<uint8_t>& data, uint32_t startAddress) -> void {
  static constexpr uint8_t allowed[8] = {1, 1, 1, 0, 1, 0, 0, 0};
  static constexpr uint8_t bitNumber[8] = {0, 1, 2, 2, 3, 3, 3, 3};
  size_t size = data.size();
  if(size < 5) return;
  uint8_t* bytes = data.data();
  uint32_t ip = startAddress + 5;
  uint32_t prevMask = 0;
  size_t position = 0, previous = size_t(0) - 1;
  while(true) {
    while(position < size - 4 && (bytes[position] & 0xfe) != 0xe8) position++;
    if(position >= size - 4) break;
    uint8_t* p = bytes + position;
    size_t gap = position - previous;
    if(gap > 3) {
      prevMask = 0;
    } else {
      prevMask = (prevMask << (gap - 1)) & 7;
      if(prevMask != 0) {
        uint8_t b = p[4 - bitNumber[prevMask]];
        if(!allowed[prevMask] || isOffsetTop(b)) {
          previous = position;
          prevMask = ((prevMask << 1) & 7) | 1;
          position++;
          continue;
        }
      }
    }
    previous = position;
    if(!isOffsetTop(p[4])) {
      prevMask = ((prevMask << 1) & 7) | 1;
      position++;
      continue;
    }
    uint32_t source = uint32_t(p[4]) << 24 | uint32_t(p[3]) << 16 | uint32_t(p[2]) << 8 | p[1];
    uint32_t target;
    while(true) {
      target = source - (ip + uint32_t(position));
      if(prevMask == 0) break;
      uint32_t index = bitNumber[prevMask] * 8;
      if(!isOffsetTop(uint8_t(target >> (24 - index)))) break;
      source = target ^ ((uint32_t(1) << (32 - index)) - 1);
    }
    p[4] = uint8_t(~(((target >> 24) & 1) - 1));
    p[3] = uint8_t(target >> 16);
    p[2] = uint8_t(target >> 8);
    p[1] = uint8_t(target);
    position += 5;
  }
}

auto decodeDelta(std::vector<uint8_t>& data, uint32_t distance) -> void {
  for(size_t n = distance; n < data.size(); n++) data[n] = uint8_t(data[n] + data[n - distance]);
}

}
