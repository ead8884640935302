// Our boot program on the SMP, driven through the four ports by a test-side
// S-CPU that follows the console's documented upload protocol: wait for
// $BBAA, then for each block the address on ports 2-3, a non-zero command on
// port 1 and the key on port 0 ($CC first), each byte on port 1 with its
// index on port 0, every step waiting for the echo on port 0; last the entry
// point with command 0.

#include <cstdint>
#include <vector>

#include "sound-cpu.hpp"

namespace smptest {
namespace {

// The S-CPU side: every port access costs a bus cycle of master clocks, and
// the S-CPU lets the SMP catch up before it touches the ports, as it does
// on the console.
struct Uploader {
  static constexpr uint32_t CycleClocks = 6;
  static constexpr uint32_t WaitLimit = 100'000;  // port polls before giving up

  auto step() -> void { smp.clock -= int64_t(smp.frequency) * CycleClocks; }
  auto synchronize() -> void {
    if(smp.clock < 0) lomvar_switch(smp.thread);
  }
  auto read(uint32_t port) -> uint8_t {
    step();
    synchronize();
    return smp.portRead(port);
  }
  auto write(uint32_t port, uint8_t data) -> void {
    step();
    synchronize();
    smp.portWrite(port, data);
  }
  auto waitFor(uint32_t port, uint8_t value) -> bool {
    for(uint32_t poll = 0; poll < WaitLimit; poll++) {
      if(read(port) == value) return true;
    }
    return false;
  }
  auto waitForSignature() -> bool {
    for(uint32_t poll = 0; poll < WaitLimit; poll++) {
      if(read(0) == 0xaa && read(1) == 0xbb) return true;
    }
    return false;
  }

  struct Block {
    uint16_t address;
    std::vector<uint8_t> data;
  };

