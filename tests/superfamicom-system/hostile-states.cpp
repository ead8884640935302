// States from outside that pass the header checks but carry values no
// console of this make-up could have written: each is refused with the
// machine left exactly as it was, or loaded with its clocks and counters
// brought back into range, and a genuine state still loads afterwards.

#include "console.hpp"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>

#include <superfamicom/cartridge/cartridge.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/dsp/dsp.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/smp/smp.hpp>
#include <superfamicom/system/random.hpp>
#include <superfamicom/system/serialization.hpp>

namespace system_test {
namespace {

namespace sfc = SuperFamicom;

auto copy(const molv::serializer& state) -> Bytes { return Bytes(state.data(), state.data() + state.size()); }
auto loader(const Bytes& bytes) -> molv::serializer { return {bytes.data(), uint32_t(bytes.size())}; }

auto measure(const std::function<void(molv::serializer&)>& fields) -> uint32_t {
  molv::serializer s;
  fields(s);
  return s.size();
}

// Where the fields of interest sit in a synchronized state of the running
// machine, found by measuring the sections that come before them.
struct Layout {
  uint32_t cpuFrequency = 0;
  uint32_t cpuVersion = 0;
  uint32_t smpFrequency = 0;
  uint32_t smpTimer2 = 0;  // its divider, the first of its fields
  uint32_t ppuFrequency = 0;
  uint32_t vramMask = 0;   // dot-based renderer only
  uint32_t ppu1Version = 0;
  uint32_t dspClock = 0;

