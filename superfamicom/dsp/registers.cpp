#include <superfamicom/dsp/dsp.hpp>
#include <superfamicom/system/configuration.hpp>

#include <cstring>

namespace SuperFamicom {

// Besides the register itself: ENVX and OUTX writes become the values on
// their way into those registers, a KON write is kept until it is latched,
// and any ENDX write clears ENDX.
auto DSPCore::write(uint8_t address, uint8_t data) -> void {
  address &= 0x7f;
  registers[address] = data;
  switch(address & 0x0f) {
  case Register::Voice::ENVX: envxPending = data; break;
  case Register::Voice::OUTX: outxPending = data; break;
  case 0x0c:
    if(address == Register::KON) keyOnRequest = data;
    if(address == Register::ENDX) {
      endxPending = 0;
      registers[Register::ENDX] = 0;
    }
    break;
  }
}

auto DSP::read(uint8_t address) const -> uint8_t {
  return core.registers[address & 0x7f];
}

auto DSP::write(uint8_t address, uint8_t data) -> void {
  address &= 0x7f;
  // With the echo shadow, FLG's echo-write bit clears the shadow and the
  // write goes no further.
  if(configuration.hacks.dsp.echoShadow && address == DSPCore::Register::FLG) {
    if(data & DSPCore::Flag::EchoWritesOff) memset(echoShadow, 0, sizeof echoShadow);
    core.registers[DSPCore::Register::FLG] = data;
    return;
  }
  core.write(address, data);
}

}
