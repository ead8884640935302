#include <superfamicom/dsp/core.hpp>

#include <cstring>

namespace SuperFamicom {

// Everything zero; the voices know their registers and the output goes to
// the spare area until a buffer is set. Memories come with init.
DSPCore::DSPCore() {
  memset(registers, 0, sizeof registers);
  clearState();
  sampleMemory = nullptr;
  echoMemory = nullptr;
  setOutput(nullptr, 0);
}

auto DSPCore::init(uint8_t* sampleMemory, uint8_t* echoMemory) -> void {
  this->sampleMemory = sampleMemory;
  this->echoMemory = echoMemory;
  setOutput(nullptr, 0);
  reset();
}

// Power-on: soft reset, mute and echo writes off until the program clears FLG.
auto DSPCore::reset() -> void {
  memset(registers, 0, sizeof registers);
  registers[Register::FLG] = 0xe0;
  clearState();
  restart();
}

auto DSPCore::restart() -> void {
  noise = 0x4000;
  counter = 0;
  firHistoryIndex = 0;
  alternateSample = 1;
  echoOffset = 0;
  step = 0;
}

auto DSPCore::muteAndRestart() -> void {
  registers[Register::FLG] = 0xe0;
  restart();
}

auto DSPCore::loadRegisters(const uint8_t source[128]) -> void {
  memcpy(registers, source, sizeof registers);
  clearState();
  keyOnRequest = registers[Register::KON];
  directoryLatch = registers[Register::DIR];
  echoPageLatch = registers[Register::ESA];
  restart();
}

auto DSPCore::setOutput(int16_t* buffer, uint32_t count) -> void {
  if(!buffer) {
    buffer = spareOutput;
    count = SpareSlots;
  }
  outBegin = out = buffer;
  outEnd = buffer + (count & ~1u);
}

// Every field from the echo history to the end of the voices.
auto DSPCore::clearState() -> void {
  memset(firHistory, 0, sizeof firHistory);
  firHistoryIndex = 0;
  alternateSample = keyOn = noise = counter = echoOffset = echoLength = step = keyOnRequest = 0;
  endxPending = envxPending = outxPending = 0;
  pitchModulationLatch = noiseLatch = echoEnableLatch = directoryLatch = keyOffLatch = 0;
  nextBlockAddress = adsr1Latch = blockHeader = blockByte = sourceNumber = echoPageLatch = echoFlagsLatch = 0;
  directoryAddress = pitch = looped = echoPointer = 0;
  voiceOutput = 0;
  mainOut[0] = mainOut[1] = echoOut[0] = echoOut[1] = echoIn[0] = echoIn[1] = 0;
  for(auto& v : voices) v = Voice{};
  wireVoices();
}

auto DSPCore::wireVoices() -> void {
  for(uint32_t n = 0; n < 8; n++) {
    voices[n].voiceRegisters = registers + 16 * n;
    voices[n].mask = 1u << n;
    voices[n].blockOffset = 1;
  }
}

}
