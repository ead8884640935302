#include <superfamicom/dsp/core.hpp>

namespace SuperFamicom {

// The echo unit reads one 4-byte frame (left, right; signed 16-bit) of the
// delay buffer per sample, runs both channels through an 8-tap FIR filter,
// mixes the result into the output and writes the echo-enabled voices plus
// the filtered feedback back into the same frame 7 steps later.

// Entry distance places after the newest: 0 and 8 are the newest, 1 the oldest.
auto DSPCore::echoHistory(uint32_t distance, uint32_t channel) const -> int32_t {
  return firHistory[(firHistoryIndex & 7) + distance][channel];
}

auto DSPCore::echoTap(uint32_t distance, uint32_t channel, uint32_t tap) const -> int32_t {
  return (echoHistory(distance, channel) * int8_t(registers[Register::FIR + tap * 0x10])) >> 6;
}

auto DSPCore::echoRead(uint32_t channel) -> void {
  uint32_t address = echoPointer + channel * 2;
  int32_t sample = int16_t(uint16_t(echoMemory[address & 0xffff] | echoMemory[(address + 1) & 0xffff] << 8));
  uint32_t newest = firHistoryIndex & 7;
  firHistory[newest][channel] = firHistory[newest + 8][channel] = sample >> 1;
}

auto DSPCore::echoWrite(uint32_t channel) -> void {
  if(!(echoFlagsLatch & Flag::EchoWritesOff)) {
    uint32_t address = echoPointer + channel * 2;
    echoMemory[address & 0xffff] = uint8_t(echoOut[channel]);
    echoMemory[(address + 1) & 0xffff] = uint8_t(echoOut[channel] >> 8);
  }
  echoOut[channel] = 0;
}

auto DSPCore::echoStep22() -> void {
  firHistoryIndex = (firHistoryIndex + 1) & 7;
  echoPointer = (echoPageLatch * 256 + echoOffset) & 0xffff;
  echoRead(0);
  for(uint32_t c = 0; c < 2; c++) echoIn[c] = echoTap(1, c, 0);
}

auto DSPCore::echoStep23() -> void {
  for(uint32_t c = 0; c < 2; c++) echoIn[c] += echoTap(2, c, 1) + echoTap(3, c, 2);
  echoRead(1);
}

auto DSPCore::echoStep24() -> void {
  for(uint32_t c = 0; c < 2; c++) echoIn[c] += echoTap(4, c, 3) + echoTap(5, c, 4) + echoTap(6, c, 5);
}

// Taps 0-6 add up in 32 bits and wrap to 16 as a whole; only the sum with
// tap 7 (the newest sample) is limited.
auto DSPCore::echoStep25() -> void {
  for(uint32_t c = 0; c < 2; c++) {
    int32_t sum = trunc16(echoIn[c] + echoTap(7, c, 6));
    sum += trunc16(echoTap(8, c, 7));
    echoIn[c] = clamp16(sum) & ~1;
  }
}

// The finished left sample, and the feedback into the echo input.
auto DSPCore::echoStep26() -> void {
  mainOut[0] = clamp16(trunc16((mainOut[0] * int8_t(registers[Register::MVOLL])) >> 7)
                     + trunc16((echoIn[0] * int8_t(registers[Register::EVOLL])) >> 7));
  for(uint32_t c = 0; c < 2; c++) {
    echoOut[c] = clamp16(echoOut[c] + trunc16((echoIn[c] * int8_t(registers[Register::EFB])) >> 7)) & ~1;
  }
}

auto DSPCore::echoStep29() -> void {
  echoPageLatch = registers[Register::ESA];
  // A new length takes effect only at the start of the buffer.
  if(!echoOffset) echoLength = (registers[Register::EDL] & 0x0f) * 2048;
  echoOffset += 4;
  if(echoOffset >= echoLength) echoOffset = 0;
  echoWrite(0);
  echoFlagsLatch = registers[Register::FLG];
}

auto DSPCore::echoStep30() -> void {
  echoWrite(1);
}

}
