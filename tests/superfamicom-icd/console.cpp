// A Super Game Boy cartridge on the whole console: a synthetic console
// program reads what a synthetic Game Boy game sends through the bridge.

#include <gtest/gtest.h>

#include <algorithm>

#include <headless/host.hpp>
#include <superfamicom/cartridge/cartridge.hpp>
#include <superfamicom/icd/icd.hpp>

#include "programs.hpp"

namespace {

using namespace icd_test;
using SuperFamicom::icd;

// Boots a console program and a Game Boy game together on a headless host and checks both ends:
// the work RAM the console program fills from the bridge, and the fields of the shared icd object.
// Tests normally call boot, then run until the seventh packet. By then the game has loaded its
// tile, turned its LCD on and written its battery RAM, because it sends its request last.
struct SuperGameBoy : ::testing::Test {
  Headless::Host host;

  auto boot(molv::vector<uint8_t> gameBoy = gameBoyProgram(), std::vector<uint8_t> save = {}) -> bool {
    host.insert(consoleProgram(), "sgb.sfc");
    host.insertGameBoy(std::move(gameBoy), std::move(save));
    return host.boot();
  }
  auto wram(uint32_t address) -> uint8_t { return host.read(0x7e0000 + address); }
  // Counts bytes, not packets. The console program stores its next free address, low byte first,
  // at $0000 after copying all 16 bytes, so $0170 gives 0x70 = 112 bytes, or seven whole packets.
  auto packetsTaken() -> uint32_t { return (wram(0) | wram(1) << 8) - PacketArea; }
  // Until the multiplayer request (the seventh packet) has arrived.
  auto runToRequest() -> bool {
    return host.runUntil(600, [&] { return packetsTaken() >= 7 * 16; });
  }
};

TEST_F(SuperGameBoy, TheBootHeaderPacketsThenTheGamesRequestArrive) {
  ASSERT_TRUE(boot());
  EXPECT_TRUE(SuperFamicom::cartridge.has.ICD);
  EXPECT_EQ(SuperFamicom::cartridge.slotGameBoy.sha256.size(), 64u);
  ASSERT_TRUE(runToRequest());
  auto rom = gameBoyProgram();
  for(uint32_t n = 0; n < 6; n++) {
    SCOPED_TRACE(n);
    uint32_t at = PacketArea + 16 * n;
    // The six packets start with 0xf1, 0xf3 and so on up to 0xfb.
    EXPECT_EQ(wram(at), 0xf1 + 2 * n);
    uint8_t sum = 0;
    for(uint32_t k = 2; k < 16; k++) {
      // Each packet carries 14 header bytes after its two leading ones. The last starts at 0x14a,
      // so it has six bytes up to 0x14f and then eight zeros.
      uint32_t source = 0x104 + 14 * n + k - 2;
      uint8_t expected = source < 0x150 ? rom[source] : 0;
      EXPECT_EQ(wram(at + k), expected) << k;
      sum += wram(at + k);
    }
    // The sum wraps at 256 and leaves out the first two bytes.
    EXPECT_EQ(wram(at + 1), sum);
  }
  for(uint32_t k = 0; k < 16; k++) EXPECT_EQ(wram(PacketArea + 6 * 16 + k), MultiplayerRequest[k]) << k;
}

TEST_F(SuperGameBoy, TheConsoleReadsTheGamesTilesAndSound) {
  ASSERT_TRUE(boot());
  ASSERT_TRUE(runToRequest());
  // The band copied by the time the request arrives may predate the picture, so the console loop
  // gets more frames to copy a drawn one.
  host.run(4);
  for(uint32_t tile = 0; tile < 20; tile++) {
    for(uint32_t k = 0; k < 16; k++) ASSERT_EQ(wram(TileArea + 16 * tile + k), Tile[k]) << tile << " " << k;
  }
  // One pair per 128 Game Boy clocks at the console's clock / 5.
  ASSERT_TRUE(icd.stream);
  // Both divisions drop the remainder: 21477272 / 5 = 4295454, and 4295454 / 128 = 33558.
  EXPECT_EQ(icd.stream->frequency(), 33558.0);
  EXPECT_EQ(icd.frequency, 21477272u / 5);
  EXPECT_GT(host.samples().size(), 0u);
}

TEST_F(SuperGameBoy, BatteryRamComesFromAndGoesToSaveRam) {
  std::vector<uint8_t> save(0x2000, 0x11);
  ASSERT_TRUE(boot(gameBoyProgram(), save));
  EXPECT_EQ(icd.gameBoy.cart_ram_size, 0x2000u);
  EXPECT_EQ(icd.gameBoy.cart_ram[0], 0x11);
  ASSERT_TRUE(runToRequest());
  host.interface().unload();
  auto written = host.written(2, "save.ram");
  ASSERT_NE(written, nullptr);
  ASSERT_EQ(written->size(), 0x2000u);
  for(uint32_t n = 0; n < 3; n++) EXPECT_EQ((*written)[n], Battery[n]);
  // The game writes three bytes only, so the fourth must still hold the value loaded from the
  // save.
  EXPECT_EQ((*written)[3], 0x11);
}

TEST_F(SuperGameBoy, WithoutAGameBoyGameTheLoadFails) {
  // Inserts the console image directly because the fixture's boot would also insert a game.
  host.insert(consoleProgram(), "sgb.sfc");
  EXPECT_FALSE(host.boot());
  EXPECT_FALSE(host.interface().loaded());
}

TEST_F(SuperGameBoy, AStateRestoresTheGameBoyAndRefusesAnotherGame) {
  ASSERT_TRUE(boot());
  ASSERT_TRUE(runToRequest());
  auto state = host.interface().serialize(true);
  ASSERT_GT(state.size(), 0u);
  std::vector<uint8_t> bytes(state.data(), state.data() + state.size());

  // Runs three frames and records the program counter's low byte, LY and all four 512-byte tile
  // banks after each, so two runs from the same state can be compared.
  auto frames = [&] {
    std::vector<uint8_t> seen;
    for(uint32_t n = 0; n < 3; n++) {
      host.run();
      seen.push_back(icd.gameBoy.pc & 0xff);
      seen.push_back(icd.gameBoy.io_bytes[GB_IO_LY]);
      seen.insert(seen.end(), &icd.lineBuffer[0][0], &icd.lineBuffer[0][0] + 2048);
    }
    return seen;
  };
  auto expected = frames();
  uint8_t request = icd.gameBoy.cart_ram[0];
  // Spoils the battery byte the game wrote, so it can only match again if the load restores
  // cartridge RAM.
  icd.gameBoy.cart_ram[0] = 0;
  molv::serializer load(bytes.data(), uint32_t(bytes.size()));
  ASSERT_TRUE(host.interface().unserialize(load));
  EXPECT_EQ(icd.gameBoy.cart_ram[0], request);
  EXPECT_EQ(frames(), expected);

  // A damaged Game Boy state inside refuses the whole state, and the machine
  // goes on as it was.
  auto damaged = bytes;
  const uint8_t magic[4] = {0x56, 0x4c, 0x45, 0x50};
  auto found = std::search(damaged.begin() + 538, damaged.end(), magic, magic + 4);
  ASSERT_NE(found, damaged.end());
  found[4] = 12;  // another version
  host.run();
  auto before = icd.gameBoy;
  molv::serializer refused(damaged.data(), uint32_t(damaged.size()));
  EXPECT_FALSE(host.interface().unserialize(refused));
  EXPECT_EQ(icd.gameBoy.pc, before.pc);
  EXPECT_EQ(icd.gameBoy.display_ticks, before.display_ticks);
  EXPECT_EQ(icd.gameBoy.cart_ram[0], request);

  // The same console program with a game whose battery RAM is larger.
  host.interface().unload();
  ASSERT_TRUE(boot(gameBoyProgram(0x03)));
  host.run(2);
  uint16_t pc = icd.gameBoy.pc;
  // These are the undamaged bytes that loaded earlier, so the refusal comes from the different
  // game.
  molv::serializer other(bytes.data(), uint32_t(bytes.size()));
  EXPECT_FALSE(host.interface().unserialize(other));
  EXPECT_EQ(icd.gameBoy.pc, pc);
}

TEST_F(SuperGameBoy, CheatsPatchTheGameBoysReads) {
  ASSERT_TRUE(boot());
  // The game's tile comes from ROM $0200: its first byte made 0x00.
  host.interface().cheats({"0200=00"});
  ASSERT_EQ(icd.cheats.size(), 1u);
  ASSERT_TRUE(runToRequest());
  host.run(4);
  // Without the cheat this byte would be Tile[0], 0xff.
  EXPECT_EQ(wram(TileArea), 0x00);
  EXPECT_EQ(wram(TileArea + 1), Tile[1]);
}

}
