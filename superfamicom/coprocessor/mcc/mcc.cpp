/*
 * Decodes each cartridge access by a set of mapping switches and passes it to the ROM, the PSRAM
 * or the pack. Mapping writes collect in pending and take effect together when commit copies them
 * to active, the copy that mcuAccess decodes by and register reads report. The windows can
 * overlap, so mcuAccess tests them in order of priority and the first match wins.
 */
#include <superfamicom/coprocessor/mcc/mcc.hpp>

#include <superfamicom/coprocessor/bsmemory/bsmemory.hpp>
#include <superfamicom/memory/bus.hpp>

namespace SuperFamicom {

MCC mcc;

namespace {
  // Registers 2-13: the mapping bit each one carries.
  auto mappingBit(const MCC::Mapping& m, uint32_t index) -> bool {
    switch(index) {
    case 2: return m.linearMap;
    case 3: return m.psramLow;
    case 4: return m.psramHigh;
    case 5: return m.psramPlace & 1;
    case 6: return m.psramPlace >> 1 & 1;
    case 7: return m.romLow;
    case 8: return m.romHigh;
    case 9: return m.blankLow;
    case 10: return m.blankHigh;
    case 11: return m.blankPlace;
    case 12: return m.bsWrite;
    case 13: return m.flashWrite;
    }
    return false;
  }

  auto setMappingBit(MCC::Mapping& m, uint32_t index, bool bit) -> void {
    switch(index) {
    case 2: m.linearMap = bit; break;
    case 3: m.psramLow = bit; break;
    case 4: m.psramHigh = bit; break;
    // Registers 5 and 6 are the low and high bit of one two-bit value; each write keeps the
    // other's bit.
    case 5: m.psramPlace = uint8_t((m.psramPlace & 2) | bit); break;
    case 6: m.psramPlace = uint8_t((m.psramPlace & 1) | bit << 1); break;
    case 7: m.romLow = bit; break;
    case 8: m.romHigh = bit; break;
    case 9: m.blankLow = bit; break;
    case 10: m.blankHigh = bit; break;
    case 11: m.blankPlace = bit; break;
    case 12: m.bsWrite = bit; break;
    case 13: m.flashWrite = bit; break;
    }
  }

