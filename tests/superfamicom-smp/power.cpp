// Loading "ipl.rom" through the platform, and what power-up and reset set.

#include <optional>
#include <vector>

#include <headless/host.hpp>

#include "sound-cpu.hpp"

namespace smptest {
namespace {

// The host serves "ipl.rom" from the system folder when it has one.
class Load : public SoundCPU {
protected:
  void SetUp() override {
    SoundCPU::SetUp();
    for(auto& byte : smp.bootROM) byte = 0xee;
  }
  auto serve(const std::optional<std::vector<uint8_t>>& ipl) -> void {
    host.files.erase({Emulator::Medium::System, "ipl.rom"});
    if(ipl) host.files[{Emulator::Medium::System, "ipl.rom"}] = *ipl;
  }
  // The last request was for the system's "ipl.rom", to read, as required.
  auto asked() const -> bool {
    if(host.requests().empty()) return false;
    auto& last = host.requests().back();
    return last.id == Emulator::Medium::System && last.name == "ipl.rom" && last.mode == molv::vfs::file::mode::read &&
           last.required;
  }
  Headless::Host host;
};

auto counting(uint32_t length) -> std::vector<uint8_t> {
  std::vector<uint8_t> bytes(length);
  for(uint32_t n = 0; n < length; n++) bytes[n] = uint8_t(n + 1);
  return bytes;
}

TEST_F(Load, ReadsTheFirst64BytesOfIplRom) {
  for(uint32_t length : {64u, 65u, 4096u}) {
    serve(counting(length));
    ASSERT_TRUE(smp.load()) << length << " bytes";
    EXPECT_TRUE(asked());
    for(uint32_t n = 0; n < 64; n++) ASSERT_EQ(smp.bootROM[n], n + 1) << length << " bytes, byte " << n;
  }
}

// No file, or one too short to fill the ROM, fails the load and keeps the
// ROM as it was.
TEST_F(Load, MissingOrShortFileFails) {
  for(auto ipl : {std::optional<std::vector<uint8_t>>{}, std::optional{counting(0)}, std::optional{counting(63)}}) {
    serve(ipl);
    EXPECT_FALSE(smp.load()) << (ipl ? ipl->size() : -1) << " bytes";
    for(uint32_t n = 0; n < 64; n++) ASSERT_EQ(smp.bootROM[n], 0xee);
  }
  EXPECT_EQ(host.requests().size(), 3u);
}

// With no host at all, the platform's defaults serve nothing.
TEST_F(Load, DefaultPlatformHasNoBootROM) {
  Emulator::Platform defaults;
  Emulator::platform = &defaults;
  EXPECT_FALSE(smp.load());
  Emulator::platform = &host;
}

using Power = SoundCPU;

TEST_F(Power, ThreadRunsAtATwelfthOfTheAPUClock) {
  for(auto [apu, smpRate] : {std::pair{24'606'720.0, 2'050'560u}, std::pair{24'576'000.0, 2'048'000u},
                              std::pair{24'606'731.0, 2'050'560u}}) {
    SuperFamicom::system.apuFrequency = apu;
    smp.clock = 12345;
    smp.power(false);
    EXPECT_EQ(smp.frequency, smpRate) << apu;
    EXPECT_EQ(smp.clock, 0);
  }
}

// A reset is a full power-up: every register back to its default, the boot
// ROM mapped again and the thread restarted at its vector. The ROM's bytes
// and the APU RAM stay.
TEST_F(Power, ResetRestoresEverythingButTheROMAndRam) {
  for(auto& byte : smp.bootROM) byte = 0x00;  // nop ...
  smp.bootROM[62] = 0x40;
  smp.bootROM[63] = 0xff;
  smp.write(0x00f0, 0xf5);  // timers disable, RAM disable, both wait selects 3
  smp.write(0x00f1, 0x07);  // timers on, boot ROM off
  smp.write(0x00f2, 0x33);
  smp.write(0x00f4, 0x44);
  smp.write(0x00f8, 0x55);
  smp.write(0x00f9, 0x56);
  smp.write(0x00fa, 0x66);
  smp.portWrite(1, 0x77);
  smp.reserved[0] = 1;
  smp.reserved[1] = 2;
  smp.timer2.divider = 3;
  smp.timer2.toggle = 1;
  smp.timer2.line = true;
  smp.r.a = 0x12;
  smp.r.p.p = true;
  smp.waiting = true;
  dsp.apuRAM[0x4000] = 0x99;

  smp.power(true);

  EXPECT_EQ(smp.r.pc, 0xff40);
  EXPECT_EQ(smp.r.a, 0x00);
  EXPECT_EQ(smp.r.s, 0xef);
  EXPECT_FALSE(smp.r.p.p);
  EXPECT_FALSE(smp.waiting);
  EXPECT_EQ(smp.timersDisable, 0);
  EXPECT_EQ(smp.ramWritable, 1);
  EXPECT_EQ(smp.ramDisable, 0);
  EXPECT_EQ(smp.timersEnable, 1);
  EXPECT_EQ(smp.ramWaitSelect, 0);
  EXPECT_EQ(smp.internalWaitSelect, 0);
  EXPECT_EQ(smp.bootROMEnable, 1);
  EXPECT_EQ(smp.dspAddress, 0);
  EXPECT_EQ(smp.outputPorts[0], 0);
  EXPECT_EQ(smp.inputPorts[1], 0);
  EXPECT_EQ(smp.aux[0], 0);
  EXPECT_EQ(smp.aux[1], 0);
  EXPECT_EQ(smp.reserved[0], 0u);
  EXPECT_EQ(smp.reserved[1], 0u);
  for(auto* timer : {&smp.timer0.target, &smp.timer1.target, &smp.timer2.target}) EXPECT_EQ(*timer, 0);
  EXPECT_FALSE(smp.timer0.enable);
  EXPECT_EQ(smp.timer2.divider, 0);
  EXPECT_EQ(smp.timer2.toggle, 0);
  EXPECT_FALSE(smp.timer2.line);
  EXPECT_EQ(smp.bootROM[62], 0x40);
  EXPECT_EQ(dsp.apuRAM[0x4000], 0x99);

  // The restarted thread runs the ROM from the vector: nops at $FF40 on.
  cpuThread.frequency = 1'000'000'000;
  resumeSMP();
  EXPECT_GT(smp.r.pc, 0xff40);
}

// Before the first power the object holds the documented defaults.
TEST(SoundCPUObject, StartsWithPowerOnDefaultsAndAnEmptyROM) {
  SMP fresh;
  for(uint8_t byte : fresh.bootROM) EXPECT_EQ(byte, 0);
  EXPECT_EQ(fresh.r.pc, 0);
  EXPECT_EQ(fresh.r.s, 0);
  EXPECT_EQ(fresh.frequency, 0u);
  EXPECT_EQ(fresh.clock, 0);
  EXPECT_EQ(fresh.thread, nullptr);
  EXPECT_EQ(fresh.ramWritable, 1);
  EXPECT_EQ(fresh.timersEnable, 1);
  EXPECT_EQ(fresh.bootROMEnable, 1);
  EXPECT_EQ(fresh.ramDisable, 0);
  EXPECT_EQ(fresh.timersDisable, 0);
}

}
}
