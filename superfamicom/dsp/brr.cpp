#include <superfamicom/dsp/core.hpp>

namespace SuperFamicom {

// A BRR block is a header (shift in bits 7-4, filter in 3-2, loop flag 1,
// end flag 0) and 8 data bytes holding 16 signed nibbles, high nibble first.
// Each call turns the data pair at blockOffset into four samples at the
// voice's decodeIndex.
auto DSPCore::decodeBRR(Voice& v) -> void {
  uint32_t nibbles = blockByte << 8 | sampleMemory[(v.blockAddress + v.blockOffset + 1) & 0xffff];
  uint32_t shift = blockHeader >> 4;
  uint32_t filter = blockHeader >> 2 & 3;

  for(uint32_t index = v.decodeIndex; index < v.decodeIndex + 4; index++, nibbles <<= 4) {
    int32_t s = int32_t(((nibbles >> 12) & 15) ^ 8) - 8;
    if(shift <= 12) {
      s = (s << shift) >> 1;
    } else {
      // The reserved shifts keep only the sign.
      s = s < 0 ? -2048 : 0;
    }

    // The samples stored in the ring are doubled 15-bit values: p1 enters as
    // stored, p2 halved. Entry index + 11 is the previous one (through the
    // mirror), index + 10 the one before.
    int32_t p1 = v.samples[index + 11];
    int32_t p2 = v.samples[index + 10] >> 1;
    switch(filter) {
    case 1: s += (p1 >> 1) + ((-p1) >> 5); break;
    case 2: s += p1 - p2 + (p2 >> 4) + ((p1 * -3) >> 6); break;
    case 3: s += p1 - p2 + ((p1 * -13) >> 7) + ((p2 * 3) >> 4); break;
    }

    // Clamped to 16 bits, then doubled with wrap-around: the chip keeps only
    // 15 bits, so loud samples flip sign.
    s = trunc16(clamp16(s) << 1);
    v.samples[index] = v.samples[index + 12] = s;
  }

  v.decodeIndex += 4;
  if(v.decodeIndex >= 12) v.decodeIndex = 0;
}

}