  Layout() {
    uint32_t at = sfc::StateHeader::Size;
    at += measure([](auto& s) { sfc::random.serialize(s); });
    at += measure([](auto& s) { sfc::cartridge.serialize(s); });
    cpuFrequency = at + measure([](auto& s) { sfc::cpu.Processor::WDC65816::serialize(s); });
    uint32_t wram = sizeof sfc::cpu.wram;
    cpuVersion = cpuFrequency + 12 + measure([](auto& s) { sfc::cpu.PPUcounter::serialize(s); }) + wram;
    at += measure([](auto& s) { sfc::cpu.serialize(s); });
    smpFrequency = at + measure([](auto& s) { sfc::smp.Processor::SPC700::serialize(s); });
    at += measure([](auto& s) { sfc::smp.serialize(s); });
    smpTimer2 = at - 7;
    ppuFrequency = at + 1 + 1 + 4;
    vramMask = ppuFrequency + 12 + measure([](auto& s) { sfc::ppu.PPUcounter::serialize(s); });
    ppu1Version = vramMask + 2 + (uint32_t(sfc::ppu.vramMask) + 1) * 2;
    at += measure([](auto& s) { sfc::ppu.serialize(s); });
    dspClock = at + sizeof sfc::dsp.apuRAM + sizeof sfc::dsp.sampleBuffer;
  }
};

auto put(Bytes& state, uint32_t at, uint64_t value, uint32_t bytes) -> void {
  for(uint32_t n = 0; n < bytes; n++) state[at + n] = uint8_t(value >> n * 8);
}

struct Hostile {
  const char* name;
  void (*apply)(Bytes& state, const Layout& at);
  bool accepted;
  bool dotOnly = false;
};

auto operator<<(std::ostream& out, const Hostile& h) -> std::ostream& { return out << h.name; }

const Hostile hostileStates[] = {
  {"CPUFrequencyZero", [](Bytes& s, const Layout& at) { put(s, at.cpuFrequency, 0, 4); }, false},
  {"SMPFrequencyZero", [](Bytes& s, const Layout& at) { put(s, at.smpFrequency, 0, 4); }, false},
  {"SMPFrequencyHuge", [](Bytes& s, const Layout& at) { put(s, at.smpFrequency, 0xffff'ffff, 4); }, false},
  {"SMPFrequencyOffByOne", [](Bytes& s, const Layout& at) { s[at.smpFrequency] ^= 1; }, false},
  {"PPUFrequencyZero", [](Bytes& s, const Layout& at) { put(s, at.ppuFrequency, 0, 4); }, false},
  {"CPUVersionNoConsoleHas", [](Bytes& s, const Layout& at) { put(s, at.cpuVersion, 9, 4); }, false},
  // One changed byte: the top of the sound CPU's clock.
  {"SMPClockTopByte", [](Bytes& s, const Layout& at) { s[at.smpFrequency + 4 + 7] = 0x80; }, true},
  {"SMPClockFarAhead", [](Bytes& s, const Layout& at) { put(s, at.smpFrequency + 4, 0x7fff'ffff'ffff'ffffull, 8); }, true},
  {"PPUClockFarBehind", [](Bytes& s, const Layout& at) { put(s, at.ppuFrequency + 4, uint64_t(int64_t(-4'260'000'000)), 8); }, true},
  {"DSPClockFarBehind", [](Bytes& s, const Layout& at) { put(s, at.dspClock, uint64_t(INT64_MIN), 8); }, true},
  {"TimerDividerPastItsWrap", [](Bytes& s, const Layout& at) { s[at.smpTimer2] = 0xff; s[at.smpTimer2 + 1] = 0xfe; }, true},
  // A 128 KiB mask on a 64 KiB console.
  {"VRAMMaskOfAnotherConsole", [](Bytes& s, const Layout& at) { put(s, at.vramMask, 0xffff, 2); }, false, true},
  {"PPU1VersionNoConsoleHas", [](Bytes& s, const Layout& at) { s[at.ppu1Version] = 2; }, false, true},
};

struct HostileCase {
  bool fast;
  Hostile state;
};

auto operator<<(std::ostream& out, const HostileCase& c) -> std::ostream& {
  return out << (c.fast ? "fast " : "dot-based ") << c.state;
}

auto hostileCases() -> std::vector<HostileCase> {
  std::vector<HostileCase> cases;
  for(bool fast : {false, true}) {
    for(auto& state : hostileStates) {
      if(!(fast && state.dotOnly)) cases.push_back({fast, state});
    }
  }
  return cases;
}

struct HostileState : Console, testing::WithParamInterface<HostileCase> {
  // The frames that follow a load of the genuine state.
  auto afterGenuine() -> std::vector<Picture> {
    auto load = loader(genuine);
    EXPECT_TRUE(emulator.unserialize(load));
    return record(3);
  }

  Bytes genuine;
};

TEST_P(HostileState, IsRefusedOrTamedAndTheGenuineStateStillLoads) {
  auto& c = GetParam();
  SuperFamicom::configuration.hacks.ppu.fast = c.fast;
  boot();
  run(3);
  genuine = copy(emulator.serialize(true));
  auto expected = afterGenuine();
  ASSERT_EQ(expected.size(), 3u);

  Layout at;
  auto hostile = genuine;
  c.state.apply(hostile, at);
  ASSERT_NE(hostile, genuine);

  auto machine = copy(emulator.serialize(false));
  auto load = loader(hostile);
  EXPECT_EQ(emulator.unserialize(load), c.state.accepted);
  if(!c.state.accepted) {
    EXPECT_TRUE(copy(emulator.serialize(false)) == machine) << "the machine as it was, thread memory included";
  } else {
    // One frame of the longest kind, in each thread's units.
    constexpr int64_t frame = 313 * 1368;
    EXPECT_LE(std::abs(sfc::smp.clock), frame * sfc::smp.frequency);
    EXPECT_LE(std::abs(sfc::ppu.clock), frame);
    EXPECT_LE(std::abs(sfc::dsp.clock), frame);
    EXPECT_LT(sfc::smp.timer2.divider, 16);
    EXPECT_LE(sfc::smp.timer2.toggle, 1);
  }
  auto pictures = host.frames().size();
  run(2);
  EXPECT_EQ(host.frames().size(), pictures + 2) << "runs its frames";

  auto again = afterGenuine();
  ASSERT_EQ(again.size(), expected.size());
  for(uint32_t n = 0; n < expected.size(); n++) EXPECT_TRUE(again[n] == expected[n]) << "frame " << n;
}

INSTANTIATE_TEST_SUITE_P(System, HostileState, testing::ValuesIn(hostileCases()),
  [](const auto& info) { return std::string(info.param.fast ? "Fast" : "DotBased") + info.param.state.name; });

// Checked against the known layout: a genuine state holds the rates and the
// mask where the table above spoils them.
TEST_F(Console, HostileStateLayoutMatchesTheState) {
  SuperFamicom::configuration.hacks.ppu.fast = false;
  boot();
  run(2);
  auto state = copy(emulator.serialize(true));
  Layout at;
  auto read = [&](uint32_t offset, uint32_t bytes) {
    uint64_t value = 0;
    for(uint32_t n = 0; n < bytes; n++) value |= uint64_t(state[offset + n]) << n * 8;
    return value;
  };
  EXPECT_EQ(read(at.cpuFrequency, 4), sfc::cpu.frequency);
  EXPECT_EQ(read(at.cpuVersion, 4), sfc::cpu.version);
  EXPECT_EQ(read(at.smpFrequency, 4), sfc::smp.frequency);
  EXPECT_EQ(read(at.ppuFrequency, 4), sfc::ppu.frequency);
  EXPECT_EQ(read(at.vramMask, 2), sfc::ppu.vramMask);
  EXPECT_EQ(read(at.ppu1Version, 1), sfc::ppu.ppu1Version);
}

// The renderer option changed since the power-on: loading would power the
// other renderer and read the state into its layout.
TEST_F(Console, StateIsRefusedWhileTheRendererOptionDiffers) {
  for(bool fast : {false, true}) {
    SuperFamicom::configuration.hacks.ppu.fast = fast;
    boot();
    run(2);
    auto state = copy(emulator.serialize(true));
    SuperFamicom::configuration.hacks.ppu.fast = !fast;
    auto load = loader(state);
    EXPECT_FALSE(emulator.unserialize(load)) << fast;
    EXPECT_EQ(sfc::system.fastPPU, fast);
    SuperFamicom::configuration.hacks.ppu.fast = fast;
    auto again = loader(state);
    EXPECT_TRUE(emulator.unserialize(again)) << fast;
    emulator.unload();
  }
}

}
}