  // Matches 00-0f:5000-5fff, where the low digit of the bank is the register number.
  auto isRegister(uint32_t address) -> bool { return (address & 0xf0f000) == 0x5000; }
}

auto MCC::read(uint32_t address, uint8_t data) -> uint8_t {
  if(!isRegister(address)) return data;
  uint32_t index = address >> 16 & 0x0f;
  bool bit = false;
  if(index == 0) bit = irqFlag;
  else if(index == 1) bit = irqEnable;
  else bit = mappingBit(active, index);
  // The answer is in bit 7. A mapping bit that was written but not yet committed still reads as
  // its old value, and registers 14 and 15 read 0.
  return uint8_t(bit << 7);
}

auto MCC::write(uint32_t address, uint8_t data) -> void {
  if(!isRegister(address)) return;
  uint32_t index = address >> 16 & 0x0f;
  bool bit = data & 0x80;
  // The interrupt enable takes effect at once, unlike the mapping bits. Writes to registers 0 and
  // 15 are dropped, and 14 commits only when bit 7 is set.
  if(index == 1) irqEnable = bit;
  else if(index >= 2 && index <= 13) setMappingBit(pending, index, bit);
  else if(index == 14 && bit) commit();
}

auto MCC::commit() -> void {
  active = pending;
  // A pack that is ROM stays write-protected whatever the game commits.
  bsmemory.writeEnable = active.flashWrite && !bsmemory.isROM;
}

auto MCC::mcuAccess(bool write, uint32_t address, uint8_t data) -> uint8_t {
  address &= 0xffffff;
  uint32_t bank = address >> 16;
  uint32_t offset = address & 0xffff;
  // The high half repeats the low one under its own PSRAM and blank bits.
  bool high = bank & 0x80;
  uint32_t b = bank & 0x7f;
  bool upper = offset & 0x8000;
  auto in = [&](uint32_t first, uint32_t last) { return b >= first && b <= last; };
  auto& m = active;

  // ROM hides whatever else is mapped here. Under the power-on map it covers the PSRAM's range at
  // 30-37:8000-ffff, which leaves the PSRAM at 70-77 and at 20-3f:6000-7fff.
  if(upper && in(0x00, 0x3f) && (high ? m.romHigh : m.romLow)) {
    return romAccess(write, (bank & 0x3f) << 15 | (offset & 0x7fff), data);
  }

  if(high ? m.psramHigh : m.psramLow) {
    // Sixteen pages of 32 KiB with A15 dropped, so 23:8010 gives 18010 and both halves of a whole
    // bank show the same bytes.
    uint32_t folded = (bank & 0x0f) << 15 | (offset & 0x7fff);
    if(!m.linearMap) {
      static constexpr uint32_t firsts[4] = {0x00, 0x20, 0x40, 0x60};
      uint32_t first = firsts[m.psramPlace & 3];
      bool whole = m.psramPlace >= 2;  // banks 40-7f answer at every offset
      if(in(first, first + 0x0f) && (whole || upper)) return psramAccess(write, folded, data);
      if(in(0x70, 0x7f) && !upper) return psramAccess(write, folded, data);
    } else {
      uint32_t first = (m.psramPlace & 3) * 0x10u;
      uint32_t linear = (bank & 0x07) << 16 | offset;
      if(in(first, first + 0x07) && upper) return psramAccess(write, linear, data);
      if(in(first + 0x40, first + 0x47)) return psramAccess(write, linear, data);
      if(in(0x20, 0x3f) && offset >= 0x6000 && offset <= 0x7fff) {
        // These are 8 KiB pages: bank 20 starts at 40000 and bank 3f at 7e000, so the window shows
        // the second 256 KiB of a 512 KiB range.
        return psramAccess(write, (bank & 0x3f) << 13 | (offset & 0x1fff), data);
      }
    }
  }

  if(high ? m.blankHigh : m.blankLow) {
    bool blank = false;
    if(!m.linearMap) blank = m.blankPlace ? in(0x40, 0x5f) : in(0x00, 0x1f) && upper;
    else if(!m.blankPlace) blank = (in(0x00, 0x0f) && upper) || in(0x40, 0x4f);
    else blank = (in(0x20, 0x2f) && upper) || in(0x60, 0x6f);
    // Returning here keeps the pack, tested next, from answering inside the blank window.
    if(blank) return data;
  }

  if(bsmemory.size() && (in(0x40, 0x7f) || upper)) {
    // Linear banks use the address as it is within 4 MiB; the 32 KiB layout drops A15, so 41:8000
    // is pack offset 8000.
    uint32_t pack = m.linearMap ? address & 0x3fffff : (bank & 0x3f) << 15 | (offset & 0x7fff);
    return bsAccess(write, pack, data);
  }
  return data;
}

// An empty memory reads 0 and takes no writes.

auto MCC::romAccess(bool write, uint32_t offset, uint8_t data) -> uint8_t {
  if(!rom.size()) return write ? data : 0;
  uint8_t& byte = rom.data()[Bus::mirror(offset, rom.size())];
  // Only cheat codes write the ROM.
  if(write && Memory::romWritable) byte = data;
  return write ? data : byte;
}

auto MCC::psramAccess(bool write, uint32_t offset, uint8_t data) -> uint8_t {
  if(!psram.size()) return write ? data : 0;
  uint8_t& byte = psram.data()[Bus::mirror(offset, psram.size())];
  if(write) byte = data;
  return byte;
}

auto MCC::bsAccess(bool write, uint32_t offset, uint8_t data) -> uint8_t {
  offset = Bus::mirror(offset, bsmemory.size());
  if(!write) return bsmemory.read(offset, data);
  // Writing the pack passes two switches: bsWrite lets the write through here, while flashWrite
  // sets the pack's own writeEnable in commit.
  if(active.bsWrite || Memory::romWritable) bsmemory.write(offset, data);
  return data;
}

auto MCC::power() -> void {
  irqFlag = irqEnable = false;
  Mapping start;
  start.linearMap = true;
  start.psramLow = true;
  start.psramPlace = 3;
  start.romLow = start.romHigh = true;
  start.blankLow = true;
  start.blankPlace = true;
  // Both copies must start alike, or the game's first commit would bring in mapping bits it never
  // wrote.
  active = pending = start;
  bsmemory.writeEnable = false;
}

auto MCC::unload() -> void {
  rom.reset();
  psram.reset();
}

auto MCC::serialize(molv::serializer& s) -> void {
  s.array(psram.data(), psram.size());
  s.boolean(irqFlag).boolean(irqEnable);
  for(auto* m : {&active, &pending}) {
    s.boolean(m->linearMap).boolean(m->psramLow).boolean(m->psramHigh).integer(m->psramPlace);
    s.boolean(m->romLow).boolean(m->romHigh).boolean(m->blankLow).boolean(m->blankHigh).boolean(m->blankPlace);
    s.boolean(m->bsWrite).boolean(m->flashWrite);
    // A loaded value above 3 would pick a PSRAM range by its low two bits yet still count as a
    // whole-bank place, so it is cut to its two bits.
    m->psramPlace &= 3;
  }
}

}
