// What the sound CPU sees at each address: the APU RAM under TEST's RAM
// bits, the boot ROM window, the I/O page registers and the ports' SMP side.

#include <functional>

#include "sound-cpu.hpp"

namespace smptest {
namespace {

using Memory = SoundCPU;

TEST_F(Memory, RamDisableReadsFiveAAndDropsWritesButSparesRegistersAndROM) {
  dsp.apuRAM[0x0300] = 0x34;
  dsp.apuRAM[0xffc0] = 0x77;
  smp.write(0x00f8, 0x66);
  smp.write(0x00f0, 0x0e);  // RAM writable, RAM disable, timers enable
  smp.write(0x0300, 0x12);
  EXPECT_EQ(dsp.apuRAM[0x0300], 0x34);
  EXPECT_EQ(smp.read(0x0300), 0x5a);
  EXPECT_EQ(smp.readDisassembler(0x0300), 0x5a);
  EXPECT_EQ(smp.read(0x00f8), 0x66);
  EXPECT_EQ(smp.read(0xffc0), SuperFamicom::IPLROM[0]);
  smp.write(0x00f1, 0x00);  // boot ROM off: the RAM behind it is disabled too
  EXPECT_EQ(smp.read(0xffc0), 0x5a);
}

TEST_F(Memory, RamWritableClearDropsRamWritesButRegistersStillAct) {
  smp.write(0x00f0, 0x08);
  smp.write(0x0300, 0x12);
  smp.write(0x00f8, 0x21);
  smp.write(0x00f2, 0x15);
  EXPECT_EQ(dsp.apuRAM[0x0300], 0x00);
  EXPECT_EQ(dsp.apuRAM[0x00f8], 0x00);
  EXPECT_EQ(smp.aux[0], 0x21);
  EXPECT_EQ(smp.read(0x00f2), 0x15);
}

// Writes under the mapped boot ROM reach the RAM; reads show them only
// while CONTROL bit 7 is clear, and the ROM again once it is set.
TEST_F(Memory, BootROMWindowHidesTheRamWrittenUnderIt) {
  smp.write(0xffc0, 0xa5);
  smp.write(0xffff, 0x5a);
  EXPECT_EQ(dsp.apuRAM[0xffc0], 0xa5);
  EXPECT_EQ(smp.read(0xffc0), SuperFamicom::IPLROM[0]);
  EXPECT_EQ(smp.read(0xffff), SuperFamicom::IPLROM[63]);
  EXPECT_EQ(smp.read(0xffbf), 0x00);
  smp.write(0x00f1, 0x00);
  EXPECT_EQ(smp.read(0xffc0), 0xa5);
  EXPECT_EQ(smp.read(0xffff), 0x5a);
  smp.write(0x00f1, 0x80);
  EXPECT_EQ(smp.read(0xffc0), SuperFamicom::IPLROM[0]);
}

struct RegisterCase {
  const char* name;
  std::function<void()> setup;
  uint16_t address;
  uint8_t expected;
  friend auto operator<<(std::ostream& out, const RegisterCase& c) -> std::ostream& { return out << c.name; }
};

class RegisterReads : public SoundCPU, public testing::WithParamInterface<RegisterCase> {};

// Reads of the I/O page never show the RAM underneath.
TEST_P(RegisterReads, Value) {
  for(uint16_t address = 0x00f0; address <= 0x00ff; address++) dsp.apuRAM[address] = 0xee;
  GetParam().setup();
  EXPECT_EQ(smp.read(GetParam().address), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Memory, RegisterReads, testing::Values(
  RegisterCase{"TEST is write-only", [] { smp.write(0x00f0, 0x0a); }, 0x00f0, 0x00},
  RegisterCase{"CONTROL is write-only", [] { smp.write(0x00f1, 0x87); }, 0x00f1, 0x00},
  RegisterCase{"DSPADDR", [] { smp.write(0x00f2, 0x9c); }, 0x00f2, 0x9c},
  RegisterCase{"DSPDATA", [] { dsp.write(0x2c, 0x41); smp.write(0x00f2, 0x2c); }, 0x00f3, 0x41},
  RegisterCase{"AUX 0", [] { smp.write(0x00f8, 0x13); }, 0x00f8, 0x13},
  RegisterCase{"AUX 1", [] { smp.write(0x00f9, 0x31); }, 0x00f9, 0x31},
  RegisterCase{"target 0 is write-only", [] { smp.write(0x00fa, 0x40); }, 0x00fa, 0x00},
  RegisterCase{"target 1 is write-only", [] { smp.write(0x00fb, 0x40); }, 0x00fb, 0x00},
  RegisterCase{"target 2 is write-only", [] { smp.write(0x00fc, 0x40); }, 0x00fc, 0x00},
  RegisterCase{"output 1", [] { smp.timer1.output = 9; }, 0x00fe, 0x09},
  RegisterCase{"input port 3", [] { smp.portWrite(3, 0xc3); }, 0x00f7, 0xc3}
));

// Every register write also lands in the RAM underneath.
TEST_F(Memory, RegisterWritesAlsoStoreTheRamByte) {
  for(uint16_t address = 0x00f2; address <= 0x00fc; address++) smp.write(address, uint8_t(address));
  smp.write(0x00ff, 0x42);
  for(uint16_t address = 0x00f2; address <= 0x00fc; address++) EXPECT_EQ(dsp.apuRAM[address], uint8_t(address));
  EXPECT_EQ(dsp.apuRAM[0x00ff], 0x42);
}

TEST_F(Memory, WritingTheTimerOutputsChangesNoCounter) {
  smp.timer0.output = 5;
  smp.timer1.count = 7;
  smp.timer2.output = 3;
  smp.write(0x00fd, 0x00);
  smp.write(0x00fe, 0x00);
  smp.write(0x00ff, 0x0f);
  EXPECT_EQ(smp.timer0.output, 5);
  EXPECT_EQ(smp.timer1.count, 7);
  EXPECT_EQ(smp.timer2.output, 3);
}

// DSPADDR bit 7 mirrors the registers read-only.
TEST_F(Memory, DspWindowUpperHalfIsReadOnly) {
  dsp.write(0x05, 0x3c);
  smp.write(0x00f2, 0x85);
  EXPECT_EQ(smp.read(0x00f3), 0x3c);
  smp.write(0x00f3, 0x99);
  EXPECT_EQ(dsp.read(0x05), 0x3c);
  smp.write(0x00f2, 0x05);
  smp.write(0x00f3, 0x99);
  EXPECT_EQ(dsp.read(0x05), 0x99);
}

struct PortClearCase {
  uint8_t control;
  uint8_t expected[4];
  friend auto operator<<(std::ostream& out, const PortClearCase& c) -> std::ostream& {
    return out << "CONTROL $" << std::hex << int(c.control) << std::dec;
  }
};

class PortClears : public SoundCPU, public testing::WithParamInterface<PortClearCase> {};

// CONTROL bits 4 and 5 clear the S-CPU's bytes as the SMP reads them, not
// the bytes the S-CPU reads back.
TEST_P(PortClears, InputPairs) {
  for(uint32_t port = 0; port < 4; port++) {
    smp.portWrite(port, uint8_t(0x11 * (port + 1)));
    smp.write(uint16_t(0x00f4 + port), uint8_t(0x55 + 0x11 * port));
  }
  smp.write(0x00f1, GetParam().control);
  for(uint32_t port = 0; port < 4; port++) {
    EXPECT_EQ(smp.read(uint16_t(0x00f4 + port)), GetParam().expected[port]) << "port " << port;
    EXPECT_EQ(smp.portRead(port), uint8_t(0x55 + 0x11 * port)) << "port " << port;
  }
  smp.portWrite(0, 0x99);
  EXPECT_EQ(smp.read(0x00f4), 0x99);
}

INSTANTIATE_TEST_SUITE_P(Memory, PortClears, testing::Values(
  PortClearCase{0x80, {0x11, 0x22, 0x33, 0x44}},
  PortClearCase{0x90, {0x00, 0x00, 0x33, 0x44}},
  PortClearCase{0xa0, {0x11, 0x22, 0x00, 0x00}},
  PortClearCase{0xb0, {0x00, 0x00, 0x00, 0x00}}
));

TEST_F(Memory, PortNumbersWrapForTheSCPU) {
  smp.write(0x00f6, 0x66);
  smp.portWrite(5, 0x51);
  EXPECT_EQ(smp.portRead(6), 0x66);
  EXPECT_EQ(smp.read(0x00f5), 0x51);
}

// Page 1 has no registers, also while P makes it the direct page.
TEST_F(Memory, PageOneOffsetsAreRam) {
  smp.portWrite(0, 0x11);
  dsp.apuRAM[0x01f4] = 0x42;
  place(0x0200, {0xe4, 0xf4});  // mov a,$f4
  smp.r.p.p = true;
  smp.instruction();
  EXPECT_EQ(smp.r.a, 0x42);
  smp.write(0x01f1, 0x00);
  smp.write(0x01f5, 0x24);
  EXPECT_EQ(smp.bootROMEnable, 1);
  EXPECT_EQ(smp.portRead(1), 0x00);
  EXPECT_EQ(smp.read(0x01f5), 0x24);
}

// The disassembler's view takes no time and clears nothing; the I/O page
// reads as 0 there.
TEST_F(Memory, DisassemblerViewHasNoSideEffects) {
  smp.write(0x00f8, 0x66);
  smp.timer0.output = 4;
  dsp.apuRAM[0x1234] = 0x56;
  int64_t clock = smp.clock;
  int64_t dspClock = dsp.clock;
  EXPECT_EQ(smp.readDisassembler(0x00f8), 0x00);
  EXPECT_EQ(smp.readDisassembler(0x00fd), 0x00);
  EXPECT_EQ(smp.readDisassembler(0x1234), 0x56);
  EXPECT_EQ(smp.readDisassembler(0xfffe), SuperFamicom::IPLROM[62]);
  EXPECT_EQ(smp.clock, clock);
  EXPECT_EQ(dsp.clock, dspClock);
  EXPECT_EQ(smp.timer0.output, 4);
}

}
}
