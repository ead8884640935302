// The console's DSP object: power-on and reset, the register window's rules,
// the echo shadow, the title hotfix, and main's hand-over into the mixer.

#include <gtest/gtest.h>

#include <emulator/audio.hpp>
#include <headless/host.hpp>
#include <superfamicom/dsp/dsp.hpp>

#include "engine.hpp"

namespace dsptest {
namespace {

using SuperFamicom::dsp;

// The mixer at the DSP's own rate, so that each sample comes out as one
// frame; the global objects are put back after every test.
class DSPObject : public testing::Test {
protected:
  void SetUp() override {
    savedConfiguration = SuperFamicom::configuration;
    Emulator::audio.reset(nullptr);
    Emulator::audio.setFrequency(32040.0);
    dsp.links = {};
  }
  void TearDown() override {
    Emulator::audio.reset(nullptr);
    Emulator::audio.setFrequency(48000.0);
    SuperFamicom::configuration = savedConfiguration;
    dsp.links = {};
  }

  auto powerOn() -> void {
    Emulator::audio.reset(nullptr);  // the system's power does this first
    dsp.power(false);
  }
  auto writer() { return [](uint8_t address, uint8_t data) { dsp.write(address, data); }; }
  auto mainSamples(uint32_t count) -> void {
    for(uint32_t n = 0; n < count; n++) dsp.main();
  }

  // Stereo frames the mixer handed over since the last clear, and channel
  // c of frame n.
  auto frames() const -> size_t { return host.samples().size() / 2; }
  auto frame(size_t n, uint32_t c) const -> double { return host.samples().at(2 * n + c); }

