// Normal DMA between the SA-1's memories, and the two character
// conversions from packed bitmaps to the console's planar tiles. Every
// store into I-RAM goes through its mirrored, bounds-checked write.

#include <superfamicom/coprocessor/sa1/sa1.hpp>

#include <superfamicom/cpu/cpu.hpp>

namespace SuperFamicom {

auto SA1::runNormalDMA() -> void {
  while(dmaLength--) {
    uint8_t data = busData;
    uint32_t source = dmaSourceAddress & 0xffffff;
    dmaSourceAddress = (dmaSourceAddress + 1) & 0xffffff;
    uint32_t target = dmaDestAddress & 0xffff;
    dmaDestAddress = (dmaDestAddress + 1) & 0xffffff;

    if(dmaSource == 0 && dmaDestBwram) {
      step();
      step();
      if(bwram.conflict()) step();
      if(bwram.conflict()) step();
      data = rom.readFolded(source, data);
      bwram.write(target, data);
    } else if(dmaSource == 0 && !dmaDestBwram) {
      step();
      if(iram.conflict() || rom.conflict()) step();
      if(iram.conflict()) step();
      data = rom.readFolded(source, data);
      iram.write(target, data);
    } else if(dmaSource == 1 && !dmaDestBwram) {
      step();
      step();
      if(bwram.conflict() || iram.conflict()) step();
      if(bwram.conflict()) step();
      data = bwram.read(source, data);
      iram.write(target, data);
    } else if(dmaSource == 2 && dmaDestBwram) {
      step();
      step();
      if(bwram.conflict() || iram.conflict()) step();
      if(bwram.conflict()) step();
      data = iram.read(source, data);
      bwram.write(target, data);
    }
  }

  dmaIrqFlag = true;
  if(dmaIrqEnable) dmaIrqClear = false;
}

auto SA1::dmaCC1() -> void {
  bwram.dma = true;
  ccIrqFlag = true;
  if(ccIrqEnable) {
    ccIrqClear = false;
    cpu.irq = true;
  }
}

// The S-CPU reading the first byte of a character converts the whole
// character into I-RAM; every read answers from there.
auto SA1::dmaCC1Read(uint32_t address) -> uint8_t {
  uint32_t bpp = 2u << (2 - ccColor);
  uint32_t characterBytes = 1u << (6 - ccColor);
  uint32_t k = address & (characterBytes - 1);

  if(k == 0) {
    uint32_t lineBytes = (8u << ccSize) >> ccColor;
    uint32_t mask = bwram.size() - 1;
    uint32_t t = ((address - dmaSourceAddress) & mask) >> (6 - ccColor);
    uint32_t row = t >> ccSize;
    uint32_t column = t & ((1u << ccSize) - 1);
    uint32_t source = dmaSourceAddress + row * 8 * lineBytes + column * bpp;

    for(uint32_t y = 0; y < 8; y++) {
      uint64_t pixels = 0;
      for(uint32_t j = 0; j < bpp; j++) pixels |= uint64_t(bwram.read((source + j) & mask, 0)) << 8 * j;
      source += lineBytes;
      uint8_t planes[8] = {};
      for(uint32_t x = 0; x < 8; x++) {
        for(uint32_t q = 0; q < bpp; q++) {
          if(pixels & 1) planes[q] |= 0x80 >> x;
          pixels >>= 1;
        }
      }
      for(uint32_t q = 0; q < bpp; q++) iram.write((dmaDestAddress + 2 * y + ((q & 6) << 3) + (q & 1)) & 0x7ff, planes[q]);
    }
  }
  return iram.read((dmaDestAddress + k) & 0x7ff, 0);
}

auto SA1::dmaCC2() -> void {
  const uint8_t* pixels = &bitmapRegister[(line & 1) * 8];
  uint32_t bpp = 2u << (2 - ccColor);
  uint32_t base = (dmaDestAddress & 0x7ff) & ~((1u << (7 - ccColor)) - 1);
  base += (line & 8) * bpp + (line & 7) * 2;
  for(uint32_t q = 0; q < bpp; q++) {
    uint8_t plane = 0;
    for(uint32_t x = 0; x < 8; x++) plane |= (pixels[x] >> q & 1) << (7 - x);
    iram.write(base + ((q & 6) << 3) + (q & 1), plane);
  }
  line = (line + 1) & 15;
}

}