  // False when the SMP stops answering.
  auto upload(const std::vector<Block>& blocks, uint16_t entry) -> bool {
    if(!waitForSignature()) return false;
    uint8_t key = 0xcc;
    for(auto& block : blocks) {
      write(2, uint8_t(block.address));
      write(3, uint8_t(block.address >> 8));
      write(1, 0x01);
      write(0, key);
      if(!waitFor(0, key)) return false;
      uint32_t index = 0;
      for(; index < block.data.size(); index++) {
        write(1, block.data[index]);
        write(0, uint8_t(index));
        if(!waitFor(0, uint8_t(index))) return false;
      }
      key = uint8_t((index + 2) & 0xff) | 1;
    }
    write(2, uint8_t(entry));
    write(3, uint8_t(entry >> 8));
    write(1, 0x00);
    write(0, key);
    return waitFor(0, key);
  }
};

// Echoes port 0, complemented, on port 1 for ever.
const std::vector<uint8_t> echoProgram = {
  0xe4, 0xf4,  // mov a,$f4
  0x48, 0xff,  // eor a,#$ff
  0xc4, 0xf5,  // mov $f5,a
  0x2f, 0xf8,  // bra -8
};

auto pattern(uint32_t length, uint8_t seed) -> std::vector<uint8_t> {
  std::vector<uint8_t> bytes(length);
  for(uint32_t n = 0; n < length; n++) bytes[n] = uint8_t(n * 7 + seed + (n >> 8));
  return bytes;
}

class BootProgram : public SoundCPU {
protected:
  void SetUp() override {
    SoundCPU::SetUp();
    cpuThread.frequency = uint32_t(SuperFamicom::System::NTSCFrequency);
  }
  Uploader cpu;
};

TEST_F(BootProgram, StartsFromItsVectorAtTheTopOfTheROM) {
  EXPECT_EQ(SuperFamicom::IPLROM[62] | SuperFamicom::IPLROM[63] << 8, 0xffc0);
  EXPECT_EQ(smp.r.pc, 0xffc0);
}

// Before any command: the signature on ports 0-1, the direct page cleared
// below the I/O page, the stack at $01EF.
TEST_F(BootProgram, ShowsTheSignatureOnAClearedDirectPage) {
  for(uint32_t address = 0; address < 0x200; address++) dsp.apuRAM[address] = 0x77;
  ASSERT_TRUE(cpu.waitForSignature());
  EXPECT_EQ(smp.portRead(2), 0x00);
  EXPECT_EQ(smp.portRead(3), 0x00);
  for(uint32_t address = 0x00; address < 0xf0; address++) EXPECT_EQ(dsp.apuRAM[address], 0x00) << "address " << address;
  EXPECT_EQ(dsp.apuRAM[0xf8], 0x77);  // the I/O page's RAM is left alone
  EXPECT_EQ(dsp.apuRAM[0x100], 0x77);
  EXPECT_EQ(smp.r.s, 0xef);
}

// Until the first command key arrives, other port 0 values are ignored.
TEST_F(BootProgram, WaitsForTheFirstKey) {
  ASSERT_TRUE(cpu.waitForSignature());
  cpu.write(2, 0x00);
  cpu.write(3, 0x02);
  cpu.write(1, 0x00);
  cpu.write(0, 0xcb);
  for(uint32_t poll = 0; poll < 1000; poll++) ASSERT_EQ(cpu.read(0), 0xaa);
  cpu.write(0, 0xcc);
  EXPECT_TRUE(cpu.waitFor(0, 0xcc));
}

struct UploadCase {
  const char* name;
  std::vector<Uploader::Block> blocks;
  uint16_t entry;
  friend auto operator<<(std::ostream& out, const UploadCase& c) -> std::ostream& { return out << c.name; }
};

class Uploads : public BootProgram, public testing::WithParamInterface<UploadCase> {};

// Every block lands where it was sent, nothing around it changes, and the
// program at the entry point runs: it answers the S-CPU on the ports.
TEST_P(Uploads, LandAndRun) {
  for(uint32_t address = 0x01f0; address < 0x10000; address++) dsp.apuRAM[address] = 0xe7;
  ASSERT_TRUE(cpu.upload(GetParam().blocks, GetParam().entry));

  for(auto& block : GetParam().blocks) {
    uint32_t end = block.address + block.data.size();
    for(uint32_t n = 0; n < block.data.size(); n++) {
      ASSERT_EQ(dsp.apuRAM[block.address + n], block.data[n]) << "block at " << block.address << ", byte " << n;
    }
    EXPECT_EQ(dsp.apuRAM[block.address - 1], 0xe7) << "before the block at " << block.address;
    EXPECT_EQ(dsp.apuRAM[end], 0xe7) << "after the block at " << block.address;
  }

  cpu.write(0, 0x5c);
  EXPECT_TRUE(cpu.waitFor(1, 0xa3));
  cpu.write(0, 0x00);
  EXPECT_TRUE(cpu.waitFor(1, 0xff));
  EXPECT_EQ(smp.r.s, 0xef);
}

auto withPadding(uint32_t padding, const std::vector<uint8_t>& code) -> std::vector<uint8_t> {
  std::vector<uint8_t> bytes(padding + code.size(), 0x00);  // nops, then the code
  for(uint32_t n = 0; n < code.size(); n++) bytes[padding + n] = code[n];
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(BootProgram, Uploads, testing::Values(
  UploadCase{"one program block", {{0x0200, echoProgram}}, 0x0200},
  UploadCase{"data over a page boundary, then the program",
             {{0x10f0, pattern(300, 1)}, {0x0200, echoProgram}}, 0x0200},
  UploadCase{"a whole page of data", {{0x2000, pattern(256, 2)}, {0x0300, echoProgram}}, 0x0300},
  UploadCase{"a 255-byte block, whose next key wraps", {{0x3001, pattern(255, 3)}, {0x0300, echoProgram}}, 0x0300},
  UploadCase{"an empty block first", {{0x4000, {}}, {0x0200, echoProgram}}, 0x0200},
  UploadCase{"an entry point inside the block", {{0x0400, withPadding(0x31, echoProgram)}}, 0x0431},
  UploadCase{"a block just below the boot ROM", {{0xffb0, pattern(16, 4)}, {0x0200, echoProgram}}, 0x0200}
));

// A program may start the boot program again; it then clears the direct
// page and takes a fresh upload.
TEST_F(BootProgram, CanBeEnteredAgain) {
  const std::vector<uint8_t> restart = {0x5f, 0xc0, 0xff};  // jmp $ffc0
  ASSERT_TRUE(cpu.upload({{0x0200, restart}}, 0x0200));
  ASSERT_TRUE(cpu.upload({{0x0300, echoProgram}}, 0x0300));
  cpu.write(0, 0x0f);
  EXPECT_TRUE(cpu.waitFor(1, 0xf0));
}

}
}
