// The SA-1's memories, the ROM window both processors share, the SA-1's own
// bus with its costs and conflicts, and the S-CPU's handlers. The bus decodes
// with masks and calls the memories directly.

#include <superfamicom/coprocessor/sa1/sa1.hpp>

#include <superfamicom/coprocessor/bsmemory/bsmemory.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/memory/bus.hpp>
#include <superfamicom/system/configuration.hpp>

namespace SuperFamicom {

namespace {
  auto isROM(uint32_t address) -> bool {
    return (address & 0x408000) == 0x008000 || (address & 0xc00000) == 0xc00000;
  }
  // The SA-1 sees BW-RAM in banks 40-5f (the S-CPU only in 40-4f) and its
  // bitmap view in 60-6f.
  auto isBWRAM(uint32_t address) -> bool {
    return (address & 0x40e000) == 0x006000 || (address & 0xe00000) == 0x400000 || (address & 0xf00000) == 0x600000;
  }
  auto isIRAM(uint32_t address) -> bool {
    return (address & 0x40f800) == 0x000000 || (address & 0x40f800) == 0x003000;
  }
  auto fold(uint32_t address) -> uint32_t {
    if((address & 0x408000) == 0x008000) return (address >> 2 & 0x200000) | (address >> 1 & 0x1f8000) | (address & 0x7fff);
    return address;
  }
  auto delayedSync() -> bool { return configuration.hacks.coprocessor.delayedSync; }
}

// Memories.

auto SA1::ROM::read(uint32_t address, uint8_t data) -> uint8_t {
  return _size ? _data[Bus::mirror(address, _size)] : data;
}

auto SA1::IRAM::read(uint32_t address, uint8_t data) -> uint8_t {
  return _size ? _data[Bus::mirror(address, _size)] : data;
}

auto SA1::IRAM::write(uint32_t address, uint8_t data) -> void {
  if(_size) _data[Bus::mirror(address, _size)] = data;
}

auto SA1::BWRAM::read(uint32_t address, uint8_t data) -> uint8_t {
  return _size ? _data[Bus::mirror(address, _size)] : data;
}

auto SA1::BWRAM::write(uint32_t address, uint8_t data) -> void {
  if(_size) _data[Bus::mirror(address, _size)] = data;
}

// While neither side's write enable is set, neither processor can write
// the protected area at the start of BW-RAM: 256 << $2228 bytes, all of it
// after reset. The area is measured on BW-RAM's 18 address lines, before a
// smaller RAM mirrors: with 128 KiB and $2228 = 9, 42:0000 is writable and
// lands on 40:0000.
auto SA1::BWRAM::store(uint32_t address, uint8_t data) -> void {
  if(!_size) return;
  bool enabled = sa1.cpuBwramWriteEnable || sa1.sa1BwramWriteEnable;
  if(!enabled && (address & 0x3ffff) < uint32_t(0x100) << sa1.bwramProtect) return;
  _data[Bus::mirror(address, _size)] = data;
}

// One enable bit per 256-byte block; I-RAM starts fully protected.
auto SA1::IRAM::store(uint32_t address, uint8_t data, uint8_t enables) -> void {
  if(enables >> (address >> 8 & 7) & 1) write(address, data);
}

// The shared ROM window.

// Banks 4-7 of the slots lead to the BS Memory pack when one is inserted.
auto SA1::ROM::readPhysical(uint32_t address, uint8_t data) -> uint8_t {
  if((address & 0x400000) && bsmemory.size()) return bsmemory.read(address, 0);
  return read(address, data);
}

auto SA1::ROM::readMapped(uint32_t address, uint8_t data) -> uint8_t {
  address &= 0xffffff;
  if(sa1.cpuNmiVectorSwitch && (address == 0x007fea || address == 0x007feb)) {
    return uint8_t(sa1.cpuNmiVector >> (address & 1) * 8);
  }
  if(sa1.cpuIrqVectorSwitch && (address == 0x007fee || address == 0x007fef)) {
    return uint8_t(sa1.cpuIrqVector >> (address & 1) * 8);
  }
  bool lo = address <= 0x3fffff;
  bool mode[4] = {sa1.bankModeC, sa1.bankModeD, sa1.bankModeE, sa1.bankModeF};
  uint32_t bank[4] = {sa1.bankC, sa1.bankD, sa1.bankE, sa1.bankF};
  uint32_t slot = address >> 20 & 3;
  if(lo && !mode[slot]) return readPhysical(address & 0x3fffff, data);
  return readPhysical((bank[slot] & 7) << 20 | (address & 0xfffff), data);
}

auto SA1::ROM::readFolded(uint32_t address, uint8_t data) -> uint8_t {
  return readMapped(fold(address), data);
}

// Conflicts: the S-CPU on the same memory in the same moment.

auto SA1::ROM::conflict() const -> bool {
  if(delayedSync()) return false;
  uint32_t a = cpu.busAddress;
  return (a & 0x408000) == 0x008000 || (a & 0xc00000) == 0xc00000;
}

auto SA1::BWRAM::conflict() const -> bool {
  if(delayedSync()) return false;
  uint32_t a = cpu.busAddress;
  return (a & 0x40e000) == 0x006000 || (a & 0xf00000) == 0x400000;
}

// The S-CPU's refresh leaves I-RAM free for the 6 clocks of each of its
// five slices. The SA-1 runs behind the S-CPU, so it finds them at its own
// place in the line; the refresh starts at its position, near enough.
auto SA1::IRAM::conflict() const -> bool {
  if(delayedSync()) return false;
  uint32_t a = cpu.busAddress;
  if((a & 0x40f800) != 0x003000 || cpu.refreshState == 1) return false;
  if(!cpu.refreshState) return true;
  int64_t h = int64_t(cpu.beam.hcounter) + sa1.clock / cpu.frequency - cpu.refreshPosition;
  return !(h >= 0 && h < 40 && h % 8 < 6);
}

// The SA-1's bus.

auto SA1::idle() -> void {
  step();
}

// A jump into ROM costs the port a step to take the new address; its
// first word then waits for a slot like any other (fetchROM). A branch's
// own internal step covers that, unless the target is odd.
auto SA1::idleJump() -> void {
  romQueue = 0;
  if(isROM(r.pc)) step();
}

auto SA1::idleBranch() -> void {
  romQueue = 0;
  if(delayedSync()) {
    if(r.pc & 1) idleJump();
  }
}

// BW-RAM runs at half the processor's rate; each memory waits while the
// S-CPU is on it.
inline auto SA1::stepBWRAM() -> void {
  step();
  step();
  if(bwram.conflict()) step();
  if(bwram.conflict()) step();
  dmaHeld = false;
}

// The S-CPU's DMA holds I-RAM for only part of each of its bytes: one
// wait step, where its processor's access costs two.
inline auto SA1::stepIRAM() -> void {
  step();
  if(iram.conflict()) step();
  if(iram.conflict() && !cpu.transferActive) step();
  dmaHeld = false;
}

// ROM is 16 bits wide. The instruction stream and the high byte of a
// word already read come at once; a data byte alone at an odd address
// costs a step more.
inline auto SA1::oddROMData(uint32_t address, uint32_t previous) const -> bool {
  if(!(address & 1) || delayedSync()) return false;
  if(previous + 1 == address) return false;
  uint32_t pc = r.pc;
  return address != pc && ((address & 0xff0000) | uint16_t(address + 1)) != pc;
}

// The ROM is shared a word at a time. While the S-CPU reads it, the SA-1's
// port has one slot in each 8 master clocks of the console's time; else
// every step is one.
auto SA1::romSlot() const -> bool {
  return ((int64_t(cpu.clockCounter) + clock / cpu.frequency) & 7) == 0;
}

inline auto SA1::waitROM() -> void {
  while(rom.conflict() && !romSlot()) step();
}

// An instruction byte: the high byte of the latched word, or the word read
// ahead, come at once; any other needs a slot, and an odd byte reached so
// (the target of a jump) a step more.
// The port reads ahead in the step of a byte it already holds, not in the
// slot it reads a word for the processor.
inline auto SA1::fetchROM(uint32_t address) -> void {
  if(address & 1 && romQueue & RomCurrent) return step();
  if(!(address & 1) && romQueue & RomNext) {
    romQueue = RomCurrent;
    return step();
  }
  waitROM();
  romQueue = 0;
  step();
  romQueue = RomCurrent;
  if(address & 1) step();
}

auto SA1::read(uint32_t address) -> uint8_t {
  address &= 0xffffff;
  uint32_t previous = busAddress;
  busAddress = address;
  uint8_t data = busData;

  if((address & 0x40fe00) == 0x002200) {
    step();
    return busData = readIO(address, data);
  }
  if(isROM(address)) {
    if(dmaBuses & DmaROM) meetDMA(DmaROM);
    // After a DMA from ROM the port takes the processor's address back.
    if(romQueue & RomMoved) romQueue = 0, step();
    if(delayedSync()) {
      step();
    } else if(uint32_t(r.pc) == ((address & 0xff0000) | uint16_t(address + 1))) {
      fetchROM(address);
    } else {
      waitROM();
      step();
      if(oddROMData(address, previous)) step();
      romQueue = 0;
    }
    dmaHeld = false;
    return busData = rom.readFolded(address, data);
  }
  if(isBWRAM(address)) {
    if(dmaBuses & DmaBWRAM) meetDMA(DmaBWRAM);
    stepBWRAM();
    if((address & 0x600000) == 0x600000) return busData = bwram.readBitmap(address & 0xfffff, data);
    if((address & 0xe00000) == 0x400000) return busData = bwram.read(address, data);
    return busData = bwram.readSA1(address, data);
  }
  if(isIRAM(address)) {
    if(dmaBuses & DmaIRAM) meetDMA(DmaIRAM);
    stepIRAM();
    return busData = iram.read(address, data);
  }
  step();
  return data;
}

auto SA1::write(uint32_t address, uint8_t data) -> void {
  address &= 0xffffff;
  busAddress = address;
  busData = data;

  if((address & 0x40fe00) == 0x002200) {
    step();
    return writeIO(address, data);
  }
  if(isROM(address)) {
    if(dmaBuses & DmaROM) meetDMA(DmaROM);
    step();
    if(rom.conflict()) step();
    dmaHeld = false;
    return;
  }
  if(isBWRAM(address)) {
    if(dmaBuses & DmaBWRAM) meetDMA(DmaBWRAM);
    stepBWRAM();
    if((address & 0x600000) == 0x600000) return bwram.writeBitmap(address & 0xfffff, data);
    if((address & 0xe00000) == 0x400000) return bwram.store(address, data);
    return bwram.writeSA1(address, data);
  }
  if(isIRAM(address)) {
    if(dmaBuses & DmaIRAM) meetDMA(DmaIRAM);
    stepIRAM();
    return iram.store(address, data, sa1IramProtect);
  }
  step();
}

auto SA1::readDisassembler(uint32_t address) -> uint8_t {
  return bus.read(address, busData);
}

// BW-RAM views.

auto SA1::BWRAM::readSA1(uint32_t address, uint8_t data) -> uint8_t {
  if(sa1.sa1BwramBitmap) return readBitmap(((uint32_t(sa1.sa1BwramBlock) << 13) + (address & 0x1fff)) & 0xfffff, data);
  return read(((sa1.sa1BwramBlock & 0x1f) << 13) + (address & 0x1fff), data);
}

auto SA1::BWRAM::writeSA1(uint32_t address, uint8_t data) -> void {
  if(sa1.sa1BwramBitmap) return writeBitmap(((uint32_t(sa1.sa1BwramBlock) << 13) + (address & 0x1fff)) & 0xfffff, data);
  store(((sa1.sa1BwramBlock & 0x1f) << 13) + (address & 0x1fff), data);
}

auto SA1::BWRAM::readBitmap(uint32_t pixel, uint8_t) -> uint8_t {
  if(!_size) return 0;
  if(sa1.bitmap2bpp) {
    uint8_t byte = read(pixel >> 2 & 0xfffff, 0);
    return byte >> (pixel & 3) * 2 & 3;
  }
  uint8_t byte = read(pixel >> 1 & 0xfffff, 0);
  return byte >> (pixel & 1) * 4 & 15;
}

auto SA1::BWRAM::writeBitmap(uint32_t pixel, uint8_t data) -> void {
  if(!_size) return;
  if(sa1.bitmap2bpp) {
    uint32_t address = pixel >> 2 & 0xfffff;
    uint32_t shift = (pixel & 3) * 2;
    uint8_t byte = read(address, 0);
    return store(address, uint8_t((byte & ~(3 << shift)) | (data & 3) << shift));
  }
  uint32_t address = pixel >> 1 & 0xfffff;
  uint32_t shift = (pixel & 1) * 4;
  uint8_t byte = read(address, 0);
  store(address, uint8_t((byte & ~(15 << shift)) | (data & 15) << shift));
}

// The S-CPU's handlers.

auto SA1::BWRAM::readCPU(uint32_t address, uint8_t data) -> uint8_t {
  cpu.synchronizeCoprocessors();
  if(address < 0x2000) address = uint32_t(sa1.cpuBwramBlock) * 0x2000 + address;
  if(dma) return sa1.dmaCC1Read(address);
  return read(address, data);
}

auto SA1::BWRAM::writeCPU(uint32_t address, uint8_t data) -> void {
  cpu.synchronizeCoprocessors();
  if(address < 0x2000) address = uint32_t(sa1.cpuBwramBlock) * 0x2000 + address;
  store(address, data);
}

auto SA1::IRAM::readCPU(uint32_t address, uint8_t data) -> uint8_t {
  cpu.synchronizeCoprocessors();
  return read(address, data);
}

auto SA1::IRAM::writeCPU(uint32_t address, uint8_t data) -> void {
  cpu.synchronizeCoprocessors();
  store(address, data, sa1.cpuIramProtect);
}

}
