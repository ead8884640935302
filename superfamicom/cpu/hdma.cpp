// HDMA: the frame's setup, the per-line run and the table reloads.

#include <superfamicom/cpu/step.hpp>
#include <superfamicom/cpu/transfer.hpp>

namespace SuperFamicom {

using namespace dmaRules;

// Has to come before hdmaSetup: hdmaReload on one channel looks at hdmaTerminated of the channels
// after it, which setup has not reached yet, so flags left over from earlier would change how many
// address bytes it fetches.
auto CPU::resetHdmaFlags() -> void {
  for(auto& channel : channels) {
    channel.hdmaTerminated = 0;
    channel.doTransfer = 0;
  }
}

// One table byte, timed like the A side of a transfer.
auto CPU::tableRead(uint32_t address) -> uint8_t {
  busAddress = address;
  dmaClocks += 4;
  step<4, true>();
  uint8_t byte = validA(address) ? bus.read(address, busData) : 0;
  dmaClocks += 4;
  busData = byte;
  step<4, true>();
  return byte;
}

auto CPU::hdmaReload(uint32_t n) -> void {
  auto& channel = channels[n];
  // The byte is fetched and its 8 clocks are spent even when lines remain in the count and it is
  // dropped. hdmaSetup zeroes lineCounter to get past the check below.
  uint8_t byte = tableRead(channel.abusBank << 16 | channel.tableAddress);
  if(channel.lineCounter & 0x7f) return;

  channel.lineCounter = byte;
  channel.tableAddress++;
  channel.hdmaTerminated = byte == 0;
  channel.doTransfer = byte != 0;
  if(!channel.indirect) return;

  // The first byte waits in the high half until the second pushes it down: 0x34 then 0x12 gives
  // 0x3400, then 0x1234.
  channel.transferSize = uint16_t(tableRead(channel.abusBank << 16 | channel.tableAddress) << 8);
  channel.tableAddress++;
  // The last active channel ending its table fetches only one address byte.
  if(channel.hdmaTerminated) {
    bool later = false;
    for(uint32_t m = n + 1; m < 8; m++) later |= channels[m].hdmaEnabled && !channels[m].hdmaTerminated;
    if(!later) return;
  }
  uint8_t high = tableRead(channel.abusBank << 16 | channel.tableAddress);
  channel.tableAddress++;
  channel.transferSize = uint16_t(high << 8 | channel.transferSize >> 8);
}

auto CPU::hdmaSetup() -> void {
  dmaClocks += 8;
  step<8, false>();
  for(uint32_t n = 0; n < 8; n++) {
    auto& channel = channels[n];
    // Set for disabled channels too, so one enabled later in the frame transfers on its first run
    // unless it is terminated.
    channel.doTransfer = 1;
    if(!channel.hdmaEnabled) continue;
    channel.dmaEnabled = 0;
    channel.tableAddress = channel.abusAddress;
    channel.lineCounter = 0;
    hdmaReload(n);
  }
  samplingBlocked = true;
}

auto CPU::hdmaRun() -> void {
  dmaClocks += 8;
  step<8, false>();

  for(auto& channel : channels) {
    if(!channel.hdmaEnabled || channel.hdmaTerminated) continue;
    channel.dmaEnabled = 0;
    if(!channel.doTransfer) continue;
    for(uint32_t position = 0; position < unitLength[channel.transferMode]; position++) {
      uint32_t address;
      if(channel.indirect) address = channel.indirectBank << 16 | channel.transferSize++;
      else address = channel.abusBank << 16 | channel.tableAddress++;
      transfer(channel, address, uint8_t(channel.bbusAddress + offsets[channel.transferMode][position]));
    }
  }

  // Counters and tables move on only after the transfers of all channels.
  for(uint32_t n = 0; n < 8; n++) {
    auto& channel = channels[n];
    if(!channel.hdmaEnabled || channel.hdmaTerminated) continue;
    channel.lineCounter--;
    // Bit 7 repeats the transfer on each line: 0x83 counts down to 0x82 and transfers again, 0x03
    // to 0x02 and pauses until hdmaReload loads the next entry.
    channel.doTransfer = channel.lineCounter >> 7;
    hdmaReload(n);
  }

  samplingBlocked = true;
}

}
