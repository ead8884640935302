// Normal DMA between the SA-1's memories, and the two character
// conversions from packed bitmaps to the console's planar tiles. Every
// store into I-RAM goes through its mirrored, bounds-checked write; the
// write protection is the processors', not the DMA's.

#include <superfamicom/coprocessor/sa1/sa1.hpp>

#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/system/configuration.hpp>

namespace SuperFamicom {

// The DMA has buses of its own: once started it moves its bytes beside the
// processor, one SA-1 step at a time, and holds only the two memories it
// moves between.
auto SA1::runNormalDMA() -> void {
  uint8_t buses = 0;
  if(dmaSource == 0 && dmaDestBwram) buses = DmaROM | DmaBWRAM;
  else if(dmaSource == 0) buses = DmaROM | DmaIRAM;
  else if(dmaSource == 1 && !dmaDestBwram) buses = DmaBWRAM | DmaIRAM;
  else if(dmaSource == 2 && dmaDestBwram) buses = DmaBWRAM | DmaIRAM;
  dmaCycle = 0;
  if(buses && dmaLength) {
    dmaBuses = buses;
    // A transfer from ROM takes the ROM port from the processor: the
    // port's latch serves the transfer from now on, and the port takes a
    // step to take the transfer's address before the first byte, as it
    // does for a jump; the processor's next ROM read after the last byte
    // takes the port back the same way.
    if((buses & DmaROM) && !configuration.hacks.coprocessor.delayedSync) {
      romQueue = RomMoved;
      dmaCycle = uint8_t(dmaByteSteps() + 1);
    }
    return;
  }
  // Nothing to move between these two: the addresses still run through.
  dmaSourceAddress = (dmaSourceAddress + dmaLength) & 0xffffff;
  dmaDestAddress = (dmaDestAddress + dmaLength) & 0xffffff;
  finishDMA();
}

auto SA1::finishDMA() -> void {
  dmaBuses = 0;
  dmaLength = 0xffff;
  dmaIrqFlag = true;
  if(dmaIrqEnable) dmaIrqClear = false;
}

// A byte takes its memories' time (two steps where BW-RAM is one end, one
// from ROM to I-RAM) and the S-CPU's conflicts found when it begins.
auto SA1::dmaByteSteps() const -> uint8_t {
  bool slow = dmaBuses & DmaBWRAM;
  uint8_t cost = slow ? 2 : 1;
  if(slow) {
    if(bwram.conflict() || ((dmaBuses & DmaIRAM) && iram.conflict())) cost++;
    if(bwram.conflict()) cost++;
  } else {
    if(iram.conflict() || rom.conflict()) cost++;
    if(iram.conflict()) cost++;
  }
  return cost;
}

// One step of the transfer; a byte lands at its last step.
auto SA1::stepDMA() -> void {
  if(dmaHeld) return;
  if(!dmaCycle) dmaCycle = dmaByteSteps();
  if(--dmaCycle) return;

  uint8_t data = busData;
  uint32_t source = dmaSourceAddress & 0xffffff;
  dmaSourceAddress = (dmaSourceAddress + 1) & 0xffffff;
  uint32_t target = dmaDestAddress & 0xffff;
  dmaDestAddress = (dmaDestAddress + 1) & 0xffffff;
  if(dmaBuses & DmaROM) data = rom.readFolded(source, data);
  else if(dmaDestBwram) data = iram.read(source, data);
  else data = bwram.read(source, data);
  if(dmaDestBwram) bwram.write(target, data);
  else iram.write(target, data);
  if(!--dmaLength) finishDMA();
}

// The processor on a memory that the DMA holds (its callers test that on
// every access), the same with the priority bit set or clear. A transfer
// from ROM has the ROM port and its target to its end: the processor waits,
// for its instruction bytes too, as the port's latch is the transfer's.
// Between BW-RAM and I-RAM each byte takes two BW-RAM steps, and the
// processor's I-RAM access fits beside them; on BW-RAM the DMA waits while
// the processor has the bus.
auto SA1::meetDMA(uint8_t memory) -> void {
  if(dmaBuses & DmaROM) {
    while(dmaBuses) step();
    return;
  }
  if(memory == DmaBWRAM) dmaHeld = true;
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
