/*
 * Serves program ROM to the S-CPU and replaces the bytes of chosen DMA transfers with decompressed
 * ones. writeDMA() notes a channel's source and count before passing the write on to the CPU. When
 * readMCU() then sees a read from that source, with the channel's bit set in both watch and armed,
 * it starts the decompressor for the first byte and hands out its output until the count runs out.
 * power() has to route the DMA registers through the chip first, or no source or count would be
 * seen.
 */
#include <superfamicom/coprocessor/sdd1/sdd1.hpp>

#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/memory/bus.hpp>

namespace SuperFamicom {

SDD1 sdd1;

SDD1::SDD1() { decompressor.chip = this; }

auto SDD1::image(uint32_t offset) -> uint8_t {
  uint32_t size = rom.size();
  if(!size) return 0xff;
  return rom.data()[offset % size];
}

auto SDD1::readROM(uint32_t offset) -> uint8_t {
  // Bits 20 and 21 pick the bank register, whose low four bits become the MiB number: with
  // banks[1] at 5, address d12345 reads offset 512345.
  uint8_t bank = banks[(offset >> 20) & 3];
  return image(uint32_t(bank & 0x0f) << 20 | (offset & 0xfffff));
}

auto SDD1::readIO(uint32_t address, uint8_t) -> uint8_t {
  uint32_t n = address & 0x0f;
  if(n == 0) return watch;
  if(n == 1) return armed;
  if(n >= 4 && n <= 7) return banks[n - 4];
  return image(0x4800 + n);
}

auto SDD1::writeIO(uint32_t address, uint8_t data) -> void {
  uint32_t n = address & 0x0f;
  if(n == 0) watch = data;
  if(n == 1) armed = data;
  if(n >= 4 && n <= 7) banks[n - 4] = data & 0x8f;
}

auto SDD1::readDMA(uint32_t address, uint8_t data) -> uint8_t { return cpu.readDMA(address, data); }

auto SDD1::writeDMA(uint32_t address, uint8_t data) -> void {
  auto& channel = channels[(address >> 4) & 7];
  switch(address & 0x0f) {
  case 2: channel.address = (channel.address & 0xffff00) | data; break;
  case 3: channel.address = (channel.address & 0xff00ff) | data << 8; break;
  case 4: channel.address = (channel.address & 0x00ffff) | data << 16; break;
  case 5: channel.size = uint16_t((channel.size & 0xff00) | data); break;
  case 6: channel.size = uint16_t((channel.size & 0x00ff) | data << 8); break;
  }
  cpu.writeDMA(address, data);
}

auto SDD1::readMCU(uint32_t address, uint8_t) -> uint8_t {
  if(!(address & 0x400000)) {
    // Banks 20-3f and a0-bf fold onto the first MiB when their bank register says so.
    if(!(address & 0x800000) && (address & 0x200000) && (banks[1] & 0x80)) address &= ~0x200000;
    if((address & 0x800000) && (address & 0x200000) && (banks[3] & 0x80)) address &= ~0x200000;
    // Drops address bit 15, so the upper halves of successive banks lie end to end: 018000 reads
    // offset 008000.
    return image(((address >> 16) & 0x3f) << 15 | (address & 0x7fff));
  }
  if(!(watch & armed)) return readROM(address);
  for(uint32_t n = 0; n < 8; n++) {
    // The shadow address does not advance, so a transfer is recognised only while it keeps reading
    // one fixed source address.
    if(!(watch & armed & 1 << n) || address != channels[n].address) continue;
    if(!dmaReady) {
      decompressor.init(address);
      dmaReady = true;
    }
    uint8_t byte = decompressor.read();
    // Decrementing before the test makes a count of 0 wrap to ffff and stand for 65,536 bytes.
    if(--channels[n].size == 0) {
      dmaReady = false;
      armed &= ~(1 << n);
    }
    return byte;
  }
  return readROM(address);
}

auto SDD1::writeMCU(uint32_t, uint8_t) -> void {}

auto SDD1::power() -> void {
  // Every DMA register access passes the chip first, so that it sees the
  // source and count of each transfer.
  bus.map({&SDD1::readDMA, this}, {&SDD1::writeDMA, this}, "00-3f,80-bf:4300-437f", 0, 0, 0);
  watch = armed = 0;
  banks[0] = 0, banks[1] = 1, banks[2] = 2, banks[3] = 3;
  for(auto& channel : channels) channel = {};
  dmaReady = false;
}

auto SDD1::unload() -> void { rom.reset(); }

auto SDD1::serialize(molv::serializer& s) -> void {
  s.integer(watch).integer(armed);
  s.array(banks);
  for(auto& channel : channels) {
    s.integer(channel.address).integer(channel.size);
    if(s.mode() == molv::serializer::Load) channel.address &= 0xffffff;
  }
  s.boolean(dmaReady);
  // Keeps the same bits as writeIO().
  if(s.mode() == molv::serializer::Load) for(auto& bank : banks) bank &= 0x8f;
  decompressor.serialize(s);
}

}