  Headless::Host host;
  SuperFamicom::Configuration savedConfiguration;
};

TEST_F(DSPObject, StateSizeIs82568Bytes) {
  molv::serializer sizer;
  dsp.serialize(sizer);
  EXPECT_EQ(sizer.size(), 82568u);
  EXPECT_EQ(SuperFamicom::DSP::StateSize, 82568u);
}

TEST_F(DSPObject, PowerOnClearsTheRegistersButKeepsTheAPURAM) {
  dsp.apuRAM[0x1234] = 0x56;
  dsp.write(0x00, 0x7f);
  dsp.clock = -99;
  powerOn();
  for(uint32_t address = 0; address < 0x80; address++) {
    EXPECT_EQ(dsp.read(uint8_t(address)), address == 0x6c ? 0xe0 : 0x00) << "register " << address;
  }
  EXPECT_EQ(dsp.apuRAM[0x1234], 0x56);
  EXPECT_EQ(dsp.clock, 0);
  ASSERT_TRUE(bool(dsp.stream));
  EXPECT_DOUBLE_EQ(dsp.stream->frequency(), 32040.0);
  EXPECT_TRUE(dsp.mute());
}

TEST_F(DSPObject, ResetKeepsRegistersAndVoicesButMutesAndRestartsTheCycle) {
  powerOn();
  busyScene(dsp.apuRAM, writer());
  mainSamples(500);
  dsp.core.run(5);
  uint8_t registers[128];
  memcpy(registers, dsp.core.registers, 128);
  auto voice = dsp.core.voices[3];

  dsp.power(true);
  registers[0x6c] = 0xe0;
  EXPECT_EQ(memcmp(registers, dsp.core.registers, 128), 0);
  auto& kept = dsp.core.voices[3];
  EXPECT_EQ(memcmp(voice.samples, kept.samples, sizeof voice.samples), 0);
  EXPECT_EQ(voice.blockAddress, kept.blockAddress);
  EXPECT_EQ(voice.interpolationPosition, kept.interpolationPosition);
  EXPECT_EQ(voice.envelope, kept.envelope);
  EXPECT_EQ(voice.envelopeMode, kept.envelopeMode);
  EXPECT_NE(voice.envelope, 0u);
  EXPECT_EQ(dsp.core.step, 0u);
  EXPECT_EQ(dsp.core.noise, 0x4000u);
  EXPECT_EQ(dsp.core.alternateSample, 1u);
  EXPECT_EQ(dsp.apuRAM[0x1000], 0xb0);
}

TEST_F(DSPObject, RegisterWritesAndTheirSideLatches) {
  struct { uint8_t address, data, readBack; uint8_t DSPCore::*pending; uint8_t pendingValue; } cases[] = {
    {0x7c, 0xff, 0x00, &DSPCore::endxPending, 0x00},  // ENDX: any write clears it
    {0x7c, 0x00, 0x00, &DSPCore::endxPending, 0x00},
    {0x38, 0x55, 0x55, &DSPCore::envxPending, 0x55},  // V3ENVX
    {0x79, 0x66, 0x66, &DSPCore::outxPending, 0x66},  // V7OUTX
    {0x0c, 0x12, 0x12, nullptr, 0},                   // MVOLL: plain
  };
  powerOn();
  for(auto& c : cases) {
    dsp.core.endxPending = 0x99;
    dsp.core.registers[0x7c] = 0x99;
    dsp.write(c.address, c.data);
    EXPECT_EQ(dsp.read(c.address), c.readBack) << "register " << int(c.address);
    if(c.pending) {
      EXPECT_EQ(dsp.core.*c.pending, c.pendingValue) << "register " << int(c.address);
    }
  }
  dsp.write(0x4c, 0xa5);
  EXPECT_EQ(dsp.core.keyOnRequest, 0xa5u);
  EXPECT_EQ(dsp.read(0x4c), 0xa5);
  EXPECT_EQ(dsp.read(0xcc), 0xa5) << "addresses wrap at 0x80";
}

// The pending ENVX value is shared: written between voice 1's step 7 and
// step 9, a write to V3ENVX lands in V1ENVX.
TEST_F(DSPObject, APendingENVXGoesToTheNextVoiceStep9) {
  powerOn();
  dsp.core.setOutput(nullptr, 0);
  dsp.core.run(6);  // through voice 1's step 7 (cycle step 5)
  dsp.write(0x38, 0x55);
  dsp.core.run(2);  // cycle step 7: voice 1's step 9
  EXPECT_EQ(dsp.read(0x18), 0x55);
  dsp.core.run(3);  // cycle step 8 replaces the value (voice 2's step 7) before voice 2's step 9
  EXPECT_EQ(dsp.read(0x28), 0x00);
}

TEST_F(DSPObject, TheEchoShadowChosenAtPowerOnKeepsEchoOutOfTheAPURAM) {
  SuperFamicom::configuration.hacks.dsp.echoShadow = true;
  dsp.echoShadow[0x8000] = 0x77;
  powerOn();
  EXPECT_EQ(dsp.echoShadow[0x8000], 0x00) << "zeroed at power-on";
  EXPECT_EQ(dsp.core.echoMemory, dsp.echoShadow);
  EXPECT_EQ(dsp.core.sampleMemory, dsp.apuRAM);

  memset(dsp.apuRAM + 0x8000, 0x3c, 0x4000);
  busyScene(dsp.apuRAM, writer());
  mainSamples(3000);
  for(uint32_t a = 0x8000; a < 0xc000; a++) ASSERT_EQ(dsp.apuRAM[a], 0x3c) << "address " << a;
  uint32_t written = 0;
  for(uint32_t a = 0x8000; a < 0x9000; a++) written += dsp.echoShadow[a] != 0;
  EXPECT_GT(written, 0u);

  // FLG with bit 5 clears the shadow and sets FLG alone.
  dsp.core.envxPending = 0x11;
  dsp.write(0x6c, 0x20);
  EXPECT_EQ(dsp.read(0x6c), 0x20);
  EXPECT_EQ(dsp.core.envxPending, 0x11);
  for(uint32_t a = 0; a < 65536; a++) ASSERT_EQ(dsp.echoShadow[a], 0) << "address " << a;
}

TEST_F(DSPObject, TheEchoShadowSwitchedOnLaterChangesNothingUntilPowerOn) {
  powerOn();
  SuperFamicom::configuration.hacks.dsp.echoShadow = true;
  dsp.echoShadow[5] = 9;
  memset(dsp.apuRAM + 0x8000, 0x3c, 0x4000);
  busyScene(dsp.apuRAM, writer());
  mainSamples(3000);
  uint32_t changed = 0;
  for(uint32_t a = 0x8000; a < 0x9000; a++) changed += dsp.apuRAM[a] != 0x3c;
  EXPECT_GT(changed, 0u) << "the echo still goes to the APU RAM";
  dsp.write(0x6c, 0x20);
  EXPECT_EQ(dsp.echoShadow[5], 0);
}

TEST_F(DSPObject, TheTitleHotfixStartsWithEveryRegisterSet) {
  struct { const char* title; bool hotfixes; bool applied; } cases[] = {
    {"MAGICAL DROP", true, true},
    {"MAGICAL DROP", false, false},
    {"MAGICAL DROP 2", true, false},
    {"magical drop", true, false},
  };
  for(auto& c : cases) {
    molv::string title = c.title;
    SuperFamicom::configuration.hacks.hotfixes = c.hotfixes;
    dsp.links.gameTitle = &title;
    powerOn();
    if(c.applied) {
      for(uint32_t address = 0; address < 0x80; address++) {
        EXPECT_EQ(dsp.read(uint8_t(address)), address == 0x7c ? 0x00 : 0xff) << c.title << ", register " << address;
      }
      EXPECT_EQ(dsp.core.keyOnRequest, 0xffu);
      EXPECT_EQ(dsp.core.envxPending, 0xff);
      EXPECT_EQ(dsp.core.outxPending, 0xff);
      EXPECT_EQ(dsp.core.endxPending, 0x00);
    } else {
      EXPECT_EQ(dsp.read(0x00), 0x00) << c.title;
      EXPECT_EQ(dsp.read(0x6c), 0xe0) << c.title;
    }
    dsp.links.gameTitle = nullptr;
  }
}

// Each engine sample becomes one frame of the mixer at the same rate (the
// resampler first puts out two frames of its empty history).
TEST_F(DSPObject, MainHandsEachSampleToTheStream) {
  struct { bool fast; uint32_t callsPerSample; int64_t clockPerCall; } modes[] = {{true, 1, 64}, {false, 32, 2}};
  for(auto& mode : modes) {
    SuperFamicom::configuration.hacks.dsp.fast = mode.fast;
    host.clearSamples();
    powerOn();
    busyScene(dsp.apuRAM, writer());
    Engine reference;
    memcpy(reference.ram.get(), dsp.apuRAM, 65536);
    reference.core->reset();
    busyScene(reference.ram.get(), reference.writer());

    const uint32_t count = 600;
    mainSamples(count * mode.callsPerSample);
    EXPECT_EQ(dsp.clock, int64_t(count * mode.callsPerSample) * mode.clockPerCall);
    EXPECT_EQ(dsp.core.out, dsp.sampleBuffer) << "the output area is reset after every call";
    ASSERT_EQ(frames(), count + 1);
    uint32_t loud = 0;
    for(uint32_t n = 0; n + 1 < count; n++) {
      auto [left, right] = reference.sample();
      loud += left != 0;
      ASSERT_NEAR(frame(n + 2, 0), left / 32768.0, 1e-9) << "sample " << n;
      ASSERT_NEAR(frame(n + 2, 1), right / 32768.0, 1e-9) << "sample " << n;
    }
    EXPECT_GT(loud, count / 2);
  }
}

// The SMP's catch-up runs several steps per engine call; from any deficit,
// odd or beyond a whole sample, it must leave the engine, the clock and the
// stream as main called step by step does, with and without the fast hack.
TEST_F(DSPObject, CatchUpMatchesMainStepByStep) {
  const int64_t deficits[] = {1, 2, 3, 5, 20, 63, 64, 65, 127, 1000, 20001};
  auto run = [&](bool batched, std::vector<double>& sound, std::vector<uint8_t>& state) {
    int64_t perCall = SuperFamicom::configuration.hacks.dsp.fast ? 64 : 2;
    host.clearSamples();
    memset(dsp.apuRAM, 0, sizeof dsp.apuRAM);  // the echo wrote into the last run's
    powerOn();
    busyScene(dsp.apuRAM, writer());
    for(int64_t deficit : deficits) {
      dsp.clock -= deficit;
      if(batched) dsp.catchUp();
      else while(dsp.clock < 0) dsp.main();
      EXPECT_GE(dsp.clock, 0);
      EXPECT_LT(dsp.clock, perCall);
    }
    sound = host.samples();
    molv::serializer s(SuperFamicom::DSP::StateSize);
    dsp.serialize(s);
    state.assign(s.data(), s.data() + s.size());
  };
  for(bool fast : {false, true}) {
    SuperFamicom::configuration.hacks.dsp.fast = fast;
    std::vector<double> stepSound, batchSound;
    std::vector<uint8_t> stepState, batchState;
    run(false, stepSound, stepState);
    run(true, batchSound, batchState);
    EXPECT_GT(stepSound.size(), 600u) << "fast " << fast;
    EXPECT_EQ(batchSound, stepSound) << "fast " << fast;
    EXPECT_EQ(batchState, stepState) << "fast " << fast;
  }
}

TEST_F(DSPObject, RunAheadRunsTheEngineButDropsItsSamples) {
  bool runAhead = true;
  dsp.links.runAhead = &runAhead;
  powerOn();
  busyScene(dsp.apuRAM, writer());
  mainSamples(100);
  EXPECT_EQ(frames(), 0u);
  EXPECT_EQ(dsp.core.out, dsp.sampleBuffer);
  EXPECT_NE(dsp.core.voices[0].envelope, 0u);
  runAhead = false;
  mainSamples(10);
  EXPECT_EQ(frames(), 11u);
}

}
}
