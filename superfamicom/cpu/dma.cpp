// The DMA channel registers, the byte transfer shared by DMA and HDMA, the
// general DMA and the service check that runs pending transfers at the
// start of a bus cycle.

#include <superfamicom/cpu/step.hpp>
#include <superfamicom/cpu/transfer.hpp>

namespace SuperFamicom {

using namespace dmaRules;

auto CPU::readDMA(uint32_t address, uint8_t data) -> uint8_t {
  auto& channel = channels[address >> 4 & 7];
  switch(address & 15) {
  case 0x0:
    return channel.transferMode | channel.fixedAddress << 3 | channel.decrementAddress << 4
         | channel.spareBit << 5 | channel.indirect << 6 | channel.direction << 7;
  case 0x1: return channel.bbusAddress;
  case 0x2: return uint8_t(channel.abusAddress);
  case 0x3: return uint8_t(channel.abusAddress >> 8);
  case 0x4: return channel.abusBank;
  case 0x5: return uint8_t(channel.transferSize);
  case 0x6: return uint8_t(channel.transferSize >> 8);
  case 0x7: return channel.indirectBank;
  case 0x8: return uint8_t(channel.tableAddress);
  case 0x9: return uint8_t(channel.tableAddress >> 8);
  case 0xa: return channel.lineCounter;
  case 0xb: case 0xf: return channel.spareRegister;
  }
  return data;
}

auto CPU::writeDMA(uint32_t address, uint8_t data) -> void {
  auto& channel = channels[address >> 4 & 7];
  switch(address & 15) {
  case 0x0:
    channel.transferMode = data & 7;
    channel.fixedAddress = data >> 3 & 1;
    channel.decrementAddress = data >> 4 & 1;
    channel.spareBit = data >> 5 & 1;
    channel.indirect = data >> 6 & 1;
    channel.direction = data >> 7 & 1;
    return;
  case 0x1: channel.bbusAddress = data; return;
  case 0x2: channel.abusAddress = uint16_t((channel.abusAddress & 0xff00) | data); return;
  case 0x3: channel.abusAddress = uint16_t((channel.abusAddress & 0x00ff) | data << 8); return;
  case 0x4: channel.abusBank = data; return;
  case 0x5: channel.transferSize = uint16_t((channel.transferSize & 0xff00) | data); return;
  case 0x6: channel.transferSize = uint16_t((channel.transferSize & 0x00ff) | data << 8); return;
  case 0x7: channel.indirectBank = data; return;
  case 0x8: channel.tableAddress = uint16_t((channel.tableAddress & 0xff00) | data); return;
  case 0x9: channel.tableAddress = uint16_t((channel.tableAddress & 0x00ff) | data << 8); return;
  case 0xa: channel.lineCounter = data; return;
  case 0xb: case 0xf: channel.spareRegister = data; return;
  }
}

auto CPU::anyChannel(u1 Channel::*flag) const -> bool {
  for(auto& channel : channels) {
    if(channel.*flag) return true;
  }
  return false;
}

// Transfers start on an 8-clock boundary of the master clock and give the
// bus back on a boundary of the CPU cycle they interrupted.
auto CPU::alignTransfer() -> void {
  dmaClocks = 8 - (clockCounter & 7);
  step(dmaClocks);
}

auto CPU::realignTransfer() -> void {
  if(!cycleClocks) return;
  step(cycleClocks - dmaClocks % cycleClocks);
}

// One byte, 8 clocks: the address goes out, the byte is read 4 clocks in
// and written 4 clocks later.
auto CPU::transfer(Channel& channel, uint32_t abus, uint8_t bbus) -> void {
  bool aValid = validA(abus);
  bool bValid = validB(bbus, abus);
  busAddress = abus;
  dmaClocks += 4;
  step<4, true>();
  uint8_t byte;
  if(!channel.direction) byte = aValid ? bus.read(abus, busData) : 0;
  else byte = bValid ? bus.read(0x2100 | bbus, busData) : 0;
  dmaClocks += 4;
  busData = byte;
  step<4, true>();
  if(!channel.direction) {
    if(bValid) bus.write(0x2100 | bbus, busData);
  } else {
    if(aValid) bus.write(abus, busData);
  }
}

// Between the bytes only a transfer that fell due has anything to run.
// The start and each channel's start drive no address: the chips that
// share a cartridge memory with the S-CPU catch up to their end.
auto CPU::dmaRun() -> void {
  busAddress = IdleBus;
  dmaClocks += 8;
  step<8, true>();
  serviceDMA();

  for(auto& channel : channels) {
    if(!channel.dmaEnabled) continue;
    busAddress = IdleBus;
    dmaClocks += 8;
    step<8, true>();
    serviceDMA();

    // HDMA may take the channel between two bytes; it then keeps the
    // address and count it had reached.
    uint32_t position = 0;
    do {
      uint8_t offset = offsets[channel.transferMode][position];
      transfer(channel, channel.abusBank << 16 | channel.abusAddress, uint8_t(channel.bbusAddress + offset));
      position = (position + 1) & 3;
      if(!channel.fixedAddress) {
        if(channel.decrementAddress) channel.abusAddress--;
        else channel.abusAddress++;
      }
      if(dmaRequested || hdmaRequested) serviceDMA();
    } while(channel.dmaEnabled && --channel.transferSize);
    channel.dmaEnabled = 0;
  }

  samplingBlocked = true;
}

// A transfer that falls due is noticed at the start of one bus cycle and
// runs at the start of the next. HDMA that falls due during a DMA runs
// between two of its bytes, without alignment.
auto CPU::serviceDMA() -> void {
  if(transferActive) {
    if(hdmaRequested) {
      hdmaRequested = false;
      if(anyChannel(&Channel::hdmaEnabled)) {
        if(!anyChannel(&Channel::dmaEnabled)) alignTransfer();
        if(hdmaLineRequest) hdmaRun();
        else hdmaSetup();
        if(!anyChannel(&Channel::dmaEnabled)) {
          realignTransfer();
          transferActive = false;
        }
      } else if(!anyChannel(&Channel::dmaEnabled)) {
        // Disabled since it fell due: nothing runs and nothing holds the bus.
        transferActive = false;
      }
    }
    if(dmaRequested) {
      dmaRequested = false;
      // The waits for the 8-clock boundary and back to the CPU's cycle
      // leave the A-bus as idle as the DMA's own start. HDMA keeps its
      // tables' addresses there.
      if(anyChannel(&Channel::dmaEnabled)) {
        busAddress = IdleBus;
        alignTransfer();
        dmaRun();
        busAddress = IdleBus;
        realignTransfer();
      }
      transferActive = false;
    }
  }
  if(!transferActive && (dmaRequested || hdmaRequested)) transferActive = true;
}

}
