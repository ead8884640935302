// Game load and power-on: the chip revision, the work-RAM fill by entropy,
// the title hotfix, the initial register values and the bus mappings.

#include <algorithm>
#include <cstring>

#include "console.hpp"

namespace tarquil::test {
namespace {

using Power = Console;

TEST_F(Power, LoadClampsTheRevision) {
  const struct {
    uint32_t configured;
    uint32_t version;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {0xffffffff, 2}};
  for(auto& c : cases) {
    configuration.system.cpu.version = c.configured;
    EXPECT_TRUE(cpu.load());
    EXPECT_EQ(cpu.version, c.version) << c.configured;
    cpu.power(false);
    EXPECT_EQ(cpu.readIO(0x4210, 0x00), c.version) << c.configured;
    EXPECT_EQ(cpu.refreshPosition, c.version == 1 ? 530u : 538u);
    EXPECT_EQ(cpu.hdmaSetupClock, c.version == 1 ? 20u : 12u);
  }
}

TEST_F(Power, RegistersAndChannelsStartFromTheirPowerValues) {
  // Dirty everything a program could change, then power again.
  cpu.write(0x004201, 0x00);
  for(uint32_t address = 0x4202; address <= 0x420d; address++) cpu.writeIO(address, 0x5a);
  for(uint32_t address = 0x4300; address < 0x4380; address++) cpu.writeDMA(address, 0x00);
  cpu.nmiFlag = cpu.timerFlag = cpu.autoReadBusy = true;
  cpu.coprocessors.append(&cpu);
  cpu.power(true);

  EXPECT_EQ(cpu.readIO(0x4213, 0), 0xff);  // RDIO
  for(uint32_t address = 0x4214; address <= 0x421f; address++) EXPECT_EQ(cpu.readIO(address, 0), 0) << std::hex << address;
  EXPECT_EQ(cpu.hTimerPosition, 0x800u);
  EXPECT_EQ(cpu.vTimerLine, 0x1ffu);
  EXPECT_EQ(cpu.readIO(0x4210, 0x00), 0x02);
  EXPECT_EQ(cpu.readIO(0x4211, 0x00), 0x00);
  EXPECT_EQ(cpu.readIO(0x4212, 0x00) & 1, 0);
  EXPECT_FALSE(cpu.fastRomSelected);
  EXPECT_TRUE(cpu.coprocessors.size() == 0);
  EXPECT_TRUE(cpu.resetDue && cpu.interruptDue);
  for(uint32_t n = 0; n < 8; n++) {
    uint32_t base = 0x4300 + (n << 4);
    const uint8_t expected[] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    for(uint32_t reg = 0; reg < 12; reg++) EXPECT_EQ(cpu.readDMA(base + reg, 0), expected[reg]) << n << "," << reg;
    EXPECT_FALSE(cpu.channels[n].dmaEnabled || cpu.channels[n].hdmaEnabled);
    EXPECT_FALSE(cpu.channels[n].hdmaTerminated || cpu.channels[n].doTransfer);
  }
  // The first WRIO write with bit 7 clear latches the counters.
  cpu.writeIO(0x4201, 0x00);
  EXPECT_EQ(peers.counterLatches, 2u);
}

TEST_F(Power, BeamAndThreadFollowTheRegion) {
  const struct {
    uint32_t region;
    double frequency;
    uint32_t lines;
    uint32_t hertz;
  } cases[] = {
    {0, SuperFamicom::System::NTSCFrequency, 262, 21'477'272},
    {1, SuperFamicom::System::PALFrequency, 312, 21'281'370},
  };
  for(auto& c : cases) {
    SuperFamicom::system.region = c.region;
    SuperFamicom::system.cpuFrequency = c.frequency;
    cpu.power(false);
    EXPECT_EQ(cpu.frameLines(), c.lines);
    EXPECT_EQ(cpu.beam.lastFrameLines, c.lines);
    EXPECT_EQ(cpu.lineClocks(), 1364u);
    EXPECT_EQ(cpu.vcounter() + cpu.hcounter(), 0u);
    EXPECT_EQ(cpu.frequency, c.hertz);
    EXPECT_EQ(cpu.clock, 0);
    EXPECT_NE(cpu.thread, nullptr);
  }
}

TEST_F(Power, PowerOnFillsWorkRamByEntropyAndResetKeepsIt) {
  peers.level = CPUPeers::None;
  for(auto& byte : cpu.wram) byte = 0x77;
  cpu.power(false);
  EXPECT_EQ(std::count(std::begin(cpu.wram), std::end(cpu.wram), 0), 131072);
  EXPECT_EQ(peers.draws, 0u);

  peers.level = CPUPeers::High;
  cpu.power(false);
  EXPECT_EQ(peers.draws, 131072u);
  uint64_t state = 1;
  bool same = true;
  for(auto byte : cpu.wram) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    same &= byte == uint8_t(state >> 16);
  }
  EXPECT_TRUE(same);

