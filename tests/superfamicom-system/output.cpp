// What the host sees of a running console: run-ahead, frame skip, memory
// reads between frames and cheat codes.

#include "console.hpp"

#include <lomvar/lomvar.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/memory/memory.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/smp/smp.hpp>

namespace system_test {
namespace {

TEST_F(Console, RunAheadProducesNoPictureAndNoSound) {
  boot();
  run(2);
  auto pictures = host.frames().size();
  auto audio = host.soundFrames();
  emulator.setRunAhead(true);
  EXPECT_TRUE(emulator.runAhead());
  uint8_t count = wram(0x10);
  run(3);
  EXPECT_EQ(host.frames().size(), pictures);
  EXPECT_EQ(host.soundFrames(), audio);
  EXPECT_EQ(wram(0x10), uint8_t(count + 3)) << "the machine still ran";
  emulator.setRunAhead(false);
  run(1);
  EXPECT_EQ(host.frames().size(), pictures + 1);
  EXPECT_GT(host.soundFrames(), audio);
}

// Only the fast renderer skips frames: a count of k shows one in k + 1,
// starting with the second frame after the call (0-based: 1, 4, 7).
struct FrameSkip : Console, testing::WithParamInterface<bool> {};

TEST_P(FrameSkip, ShowsOneFrameInCountPlusOne) {
  bool fast = GetParam();
  SuperFamicom::configuration.hacks.ppu.fast = fast;
  boot();
  run(1);
  emulator.setFrameSkip(2);
  EXPECT_EQ(emulator.frameSkip(), 2u);
  std::vector<uint32_t> shown;
  for(uint32_t frame = 0; frame < 9; frame++) {
    auto before = host.frames().size();
    emulator.run();
    if(host.frames().size() > before) shown.push_back(frame);
  }
  if(fast) {
    EXPECT_EQ(shown, (std::vector<uint32_t>{1, 4, 7}));
  } else {
    EXPECT_EQ(shown.size(), 9u);
  }
}

INSTANTIATE_TEST_SUITE_P(System, FrameSkip, testing::Values(false, true),
  [](const auto& info) { return info.param ? "Fast" : "DotBased"; });

// Reads from the host go through the bus as the processor's would, but
// never run the emulation: the other threads stay where they are.
TEST_F(Console, HostReadsRunNothingAndSeeLatchedPorts) {
  boot();
  run(3);
  auto cpuClock = SuperFamicom::cpu.clockCounter;
  auto smpClock = SuperFamicom::smp.clock;
  auto ppuClock = SuperFamicom::ppu.clock;
  auto self = lomvar_active();

  // The sound CPU's ports as it last wrote them, even when it is behind.
  SuperFamicom::smp.clock = -1'000'000'000;
  SuperFamicom::ppu.clock = -100;
  EXPECT_EQ(emulator.read(0x002140), 0x03);
  EXPECT_EQ(emulator.read(0x802141), 0xbb);
  EXPECT_EQ(emulator.read(0x00213f) & 0x0f, 3u) << "picture register read (PPU2 version)";
  EXPECT_EQ(emulator.read(0x7e0030), 0x03);
  EXPECT_EQ(emulator.read(0x008000 + 1), 0x18) << "ROM";
  EXPECT_EQ(lomvar_active(), self);
  EXPECT_EQ(SuperFamicom::smp.clock, -1'000'000'000);
  EXPECT_EQ(SuperFamicom::ppu.clock, -100);
  EXPECT_EQ(SuperFamicom::cpu.clockCounter, cpuClock);
  SuperFamicom::smp.clock = smpClock;
  SuperFamicom::ppu.clock = ppuClock;
  run(1);
  EXPECT_EQ(self, lomvar_active());
}

TEST_F(Console, CheatsHoldEveryFrameReachRomAndGiveBytesBack) {
  boot();
  run(2);
  uint8_t unused = emulator.read(Game::Unused);
  ASSERT_EQ(unused, 0x5a);

  // $7E0010 is the game's frame counter: the code holds it after every frame.
  emulator.cheats({"7E0010=77"});
  for(int n = 0; n < 3; n++) {
    run(1);
    EXPECT_EQ(wram(0x10), 0x77);
  }

  // A second code joins; the first keeps the byte it saved at first.
  emulator.cheats({"7E0010=77", "00C000=A5+7E0040/00/1FF"});
  EXPECT_EQ(emulator.read(Game::Unused), 0xa5) << "ROM takes cheat writes";
  EXPECT_EQ(wram(0x40), 0xff) << "only the low data byte is written";

  // A code whose compare value does not match is kept but never written.
  emulator.cheats({"7E0010=77", "00C000=A5+7E0040/00/1FF", "7E0041?05?33"});
  run(1);
  EXPECT_EQ(wram(0x41), 0x00);

  // An empty list gives back every saved byte, the ROM's too.
  emulator.cheats({});
  EXPECT_EQ(emulator.read(Game::Unused), 0x5a);
  EXPECT_EQ(wram(0x40), 0x00);
  uint8_t count = wram(0x10);
  run(1);
  EXPECT_EQ(wram(0x10), uint8_t(count + 1)) << "the counter runs again";

  // ROM writes stay possible only while cheats are applied.
  EXPECT_FALSE(SuperFamicom::Memory::romWritable);
}

TEST_F(Console, CheatsDoNotCrossGames) {
  boot();
  run(1);
  emulator.cheats({"7E0050=99"});
  EXPECT_EQ(wram(0x50), 0x99);
  emulator.unload();
  EXPECT_EQ(SuperFamicom::cheat.size(), 0u);
  boot();
  run(2);
  EXPECT_EQ(wram(0x50), 0x00);
}

TEST_F(Console, IdentityForwardsToTheCartridge) {
  game.label = "Label Here";
  game.sha256 = "abcdef";
  boot();
  auto titles = emulator.titles();
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(std::string(titles[0].data()), "Label Here");
  EXPECT_EQ(std::string(emulator.title().data()), "Label Here");
  auto hashes = emulator.hashes();
  ASSERT_EQ(hashes.size(), 1u);
  EXPECT_EQ(std::string(hashes[0].data()), "abcdef");
  EXPECT_EQ(emulator.manifests().size(), 1u);
  EXPECT_FALSE(emulator.rtc());
  emulator.synchronize(0);
}

}
}
