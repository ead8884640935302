#include <superfamicom/dsp/dsp.hpp>
#include <superfamicom/system/configuration.hpp>

#include <emulator/audio.hpp>

#include <cstring>

namespace SuperFamicom {

DSP dsp;

DSP::DSP() {
  memset(apuRAM, 0, sizeof apuRAM);
  memset(sampleBuffer, 0, sizeof sampleBuffer);
  memset(echoShadow, 0, sizeof echoShadow);
  core.sampleMemory = apuRAM;
  core.echoMemory = apuRAM;
}

// The APU RAM survives both power-on and reset: the SMP's boot program and
// the game's sound program fill it.
auto DSP::power(bool reset) -> void {
  clock = 0;
  stream = Emulator::audio.createStream(2, apuFrequency() / 768.0);

  if(reset) {
    core.muteAndRestart();
  } else {
    // The echo shadow is chosen at power-on and kept until the next one.
    if(configuration.hacks.dsp.echoShadow) {
      memset(echoShadow, 0, sizeof echoShadow);
      core.init(apuRAM, echoShadow);
    } else {
      core.init(apuRAM, apuRAM);
    }
  }
  core.setOutput(sampleBuffer, SampleSlots);

  // This game expects every register to come up as 0xff.
  if(configuration.hacks.hotfixes && links.gameTitle && *links.gameTitle == "MAGICAL DROP") {
    for(uint32_t address = 0; address < 0x80; address++) core.write(uint8_t(address), 0xff);
  }
}

auto DSP::main() -> void {
  if(configuration.hacks.dsp.fast) {
    core.run(32);
    clock += 64;
  } else {
    core.run(1);
    clock += 2;
  }
  if(core.out != core.outBegin) emitSamples();
}

// The steps that main would take one by one, up to a whole sample at a
// time: the engine comes out the same, sample for sample.
auto DSP::catchUp() -> void {
  if(configuration.hacks.dsp.fast) {
    while(clock < 0) main();
    return;
  }
  while(clock < 0) {
    int64_t steps = (1 - clock) / 2;
    if(steps > 32) steps = 32;
    core.run(int32_t(steps));
    clock += 2 * steps;
    if(core.out != core.outBegin) emitSamples();
  }
}

auto DSP::emitSamples() -> void {
  // At most one sample pair arises per engine run of up to 32 steps, so the
  // output never leaves sampleBuffer for the spare area (outEnd would have
  // moved with it).
  bool inBuffer = core.outBegin == sampleBuffer && core.outEnd == sampleBuffer + SampleSlots;
  bool silent = links.runAhead && *links.runAhead;
  if(inBuffer && !silent && stream) {
    for(const int16_t* sample = sampleBuffer; sample != core.out; sample += 2) {
      double frame[2] = {sample[0] / 32768.0, sample[1] / 32768.0};
      stream->write(frame);
    }
  }
  core.setOutput(sampleBuffer, SampleSlots);
}

}