  uint8_t copy[sizeof cpu.wram];
  memcpy(copy, cpu.wram, sizeof copy);
  cpu.power(true);
  EXPECT_EQ(memcmp(copy, cpu.wram, sizeof copy), 0);
  EXPECT_EQ(peers.draws, 131072u);
}

// Low entropy: a striped pattern from six draws, then per byte two tests for
// a rare flipped bit, each followed by a bit-index draw only when it hits.
TEST_F(Power, LowEntropyFillIsAStripedPatternWithRareFlips) {
  struct Case {
    const char* name;
    std::vector<uint64_t> script;
    std::vector<std::pair<uint32_t, uint8_t>> bytes;  // address, value
    uint64_t draws;
  };
  const Case cases[] = {
    {"low bit 0, high bit 8",
     {0, 0, 0x12, 0x34, 1, 1,
      1, 1,          // byte 0: no flips
      0, 3, 1,       // byte 1: bit 3 flipped by the first test
      1, 0x800, 5},  // byte 2: bit 5 flipped by the second test
     {{0, 0x34}, {1, 0x12 ^ 0x08}, {2, 0x34 ^ 0x20}, {3, 0x12}, {0xff, 0x12}, {0x100, 0xcb}, {0x101, 0xed},
      {0x200, 0x34}, {0x1ffff, 0xed}},
     6 + 2 * 131072 + 2},
    {"zeroed low value, complemented high value",
     {1, 2, 0x55, 0x66, 4, 2},
     {{0, 0xff}, {1, 0xff}, {2, 0x00}, {3, 0x00}, {4, 0xff}, {0x800, 0x00}, {0x802, 0xff}},
     6 + 2 * 131072},
    {"highest stripe",
     {3, 3, 0x0f, 0xf0, 1, 1},
     {{0, 0xf0}, {8, 0x0f}, {0x4000, 0x0f}, {0x4008, 0xf0}, {0x3fff, 0x0f}},
     6 + 2 * 131072},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(c.name);
    peers.level = CPUPeers::Low;
    peers.script = c.script;
    peers.draws = 0;
    cpu.power(false);
    for(auto& [address, value] : c.bytes) EXPECT_EQ(cpu.wram[address], value) << std::hex << address;
    EXPECT_EQ(peers.draws, c.draws);
  }
}

TEST_F(Power, DirtRacerHotfixFillsWorkRamWithOnes) {
  const struct {
    const char* title;
    bool hotfixes;
    bool applies;
  } cases[] = {
    {"DIRT RACER", true, true},
    {"DIRT RACER ", true, false},
    {"Dirt Racer", true, false},
    {"DIRT RACER", false, false},
    {"", true, false},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(c.title);
    peers.gameTitle = c.title;
    configuration.hacks.hotfixes = c.hotfixes;
    for(auto level : {CPUPeers::None, CPUPeers::High}) {
      peers.level = level;
      cpu.power(false);
      bool ones = std::count(std::begin(cpu.wram), std::end(cpu.wram), 0xff) == 131072;
      EXPECT_EQ(ones, c.applies);
    }
    cpu.wram[5] = 0x00;
    cpu.power(true);
    EXPECT_EQ(cpu.wram[5], c.applies ? 0xff : 0x00);
  }
}

// Every reset maps the same five ranges again; the slots they held are
// given back, so the bus map never runs out.
TEST_F(Power, RepeatedResetsDoNotExhaustTheBusMap) {
  for(int n = 0; n < 600; n++) cpu.power(n % 2 == 0);
  cpu.wram[0x123] = 0x45;
  EXPECT_EQ(cpu.read(0x000123), 0x45);
  EXPECT_EQ(cpu.read(0x7e0123), 0x45);
  uint32_t slot = bus.map([](uint32_t, uint8_t) -> uint8_t { return 0; }, [](uint32_t, uint8_t) {}, "40:0000", 0, 0, 0);
  EXPECT_NE(slot, 0u);
  EXPECT_LT(slot, 16u);
}

// Power while the thread is suspended in a frame starts it over.
TEST_F(Power, PowerRestartsTheThreadWithAReset) {
  vector(0xfffc, 0x8000);
  put(0x8000, {0x80, 0xfe});
  runFrame();
  cpu.power(true);
  watchAddress = 0xfffc;
  runFrame();
  EXPECT_EQ(watchClock, 132u + 8 + 6 + 3 * 8 + 4);
}

}
}
