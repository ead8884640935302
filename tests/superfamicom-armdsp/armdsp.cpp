// The ST018 on a whole console, with a synthetic firmware hand-assembled
// below (the real one is not ours to ship): the S-CPU and the ARM trade a
// byte through the mailboxes, the ARM raises the signal and starts the timer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <headless/host.hpp>
#include <molv/serializer.hpp>
#include <superfamicom/cartridge/cartridge.hpp>
#include <superfamicom/coprocessor/armdsp/armdsp.hpp>
#include <superfamicom/system/configuration.hpp>

namespace {

using Bytes = std::vector<uint8_t>;
using SuperFamicom::armdsp;

// The S-CPU side, at $8000 of a 32 KiB LoROM.
auto cpuProgram() -> Bytes {
  Bytes rom(0x8000, 0);
  std::initializer_list<uint8_t> code = {
    0x78, 0x18, 0xfb, 0xe2, 0x30,  // sei; clc; xce; sep #$30
    0xad, 0x04, 0x38, 0x85, 0x10,  // $10 = status at once
    0xad, 0x04, 0x38, 0x10, 0xfb,  // - lda $3804; bpl -
    0x85, 0x11,                    // $11 = status after the boot delay
    0xa9, 0x5a, 0x8d, 0x03, 0x38,  // $5a to $3803 (an alias of $3802)
    0xad, 0x85, 0x38, 0x29, 0x01, 0xf0, 0xf9,  // - lda $3885 (alias of $3804); and #1; beq -
    0xad, 0x04, 0x38, 0x85, 0x12,  // $12 = status with the reply waiting
    0xad, 0x09, 0x38, 0x85, 0x13,  // $13 = reply, through $3809 (alias of $3800)
    0xad, 0x00, 0x38, 0x85, 0x14,  // $14 = a second read: nothing waiting
    0xad, 0x02, 0x38, 0x85, 0x15,  // $15 = $3802 read: clears the signal
    0xad, 0x04, 0x38, 0x85, 0x16,  // $16 = status afterwards
    0xe6, 0x20, 0x80, 0xfc,        // - inc $20; bra -
  };
  uint32_t address = 0;
  for(uint8_t byte : code) rom[address++] = byte;
  rom[0x7ffc] = 0x00;
  rom[0x7ffd] = 0x80;
  return rom;
}

// The ARM side: waits for the S-CPU's byte, signals, answers with the byte
// plus one, loads the timer with 0x123456 and stops.
auto armProgram() -> Bytes {
  const uint32_t words[] = {
    0xe3a00101,  // 00 mov r0,#0x40000000
    0xe5d01020,  // 04 ldrb r1,[r0,#0x20]   status
    0xe3110008,  // 08 tst r1,#8            a byte from the S-CPU?
    0x0afffffc,  // 0c beq 04
    0xe5d01010,  // 10 ldrb r1,[r0,#0x10]   take it
    0xe2811001,  // 14 add r1,r1,#1
    0xe5801010,  // 18 str r1,[r0,#0x10]    signal
    0xe5c01000,  // 1c strb r1,[r0]         answer
    0xe3a02056,  // 20 mov r2,#0x56
    0xe5c02020,  // 24 strb r2,[r0,#0x20]   latch bits 7-0
    0xe3a02034,  // 28 mov r2,#0x34
    0xe5c02024,  // 2c strb r2,[r0,#0x24]   bits 15-8
    0xe3a02012,  // 30 mov r2,#0x12
    0xe5c02028,  // 34 strb r2,[r0,#0x28]   bits 23-16
    0xe580202c,  // 38 str r2,[r0,#0x2c]    load the timer
    0xeafffffe,  // 3c b 3c
  };
  Bytes rom(0x20000, 0);
  for(uint32_t n = 0; n < std::size(words); n++) {
    for(uint32_t b = 0; b < 4; b++) rom[n * 4 + b] = uint8_t(words[n] >> b * 8);
  }
  return rom;
}

const char* const manifest =
  "game\n"
  "  sha256: 00\n"
  "  label:  ST018 Test\n"
  "  name:   ST018 Test\n"
  "  title:  ST018 TEST\n"
  "  region: SHVC-ST18-JPN\n"
  "  board:  ARM-LOROM-RAM\n"
  "    memory\n"
  "      type: ROM\n"
  "      size: 0x8000\n"
  "      content: Program\n"
  "    memory\n"
  "      type: ROM\n"
  "      size: 0x20000\n"
  "      content: Program\n"
  "      manufacturer: SETA\n"
  "      architecture: ARM6\n"
  "    memory\n"
  "      type: ROM\n"
  "      size: 0x8000\n"
  "      content: Data\n"
  "      manufacturer: SETA\n"
  "      architecture: ARM6\n"
  "    memory\n"
  "      type: RAM\n"
  "      size: 0x4000\n"
  "      content: Data\n"
  "      manufacturer: SETA\n"
  "      architecture: ARM6\n"
  "    oscillator\n"
  "      frequency: 21440000\n";

struct ST018 : testing::Test {
  void SetUp() override {
    SuperFamicom::configuration.reset();
    SuperFamicom::configuration.hacks.entropy = "None";
    host.files[{1, "manifest.qel"}] = Bytes(manifest, manifest + strlen(manifest));
    host.files[{1, "program.rom"}] = cpuProgram();
    host.files[{1, "arm6.program.rom"}] = armProgram();
    Bytes data(0x8000);
    for(uint32_t n = 0; n < data.size(); n++) data[n] = uint8_t(n * 7);
    host.files[{1, "arm6.data.rom"}] = data;
  }
  void TearDown() override {
    emulator.unload();
    SuperFamicom::configuration.reset();
  }
  auto wram(uint32_t address) -> uint8_t { return emulator.read(0x7e0000 + address); }
  // The S-CPU's port accesses, made from the host between frames: the chip
  // counts as caught up, so that nothing is resumed from outside the threads.
  auto port(uint32_t address, uint8_t data) -> void {
    armdsp.clock = 0;
    armdsp.write(address, data);
  }
  auto status() -> uint8_t {
    armdsp.clock = 0;
    return armdsp.read(0x3804, 0);
  }

