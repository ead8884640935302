// The GSU's own bus, its ROM and RAM buffers, the instruction cache, and the
// S-CPU's views of the shared memories. Every access to a memory goes
// through its bounds-checked read and write: an empty memory reads open bus
// and drops writes.

#include <superfamicom/coprocessor/superfx/superfx.hpp>

#include <superfamicom/scheduler/scheduler.hpp>

namespace SuperFamicom {

auto SuperFX::waitFor(const bool& owned) -> void {
  // A save state's run gives up the wait so that the thread can park.
  while(!owned && !scheduler.synchronizing()) step(6);
}

auto SuperFX::read(uint32_t address, uint8_t data) -> uint8_t {
  address &= 0xffffff;
  if(address < 0x400000) {
    waitFor(scmr.ron);
    // Bit 15 takes no part: both halves of a bank are the same 32 KiB.
    return rom.read(((address & 0x3f0000) >> 1 | (address & 0x7fff)) & romMask, data);
  }
  if(address < 0x600000) {
    waitFor(scmr.ron);
    return rom.read(address & romMask, data);
  }
  if(address < 0x800000) {
    waitFor(scmr.ran);
    return ram.read(address & ramMask, data);
  }
  return data;
}

auto SuperFX::write(uint32_t address, uint8_t data) -> void {
  address &= 0xffffff;
  if(address >= 0x600000 && address < 0x800000) {
    waitFor(scmr.ran);
    ram.write(address & ramMask, data);
  }
}

auto SuperFX::peek(uint32_t address) -> uint8_t {
  address &= 0xffffff;
  if(address < 0x400000) return rom.read(((address & 0x3f0000) >> 1 | (address & 0x7fff)) & romMask, 0);
  if(address < 0x600000) return rom.read(address & romMask, 0);
  if(address < 0x800000) return ram.read(address & ramMask, 0);
  return 0;
}

auto SuperFX::readOpcode(uint16_t address) -> uint8_t {
  uint16_t offset = uint16_t(address - cbr);
  if(offset < 512) {
    if(valid[offset >> 4]) {
      step(clsr ? 1 : 2);
    } else {
      uint32_t line = offset & 0x1f0;
      for(uint32_t k = 0; k < 16; k++) {
        step(accessClocks());
        buffer[line + k] = read(uint32_t(pbr) << 16 | (((cbr + line) & 0xfff0) + k));
      }
      valid[offset >> 4] = true;
    }
    return buffer[offset];
  }
  if(pbr <= 0x5f) syncROMBuffer();
  else syncRAMBuffer();
  step(accessClocks());
  return read(uint32_t(pbr) << 16 | address);
}

auto SuperFX::pipe() -> uint8_t {
  uint8_t result = pipeline;
  r[15] = uint16_t(r[15] + 1);
  pipeline = readOpcode(r[15]);
  r[15].modified = false;
  return result;
}

auto SuperFX::syncROMBuffer() -> void {
  if(romcl) step(romcl);
}

auto SuperFX::readROMBuffer() -> uint8_t {
  syncROMBuffer();
  return romdr;
}

auto SuperFX::updateROMBuffer() -> void {
  sfr |= R;
  romcl = accessClocks();
}

auto SuperFX::syncRAMBuffer() -> void {
  if(ramcl) step(ramcl);
}

auto SuperFX::readRAMBuffer(uint16_t address) -> uint8_t {
  syncRAMBuffer();
  return read(0x700000 + (uint32_t(rambr) << 16) + address);
}

auto SuperFX::writeRAMBuffer(uint16_t address, uint8_t data) -> void {
  syncRAMBuffer();
  ramar = address;
  ramdr = data;
  ramcl = accessClocks();
}

auto SuperFX::flushCache() -> void {
  for(auto& line : valid) line = false;
}

auto SuperFX::readCache(uint16_t offset) -> uint8_t {
  return buffer[(offset + cbr) & 0x1ff];
}

auto SuperFX::writeCache(uint16_t offset, uint8_t data) -> void {
  uint32_t index = (offset + cbr) & 0x1ff;
  buffer[index] = data;
  // A line is whole only once its last byte has arrived.
  if((index & 15) == 15) valid[index >> 4] = true;
}

auto SuperFX::CPUROM::data() -> uint8_t* { return superfx.rom.data(); }
auto SuperFX::CPUROM::size() const -> uint32_t { return superfx.rom.size(); }

auto SuperFX::CPUROM::read(uint32_t address, uint8_t data) -> uint8_t {
  if((superfx.sfr & G) && superfx.scmr.ron) {
    static constexpr uint8_t vectors[16] = {
      0x00, 0x01, 0x00, 0x01, 0x04, 0x01, 0x00, 0x01, 0x00, 0x01, 0x08, 0x01, 0x00, 0x01, 0x0c, 0x01,
    };
    return vectors[address & 15];
  }
  return superfx.rom.read(address, data);
}

auto SuperFX::CPUROM::write(uint32_t address, uint8_t data) -> void {
  // Dropped unless cheat codes are being written.
  superfx.rom.write(address, data);
}

auto SuperFX::CPURAM::data() -> uint8_t* { return superfx.ram.data(); }
auto SuperFX::CPURAM::size() const -> uint32_t { return superfx.ram.size(); }

auto SuperFX::CPURAM::read(uint32_t address, uint8_t data) -> uint8_t {
  if((superfx.sfr & G) && superfx.scmr.ran) return data;
  return superfx.ram.read(address, data);
}

auto SuperFX::CPURAM::write(uint32_t address, uint8_t data) -> void {
  superfx.ram.write(address, data);
}

}
