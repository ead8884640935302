// The Hitachi DSP on a loaded Cx4 board, with small hand-encoded programs in
// the cartridge ROM. The test drives the chip's loop from the host with the
// chip far behind the S-CPU, so that it never hands over to the S-CPU.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <headless/host.hpp>
#include <molv/serializer.hpp>
#include <superfamicom/cartridge/cartridge.hpp>
#include <superfamicom/coprocessor/cx4/cx4.hpp>
#include <superfamicom/coprocessor/hitachidsp/hitachidsp.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/system/configuration.hpp>

namespace {

using Bytes = std::vector<uint8_t>;
using SuperFamicom::hitachidsp;

// The sizes must agree with the files the host supplies: 0x10000 is the length of the ROM image
// built in SetUp. The data ROM is listed here, but no test supplies a file for it.
const char* const manifest =
  "game\n"
  "  sha256: 00\n"
  "  label:  Cx4 Test\n"
  "  name:   Cx4 Test\n"
  "  title:  CX4 TEST\n"
  "  region: SHVC-CX4T-JPN\n"
  "  board:  SHVC-1DC0N-01\n"
  "    memory\n"
  "      type: ROM\n"
  "      size: 0x10000\n"
  "      content: Program\n"
  "    memory\n"
  "      type: RAM\n"
  "      size: 0x2000\n"
  "      content: Save\n"
  "    memory\n"
  "      type: ROM\n"
  "      size: 0xc00\n"
  "      content: Data\n"
  "      manufacturer: Hitachi\n"
  "      architecture: HG51BS169\n"
  "    memory\n"
  "      type: RAM\n"
  "      size: 0xc00\n"
  "      content: Data\n"
  "      manufacturer: Hitachi\n"
  "      architecture: HG51BS169\n"
  "      volatile\n"
  "    oscillator\n"
  "      frequency: 20000000\n";

// HG51B program words at ROM offset 0x1000 (the chip's address 00:9000).
constexpr uint32_t ProgramOffset = 0x1000;

// SetUp only prepares the files; nothing is loaded until boot(), so a test can still change the
// ROM or the configuration first. Both the configuration and the chip are global objects, which is
// why the configuration is reset before and after each test.
struct HitachiDSP : testing::Test {
  void SetUp() override {
    SuperFamicom::configuration.reset();
    SuperFamicom::configuration.hacks.entropy = "None";
    host.files[{1, "manifest.qel"}] = Bytes(manifest, manifest + std::strlen(manifest));
    rom = Bytes(0x10000, 0);
    // Recognisable bytes at the start of the ROM, 0xa0 to 0xaf, which the transfer and ROM read
    // tests look for. The two bytes at 0x7ffc are the S-CPU's reset vector, 0x8000.
    for(uint32_t n = 0; n < 16; n++) rom[n] = uint8_t(0xa0 + n);
    rom[0x7ffc] = 0x00;
    rom[0x7ffd] = 0x80;
    program({0x6405, 0xe060, 0xfc00});  // ld A,#5 ; st A,gpr0 ; halt
  }
  void TearDown() override {
    emulator.unload();
    SuperFamicom::configuration.reset();
  }

  // Words are stored low byte first: 0x6405 becomes 05 64.
  auto program(std::initializer_list<uint16_t> words) -> void {
    uint32_t offset = ProgramOffset;
    for(uint16_t word : words) rom[offset++] = uint8_t(word), rom[offset++] = uint8_t(word >> 8);
  }
  auto boot() -> void {
    host.files[{1, "program.rom"}] = rom;
    ASSERT_TRUE(emulator.load());
    ASSERT_TRUE(SuperFamicom::cartridge.has.HitachiDSP);
    emulator.power();
    hitachidsp.clock = behind;
  }
  // The handlers receive only the low 10 bits of the address, so 0x7f49 arrives as 0x349. The
  // tests can keep using the addresses that the S-CPU sees.
  auto io(uint32_t r, uint8_t data) -> void { hitachidsp.writeIO(r & 0x3ff, data); }
  auto io(uint32_t r) -> uint8_t { return hitachidsp.readIO(r & 0x3ff, 0); }
  // Runs the chip's loop; returns the chip clocks spent.
  // The chip's loop runs here on the test's thread, which stands in for the
  // chip's own while it runs (the ROM handler tells the two apart).
  auto run(uint32_t steps) -> uint64_t {
    int64_t start = hitachidsp.clock;
    auto own = hitachidsp.thread;
    hitachidsp.thread = lomvar_active();
    for(uint32_t n = 0; n < steps; n++) hitachidsp.main();
    hitachidsp.thread = own;
    // One chip clock moves the thread's clock by the S-CPU's frequency, so the division turns the
    // distance back into whole chip clocks.
    return uint64_t(hitachidsp.clock - start) / scheduler().frequency;
  }
  // The limit keeps a program that never halts from hanging the test. Returning does not prove
  // that the chip halted, so a caller that depends on it checks the flag.
  auto runUntilHalted() -> void {
    for(uint32_t n = 0; n < 100000 && !hitachidsp.halted; n++) run(1);
  }
  static auto scheduler() -> SuperFamicom::Thread& { return SuperFamicom::cpu; }
  // Sets the program base to 00:9000, low byte first, and both bytes of the page to 0. The write
  // to 0x7f4f must come last, as it starts the chip with what the other registers hold.
  auto start() -> void {
    io(0x7f49, 0x00);
    io(0x7f4a, 0x90);
    io(0x7f4b, 0x00);
    io(0x7f4d, 0);
    io(0x7f4e, 0);
    io(0x7f4f, 0);
  }