  Headless::Host host;
  SuperFamicom::Interface& emulator = host.interface();
};

TEST_F(ST018, BootsThenTradesBytesThroughTheMailboxes) {
  ASSERT_TRUE(emulator.load());
  EXPECT_TRUE(SuperFamicom::cartridge.has.ArmDSP);
  emulator.power();
  for(int frame = 0; frame < 3; frame++) emulator.run();
  EXPECT_EQ(wram(0x10), 0x00) << "not ready before the boot delay";
  EXPECT_EQ(wram(0x11), 0x80);
  EXPECT_EQ(wram(0x12), 0x85) << "reply waiting, signal set, the S-CPU's byte taken";
  EXPECT_EQ(wram(0x13), 0x5b);
  EXPECT_EQ(wram(0x14), 0x00) << "a mailbox byte is read once";
  EXPECT_EQ(wram(0x15), 0x00);
  EXPECT_EQ(wram(0x16), 0x80) << "reading $3802 clears the signal";
  EXPECT_NE(wram(0x20), 0x00) << "the S-CPU runs on";
  EXPECT_EQ(armdsp.timerlatch, 0x123456u);
  EXPECT_GT(armdsp.timer, 0u);
  EXPECT_LT(armdsp.timer, 0x123456u) << "the timer counts down by one per step";
  // Parked on its branch to itself (the thread may stop inside the refill).
  EXPECT_GE(armdsp.pipeline.execute.address, 0x3cu);
  EXPECT_LE(armdsp.pipeline.execute.address, 0x40u);
}

TEST_F(ST018, ResetLineRestartsTheBootDelay) {
  ASSERT_TRUE(emulator.load());
  emulator.power();
  emulator.run();
  ASSERT_TRUE(armdsp.ready);
  port(0x3804, 0x01);
  EXPECT_TRUE(armdsp.reset);
  EXPECT_FALSE(armdsp.ready);
  EXPECT_EQ(status(), 0x00);
  armdsp.timerlatch = 0x77;
  port(0x3804, 0x01);  // held: nothing more happens
  EXPECT_EQ(armdsp.timerlatch, 0x77u);
  emulator.run();
  EXPECT_FALSE(armdsp.ready) << "held in reset";
  port(0x3804, 0x00);
  emulator.run();
  EXPECT_TRUE(armdsp.ready);
  EXPECT_EQ(status() & 0x80, 0x80);
}

TEST_F(ST018, MemoryMapSeenByTheARM) {
  ASSERT_TRUE(emulator.load());
  emulator.power();
  using Core = Processor::ARM7TDMI;
  // Far behind the S-CPU, so that the timed accesses below, made from the
  // host, never hand over to the S-CPU's thread.
  armdsp.clock = INT64_MIN / 2;
  struct Row { uint32_t mode; uint32_t address; uint32_t value; const char* what; };
  const Row rows[] = {
    {Core::Word, 0x00000002, 0xe3a00101, "a word at 2 reads offset 0"},
    {Core::Byte, 0x00000003, 0xe3, "a program ROM byte"},
    {Core::Half, 0x00000000, 0, "a halfword reads 0"},
    {Core::Word, 0x00020004, 0xe5d01020, "the program ROM repeats"},
    {Core::Byte, 0xa0000003, 21, "a data ROM byte"},
    {Core::Word, 0x60000000, 0x40404001, "the constant region"},
    {Core::Word, 0x40000004, 0, "an unused port"},
  };
  for(const Row& row : rows) EXPECT_EQ(armdsp.get(row.mode, row.address), row.value) << row.what;

  // Writes to ROM and the constant region change nothing; RAM takes words and bytes.
  armdsp.set(Core::Word, 0x00000000, 0);
  armdsp.set(Core::Byte, 0xa0000003, 0);
  EXPECT_EQ(armdsp.programROM[0], 0x01);
  EXPECT_EQ(armdsp.dataROM[3], 21);
  armdsp.set(Core::Word, 0xe0004006, 0x11223344);
  armdsp.set(Core::Byte, 0xe0000001, 0xab);
  armdsp.set(Core::Half, 0xe0000002, 0xffff);
  EXPECT_EQ(armdsp.get(Core::Word, 0xe0000004), 0x11223344u);
  EXPECT_EQ(armdsp.get(Core::Byte, 0xe0000001), 0xabu);
  EXPECT_EQ(armdsp.programRAM[2], 0x00) << "a halfword write does nothing";
  // The unmapped regions answer the last prefetched word.
  EXPECT_EQ(armdsp.get(Core::Word, 0x20000000), armdsp.pipeline.fetch.instruction);
  EXPECT_EQ(armdsp.get(Core::Word, 0xc0001230), armdsp.pipeline.fetch.instruction);
}

TEST_F(ST018, DisassemblerLeavesTheMailboxAlone) {
  ASSERT_TRUE(emulator.load());
  emulator.power();
  armdsp.cputoarm = {true, 0x42};
  int64_t clock = armdsp.clock;
  std::string text = armdsp.disassemble(0x40000010, false).data();
  EXPECT_FALSE(text.empty());
  EXPECT_TRUE(armdsp.cputoarm.ready);
  EXPECT_EQ(armdsp.clock, clock);
  EXPECT_EQ(std::string(armdsp.disassemble(0x0c, false).data()), "0000000c  beq 0x00000004");
}

TEST_F(ST018, StateHoldsCoreThreadRAMAndBridge) {
  ASSERT_TRUE(emulator.load());
  emulator.power();
  emulator.run();
  molv::serializer size;
  armdsp.serialize(size);
  EXPECT_EQ(size.size(), 203u + 12 + 16384 + 2 + 2 + 4 + 4 + 3);

  auto state = emulator.serialize();
  ASSERT_GT(state.size(), 0u);
  uint8_t reply = armdsp.armtocpu.data;
  uint32_t timer = armdsp.timer;
  emulator.run();
  EXPECT_NE(armdsp.timer, timer);
  molv::serializer load(state.data(), state.size());
  ASSERT_TRUE(emulator.unserialize(load));
  EXPECT_EQ(armdsp.timer, timer);
  EXPECT_EQ(armdsp.armtocpu.data, reply);
}

// A synchronized save while the chip is held in reset or still counts its
// boot delay: the save finds it resting, and the state goes on exactly as
// the machine that made it.
TEST_F(ST018, SynchronizedStatesInResetAndBootDelayResumeExactly) {
  // Every S-CPU step resumes the chip, so that the save's first instruction
  // already starts the boot delay.
  SuperFamicom::configuration.hacks.coprocessor.delayedSync = false;
  ASSERT_TRUE(emulator.load());
  emulator.power();
  emulator.run();
  auto bytes = [](const molv::serializer& s) { return std::vector<uint8_t>(s.data(), s.data() + s.size()); };
  for(bool held : {true, false}) {
    port(0x3804, 0x01);
    if(!held) port(0x3804, 0x00);
    auto state = bytes(emulator.serialize(true));
    ASSERT_FALSE(state.empty()) << held;
    emulator.run();
    emulator.run();
    auto after = bytes(emulator.serialize(true));
    EXPECT_EQ(armdsp.ready, !held);

    molv::serializer load(state.data(), uint32_t(state.size()));
    ASSERT_TRUE(emulator.unserialize(load)) << held;
    emulator.run();
    emulator.run();
    EXPECT_TRUE(bytes(emulator.serialize(true)) == after) << (held ? "held in reset" : "in the boot delay");
  }
}

TEST_F(ST018, MissingFirmwareFailsTheLoad) {
  for(const char* file : {"arm6.program.rom", "arm6.data.rom"}) {
    auto saved = host.files[{1, file}];
    host.files.erase({1, file});
    host.messages.clear();
    EXPECT_FALSE(emulator.load()) << file;
    EXPECT_FALSE(host.messages.empty()) << file;
    host.files[{1, file}] = saved;
  }
  EXPECT_TRUE(emulator.load()) << "the RAM file is not required";
}

TEST_F(ST018, SavesItsRAMUnlessVolatile) {
  ASSERT_TRUE(emulator.load());
  emulator.power();
  emulator.save();
  EXPECT_EQ(host.writeRequests("arm6.data.ram"), 1u);
  emulator.unload();

  std::string text = manifest;
  text.replace(text.rfind("      architecture: ARM6\n"), 0, "      volatile\n");
  host.files[{1, "manifest.qel"}] = Bytes(text.begin(), text.end());
  host.clearRequests();
  ASSERT_TRUE(emulator.load());
  emulator.power();
  emulator.save();
  EXPECT_EQ(host.writeRequests("arm6.data.ram"), 0u);
}

}
