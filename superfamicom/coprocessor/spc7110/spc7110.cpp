/*
 * Puts a decompressor, a data port, an arithmetic unit and ROM banking behind one register array.
 * Writes that start a transfer, a multiplication or a division merely set a pending flag; the
 * thread does the work in main() after a delay and then updates the status bits. Register accesses
 * let the coprocessors catch up first, so that they see finished results. The data port and the
 * bank windows work at once, inside the access. The data ROM is read through readDataROM(), by the
 * decompressor too, so the size setting in r[0x34] applies throughout.
 */
#include <superfamicom/coprocessor/spc7110/spc7110.hpp>

#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/memory/bus.hpp>
#include <superfamicom/scheduler/scheduler.hpp>

namespace SuperFamicom {

SPC7110 spc7110;

namespace {

// A memory's byte at an offset folded into its size; an empty memory reads 0.
auto folded(Memory& memory, uint32_t offset) -> uint8_t {
  uint32_t size = memory.size();
  if(!size) return 0x00;
  return memory.data()[Bus::mirror(offset, size)];
}

// Lets unsigned addition step backwards: ffff becomes ffffffff, and adding that subtracts 1.
auto signExtend16(uint32_t value) -> uint32_t { return uint32_t(int32_t(int16_t(uint16_t(value)))); }

}

auto SPC7110::threadEntry() -> void {
  for(;;) {
    scheduler.synchronize();
    spc7110.main();
  }
}

auto SPC7110::main() -> void {
  // The flag drops before the work because step() can hand control to the S-CPU, whose next
  // request must not be wiped out afterwards.
  if(transferPending) transferPending = false, startTransfer();
  if(multiplyPending) multiplyPending = false, multiply();
  if(dividePending) dividePending = false, divide();
  // Idle clocks only count. All those the S-CPU is ahead by go at once:
  // the chip ends where single clocks would have brought it, at the first
  // clock that is not behind, and no register can change in between.
  int64_t frequency = int64_t(scheduler.reference->frequency);
  // Rounds up to the first clock that is not behind: at -10 with a frequency of 4, three clocks
  // lead to 2.
  uint64_t clocks = clock < 0 ? uint64_t((-clock + frequency - 1) / frequency) : 1;
  step(clocks);
}

auto SPC7110::step(uint64_t clocks) -> void {
  clock += int64_t(scheduler.reference->frequency) * int64_t(clocks);
  if(clock >= 0) Scheduler::resumeCPU();
}

auto SPC7110::readDataROM(uint32_t address) -> uint8_t {
  uint32_t size = r[0x34] & 3;
  // Sizes 0 to 3 span 1, 2, 4 and 8 MiB. Below the largest, the upper 4 MiB read as 0 and smaller
  // spans repeat in the lower 4.
  if(size != 3 && (address & 0x400000)) return 0x00;
  return folded(dataROM, address & ((0x100000u << size) - 1));
}

auto SPC7110::readROMWindow(uint32_t address, uint8_t data) -> uint8_t {
  uint32_t offset = address & 0xfffff;
  switch(address >> 20) {
  case 0:
    // Without a program ROM, the first MiB comes from the data ROM through its own bank register.
    if(programROM.size()) return folded(programROM, offset);
    return readDataROM(uint32_t(r[0x30] & 7) << 20 | offset);
  case 1:
    if(r[0x34] & 4) return folded(programROM, 0x100000 | offset);
    return readDataROM(uint32_t(r[0x31] & 7) << 20 | offset);
  case 2: return readDataROM(uint32_t(r[0x32] & 7) << 20 | offset);
  case 3: return readDataROM(uint32_t(r[0x33] & 7) << 20 | offset);
  }
  return data;
}

auto SPC7110::writeROMWindow(uint32_t, uint8_t) -> void {}

auto SPC7110::readRAMWindow(uint32_t address, uint8_t) -> uint8_t {
  if(!(r[0x30] & 0x80)) return 0x00;
  return folded(saveRAM, address);
}

auto SPC7110::writeRAMWindow(uint32_t address, uint8_t data) -> void {
  if(!(r[0x30] & 0x80) || !saveRAM.size()) return;
  saveRAM.data()[Bus::mirror(address, saveRAM.size())] = data;
}

auto SPC7110::readIO(uint32_t address, uint8_t data) -> uint8_t {
  cpu.synchronizeCoprocessors();
  uint32_t bank = (address >> 16) & 0xff;
  if(bank == 0x58) return 0x00;
  // Anywhere in bank 50 reads as register 0, the decompressed stream.
  uint32_t n = bank == 0x50 ? 0 : address & 0x3f;
  switch(n) {
  case 0x00: return readDecompressed();
  case 0x08: return 0x00;
  case 0x10: {
    // The port works one byte ahead: the read returns the latched byte, then steps and fetches the
    // next.
    uint8_t value = r[0x10];
    advancePort();
    return value;
  }
  case 0x1a:
    if(portMode() == 3) adjustOffset();
    return 0x00;
  case 0x0d: case 0x0e: case 0x0f: case 0x19:
  case 0x1b: case 0x1c: case 0x1d: case 0x1e: case 0x1f:
    return data;
  }
  if(n >= 0x35) return data;
  return r[n];
}

auto SPC7110::writeIO(uint32_t address, uint8_t data) -> void {
  cpu.synchronizeCoprocessors();
  uint32_t bank = (address >> 16) & 0xff;
  if(bank == 0x50 || bank == 0x58) return;
  uint32_t n = address & 0x3f;
  switch(n) {
  case 0x01: case 0x02: case 0x05: case 0x07: case 0x09: case 0x0a:
  case 0x11: case 0x12: case 0x16: case 0x17:
  case 0x20: case 0x21: case 0x22: case 0x23: case 0x24: case 0x26:
    r[n] = data;
    break;
  case 0x03: r[n] = data & 0x7f; break;
  // This write triggers the table lookup, so the table's base in registers 1 to 3 must be in place
  // before it.
  case 0x04: r[n] = data, loadTableEntry(); break;
  case 0x06:
    r[n] = data;
    // Bit 7 stays down until startTransfer() has a first row ready; until then readDecompressed()
    // gives 0.
    r[0x0c] &= 0x7f;
    transferPending = true;
    break;
  case 0x0b: r[n] = data & 0x03; break;
  // The top byte of the offset refreshes the latch, so the lower two have to be written first.
  case 0x13: r[n] = data & 0x7f, relatch(); break;
  case 0x14:
    r[n] = data;
    if(portMode() == 1) adjustOffset();
    break;
  case 0x15:
    r[n] = data;
    // The adjustment affects the latched byte only while bit 1 of r[0x18] adds it to the address.
    if(r[0x18] & 0x02) relatch();
    if(portMode() == 2) adjustOffset();
    break;
  case 0x18: r[n] = data & 0x7f, relatch(); break;
  case 0x25:
    r[n] = data;
    r[0x2f] |= 0x81;
    multiplyPending = true;
    break;
  case 0x27:
    r[n] = data;
    r[0x2f] |= 0x80;
    dividePending = true;
    break;
  case 0x2e: r[n] = data & 0x01; break;
  case 0x30: r[n] = data & 0x87; break;
  case 0x31: case 0x32: case 0x33: case 0x34: r[n] = data & 0x07; break;
  }
}

// Decompression unit.

auto SPC7110::loadTableEntry() -> void {
  // Entries are four bytes long, a mode and then a 23-bit address with its high byte first. Index
  // 3 thus starts 12 bytes after the base.
  uint32_t entry = (r[0x01] | r[0x02] << 8 | r[0x03] << 16) + r[0x04] * 4u;
  transferMode = readDataROM(entry) & 3;
  transferAddress = uint32_t(readDataROM(entry + 1) & 0x7f) << 16 | readDataROM(entry + 2) << 8 | readDataROM(entry + 3);
}

auto SPC7110::startTransfer() -> void {
  if(transferMode == 3) return;
  step(20);
  decompressor.initialize(transferMode, transferAddress);
  // One row is always decoded in advance, so rowResult holds the row to be used next; each skipped
  // row replaces it with its successor.
  decompressor.decode();
  if(r[0x0b] & 0x02) {
    for(uint32_t skip = r[0x05] | r[0x06] << 8; skip; skip--) decompressor.decode();
  }
  r[0x0c] |= 0x80;
  tileOffset = 0;
}

auto SPC7110::readDecompressed() -> uint8_t {
  // The counter falls even when no data is ready, and wraps from 0 to ffff.
  uint16_t counter = uint16_t((r[0x09] | r[0x0a] << 8) - 1);
  r[0x09] = uint8_t(counter), r[0x0a] = uint8_t(counter >> 8);
  if(!(r[0x0c] & 0x80)) return 0x00;

  uint32_t bits = decompressor.bitsPerPixel;
  if(tileOffset == 0) {
    for(uint32_t row = 0; row < 8; row++) {
      uint32_t result = decompressor.rowResult;
      if(bits == 1) tileBuffer[row] = uint8_t(result);
      // Two planes alternate byte by byte in the first 16 bytes; at four bits the other two do the
      // same in the next 16.
      if(bits >= 2) tileBuffer[row * 2 + 0] = uint8_t(result), tileBuffer[row * 2 + 1] = uint8_t(result >> 8);
      if(bits == 4) tileBuffer[row * 2 + 16] = uint8_t(result >> 16), tileBuffer[row * 2 + 17] = uint8_t(result >> 24);
      // With bit 0 set, r[0x07] is the distance between the rows used: 2 takes every other row,
      // and 0 repeats the same one.
      uint32_t rows = r[0x0b] & 0x01 ? r[0x07] : 1;
      while(rows--) decompressor.decode();
    }
  }
  uint8_t data = tileBuffer[tileOffset];
  // A tile has 8, 16 or 32 bytes, so the mask wraps to 0 after the last one and the next read
  // fills the buffer again.
  tileOffset = (tileOffset + 1) & (8 * bits - 1);
  return data;
}

// Data port.

auto SPC7110::setPortOffset(uint32_t offset) -> void {
  // The offset wraps at 8 MiB, since the top register has seven bits.
  r[0x11] = uint8_t(offset), r[0x12] = uint8_t(offset >> 8), r[0x13] = uint8_t(offset >> 16) & 0x7f;
}

auto SPC7110::relatch() -> void {
  uint32_t adjust = r[0x18] & 0x02 ? portAdjust() : 0;
  if(r[0x18] & 0x08) adjust = signExtend16(adjust);
  r[0x10] = readDataROM(portOffset() + adjust);
}

auto SPC7110::advancePort() -> void {
  uint32_t stride = r[0x18] & 0x01 ? r[0x16] | r[0x17] << 8 : 1;
  // Bit 4 sends the step to the 16-bit adjustment instead of the offset. Sign extension matters
  // only for the wider offset: from 1000, a signed step of fffe leads to 0ffe.
  if(r[0x18] & 0x10) {
    uint32_t adjust = portAdjust() + stride;
    r[0x14] = uint8_t(adjust), r[0x15] = uint8_t(adjust >> 8);
  } else {
    if(r[0x18] & 0x04) stride = signExtend16(stride);
    setPortOffset(portOffset() + stride);
  }
  relatch();
}

// Unlike relatch(), which adds the adjustment for a single fetch, this makes it a lasting part of
// the offset.
auto SPC7110::adjustOffset() -> void {
  uint32_t adjust = portAdjust();
  if(r[0x18] & 0x08) adjust = signExtend16(adjust);
  setPortOffset(portOffset() + adjust);
  relatch();
}

// Arithmetic unit.

auto SPC7110::multiply() -> void {
  step(30);
  uint16_t a = uint16_t(r[0x20] | r[0x21] << 8), b = uint16_t(r[0x24] | r[0x25] << 8);
  // Both forms fit 32 bits: the largest signed product is 2^30, and the unsigned one is widened
  // first so that ffff times ffff does not overflow an int.
  uint32_t product = r[0x2e] & 1 ? uint32_t(int32_t(int16_t(a)) * int32_t(int16_t(b))) : uint32_t(a) * b;
  for(uint32_t k = 0; k < 4; k++) r[0x28 + k] = uint8_t(product >> (8 * k));
  r[0x2f] &= 0x7f;
}

auto SPC7110::divide() -> void {
  step(40);
  uint32_t dividend = r[0x20] | r[0x21] << 8 | r[0x22] << 16 | uint32_t(r[0x23]) << 24;
  uint16_t divisor = uint16_t(r[0x26] | r[0x27] << 8);
  // These values stand when the divisor is zero: quotient 0, and the low half of the dividend as
  // remainder.
  uint32_t quotient = 0, remainder = dividend & 0xffff;
  if(divisor && (r[0x2e] & 1)) {
    // Division truncates towards zero and the remainder takes the dividend's sign: -7 by 2 gives
    // -3 and -1.
    int64_t a = int32_t(dividend), b = int16_t(divisor);
    // In 64 bits -2^31 / -1 is 2^31, which wraps to -2^31 with remainder 0.
    quotient = uint32_t(a / b), remainder = uint32_t(a % b);
  } else if(divisor) {
    quotient = dividend / divisor, remainder = dividend % divisor;
  }
  for(uint32_t k = 0; k < 4; k++) r[0x28 + k] = uint8_t(quotient >> (8 * k));
  r[0x2c] = uint8_t(remainder), r[0x2d] = uint8_t(remainder >> 8);
  r[0x2f] &= 0x7f;
}

// Lifecycle.

auto SPC7110::power() -> void {
  create(SPC7110::threadEntry, Frequency);
  for(auto& value : r) value = 0;
  // With r[0x31] at 0, the three data windows start on successive MiB of the data ROM.
  r[0x32] = 1, r[0x33] = 2;
  transferPending = multiplyPending = dividePending = false;
  transferMode = 0;
  transferAddress = 0;
}

auto SPC7110::unload() -> void {
  programROM.reset();
  dataROM.reset();
  saveRAM.reset();
}

auto SPC7110::serialize(molv::serializer& s) -> void {
  Thread::serialize(s);
  s.array(saveRAM.data(), saveRAM.size());
  // The registers left out, such as 0 and 8, are never written after power() clears them.
  for(uint32_t n : {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x09, 0x0a, 0x0b, 0x0c}) s.integer(r[n]);
  s.boolean(transferPending).integer(transferMode).integer(transferAddress).integer(tileOffset);
  s.array(tileBuffer);
  decompressor.serialize(s);
  for(uint32_t n = 0x10; n <= 0x18; n++) s.integer(r[n]);
  s.integer(r[0x1a]);
  for(uint32_t n = 0x20; n <= 0x2f; n++) s.integer(r[n]);
  s.boolean(multiplyPending).boolean(dividePending);
  for(uint32_t n = 0x30; n <= 0x34; n++) s.integer(r[n]);
  if(s.mode() == molv::serializer::Load) {
    // Fields from a state keep the widths the registers have.
    r[0x03] &= 0x7f, r[0x0b] &= 0x03, r[0x13] &= 0x7f, r[0x18] &= 0x7f, r[0x2e] &= 0x01;
    r[0x30] &= 0x87, r[0x31] &= 7, r[0x32] &= 7, r[0x33] &= 7, r[0x34] &= 7;
    transferMode &= 3;
    transferAddress &= 0x7fffff;
    // The decompressor's depth was checked first: the offset stays inside
    // the span of the tile buffer that depth uses.
    tileOffset &= 8 * decompressor.bitsPerPixel - 1;
  }
}

}