  // Far enough back that the chip stays behind for a whole test, yet a quarter of the range, so
  // that differences from clocks near 0 do not overflow.
  static constexpr int64_t behind = INT64_MIN / 4;
  Headless::Host host;
  Bytes rom;
  SuperFamicom::Interface& emulator = host.interface();
};

// Spot checks of the generated table, which needs no loaded cartridge. The words are 24 bits wide,
// so the 1024 of them make up the 3072 bytes that firmware() returns in the next test.
TEST_F(HitachiDSP, BuiltInDataROM) {
  uint32_t words[1024];
  SuperFamicom::HitachiDSP::builtinDataROM(words);
  struct Row { uint32_t index, value; };
  const Row rows[] = {
    {0, 0xffffff}, {1, 0x800000}, {3, 0x2aaaaa}, {257, 0x100000}, {258, 0x16a09e}, {513, 0x03243a},
    {704, 0x2aaaaa}, {769, 0x000324}, {832, 0x010000}, {896, 0xffffff}, {897, 0xfffb10},
  };
  for(const Row& row : rows) EXPECT_EQ(words[row.index], row.value) << row.index;
}

TEST_F(HitachiDSP, ListedButMissingDataROMUsesTheBuiltInTable) {
  boot();
  EXPECT_EQ(hitachidsp.dataROM[0], 0xffffffu);
  EXPECT_EQ(hitachidsp.dataROM[1], 0x800000u);
  EXPECT_EQ(hitachidsp.firmware().size(), 3072u);
}

TEST_F(HitachiDSP, StartRunsTheProgramAndHaltRaisesTheInterrupt) {
  boot();
  EXPECT_TRUE(hitachidsp.halted);
  EXPECT_EQ(io(0x7f53) & 0x40, 0) << "halted: not running";
  io(0x7f51, 0);
  start();
  EXPECT_FALSE(hitachidsp.halted);
  EXPECT_EQ(io(0x7f53) & 0x40, 0x40);
  runUntilHalted();
  ASSERT_TRUE(hitachidsp.halted);
  EXPECT_EQ(hitachidsp.generalRegisters[0], 5u);
  EXPECT_EQ(io(0x7f80), 5);
  EXPECT_EQ(io(0x7fc0), 5) << "0x7fc0 reaches the same bytes";
  EXPECT_EQ(io(0x7f53) & 0x02, 0x02);
  EXPECT_TRUE(SuperFamicom::cpu.irq);
  // Two separate things are acknowledged here: 0x7f5e clears the flag in the status register,
  // while the S-CPU's interrupt line drops only when 1 is written to 0x7f51.
  io(0x7f5e, 0);
  EXPECT_EQ(io(0x7f53) & 0x02, 0);
  EXPECT_TRUE(SuperFamicom::cpu.irq) << "0x7f5e leaves the line";
  io(0x7f51, 1);
  EXPECT_FALSE(SuperFamicom::cpu.irq);

  // With the interrupt disabled, halting raises nothing.
  io(0x7f4f, 0);
  runUntilHalted();
  EXPECT_FALSE(SuperFamicom::cpu.irq);
  EXPECT_EQ(io(0x7f53) & 0x02, 0);
}

TEST_F(HitachiDSP, TransferTimingAndRefusals) {
  boot();
  io(0x7f50, 0x33);  // three wait states each
  io(0x7f40, 0x00); io(0x7f41, 0x80); io(0x7f42, 0x00);  // from ROM 00:8000
  io(0x7f43, 4); io(0x7f44, 0);
  // The write to 0x7f47 starts the transfer, so source, length and the rest of the target have to
  // be in place before it.
  io(0x7f45, 0x00); io(0x7f46, 0x60); io(0x7f47, 0x00);  // to data RAM 00:6000
  EXPECT_TRUE(hitachidsp.transfer.enabled);
  EXPECT_EQ(io(0x7f53) & 0xc0, 0xc0) << "busy";
  // Each byte costs 1 + 3 clocks to read from ROM and 1 to write to the chip's own RAM, which has
  // no wait states: 4 * 5 = 20 clocks, all spent in one pass of the loop.
  EXPECT_EQ(run(1), 4u * (4 + 1));
  EXPECT_FALSE(hitachidsp.transfer.enabled);
  for(uint32_t n = 0; n < 4; n++) EXPECT_EQ(hitachidsp.dataRAM[n], 0xa0 + n);

  // ROM to ROM locks the chip until 0x7f53 is written.
  io(0x7f45, 0x00); io(0x7f46, 0x90); io(0x7f47, 0x00);
  run(1);
  EXPECT_TRUE(hitachidsp.locked);
  EXPECT_TRUE(hitachidsp.transfer.enabled);
  // A locked chip spends one clock per pass and leaves the refused transfer pending.
  EXPECT_EQ(run(3), 3u);
  io(0x7f53, 0);
  EXPECT_FALSE(hitachidsp.locked);

  // A running chip does not start a transfer.
  hitachidsp.transfer.enabled = false;
  start();
  io(0x7f47, 0x00);
  EXPECT_FALSE(hitachidsp.transfer.enabled);
}

TEST_F(HitachiDSP, VectorsComeFromTheChipWhileItIsBusy) {
  boot();
  io(0x7f6a, 0x5c);
  hitachidsp.transfer.enabled = true;
  // Called outside run(), these reads count as the S-CPU's. While the chip is busy, the vector
  // byte at ROM offset 0x7fea comes from register 0x7f6a, and an ordinary offset returns the value
  // passed in.
  EXPECT_EQ(hitachidsp.readROM(0x7fea, 0x11), 0x5c);
  EXPECT_EQ(hitachidsp.readROM(0x0000, 0x11), 0x11) << "the open bus value";
  hitachidsp.transfer.enabled = false;
  EXPECT_EQ(hitachidsp.readROM(0x0000, 0x11), 0xa0);
}

TEST_F(HitachiDSP, Suspend) {
  boot();
  io(0x7f59, 0);
  EXPECT_EQ(io(0x7f53) & 1, 1);
  // A write to 0x7f59 suspends the chip for 128 clocks, spent in a single pass, after which it
  // resumes by itself. A write to 0x7f55 has no duration: each pass costs one clock until 0x7f5d
  // is written.
  EXPECT_EQ(run(1), 128u);
  EXPECT_FALSE(hitachidsp.suspend.enabled);
  io(0x7f55, 0);
  EXPECT_EQ(run(10), 10u);
  EXPECT_TRUE(hitachidsp.suspend.enabled);
  io(0x7f5d, 0);
  EXPECT_FALSE(hitachidsp.suspend.enabled);
}

TEST_F(HitachiDSP, RegisterReads) {
  boot();
  // Each register takes three bytes, lowest first, so register 1 occupies 0x7f83 to 0x7f85 and
  // again 0x7fc3 to 0x7fc5. Sixteen registers fill 0x30 bytes, so 0x7fb0 and 0x7ff0 lie just past
  // the end and read 0.
  hitachidsp.generalRegisters[1] = 0x123456;
  EXPECT_EQ(io(0x7f83), 0x56);
  EXPECT_EQ(io(0x7fc3), 0x56);
  EXPECT_EQ(io(0x7f85), 0x12);
  EXPECT_EQ(io(0x7fb0), 0);
  EXPECT_EQ(io(0x7ff0), 0);
  hitachidsp.suspend.enabled = true;
  EXPECT_EQ(io(0x7f54), 0x01);
  EXPECT_EQ(io(0x7f58), 0);
  EXPECT_EQ(io(0x7f5a), 0);
  // Unused bits are dropped on writing: the page's high byte keeps seven bits, and each of the two
  // wait state fields keeps three, so 0xff reads back as 0x77.
  io(0x7f4e, 0xff);
  EXPECT_EQ(hitachidsp.cache.startBank, 0x7f00);
  io(0x7f50, 0xff);
  EXPECT_EQ(io(0x7f50), 0x77);
}

// This test loads the cartridge itself, because boot() insists on the Hitachi DSP being present.
// The preference has to be set before load(), where the choice between the two is made.
TEST_F(HitachiDSP, PreferringTheBuiltInProgramBindsTheCx4) {
  SuperFamicom::configuration.hacks.coprocessor.preferHLE = true;
  host.files[{1, "program.rom"}] = rom;
  ASSERT_TRUE(emulator.load());
  EXPECT_TRUE(SuperFamicom::cartridge.has.Cx4);
  EXPECT_FALSE(SuperFamicom::cartridge.has.HitachiDSP);
  emulator.power();
  SuperFamicom::cx4.reg[0x80] = 0x3c;
  SuperFamicom::cx4.ram[0x010] = 0x4d;
  EXPECT_EQ(emulator.read(0x007f80), 0x3c) << "the register window";
  EXPECT_EQ(emulator.read(0x006010), 0x4d) << "the data RAM window";
  EXPECT_EQ(emulator.read(0x008001), 0xa1) << "the program ROM stays with the chip's handlers";
}

TEST_F(HitachiDSP, StateHoldsTheCoreAndThread) {
  boot();
  molv::serializer size;
  hitachidsp.serialize(size);
  EXPECT_EQ(size.size(), 4312u + 12);
  hitachidsp.generalRegisters[3] = 0x42;
  hitachidsp.clock = 0;
  auto state = emulator.serialize();
  ASSERT_GT(state.size(), 0u);
  // Cleared after saving, so that the 0x42 checked below can only have come from the state.
  hitachidsp.generalRegisters[3] = 0;
  molv::serializer load(state.data(), state.size());
  ASSERT_TRUE(emulator.unserialize(load));
  EXPECT_EQ(hitachidsp.generalRegisters[3], 0x42u);
}

}
