#include "console-roms.hpp"

#include <cstdio>
#include <map>
#include <set>

namespace {

using tarquil::test::bootROM;
using tarquil::test::screenText;
using tarquil::test::shows;

// Tests of cputest.sfc on which this console follows its own description of
// the 65816 rather than the hardware behaviour the ROM expects. The wrong
// pointer reads zeroed memory, so a test whose expected value is zero
// (LDA ($F7,X) of test $030B) passes by chance and is not listed.
const char* const DirectIndexedIndirect =
  "emulation mode, D = $011A, ($F7,X) with X = $EE: the ROM expects the pointer's high byte from $0200 "
  "(D + $F7 + X + 1 wrapped within the page), the core reads it from $0300 (the page wrap of direct "
  "addressing applies only while the low byte of D is 0)";
const std::map<uint16_t, const char*> cpuTestExceptions = {
  {0x0027, DirectIndexedIndirect},  // ADC
  {0x0074, DirectIndexedIndirect},  // AND
  {0x015f, DirectIndexedIndirect},  // CMP
  {0x0194, DirectIndexedIndirect},  // CMP
  {0x0216, DirectIndexedIndirect},  // EOR
  {0x02cc, DirectIndexedIndirect},  // LDA
  {0x0397, DirectIndexedIndirect},  // ORA
  {0x03d9, "PLB in emulation mode with S = $01FF: the ROM expects the byte from $0200, the core pulls "
           "within page 1 and reads $0100"},
  {0x046f, DirectIndexedIndirect},  // SBC
  {0x04e0, DirectIndexedIndirect},  // STA
  {0x0518, DirectIndexedIndirect},  // STA
  {0x05d2, DirectIndexedIndirect},  // ADC, decimal
  {0x0621, DirectIndexedIndirect},  // SBC, decimal
};

// The ROM stops at every failed test until A is pressed; the test number
// is the word at direct page $10. After the last test it shows "Success".
TEST(CPUSuite, CPUTestPassesButForTheListedCases) {
  Headless::Host host;
  ASSERT_TRUE(bootROM(host, "cpu-spc-suite/cputest.sfc", true));
  std::set<uint16_t> failed;
  bool finished = false;
  for(uint32_t frame = 0; frame < 3000 && !finished; frame++) {
    host.run(1);
    auto text = screenText();
    if(shows(text, "Failed")) {
      uint16_t test = host.readWord(0x7e0010);
      if(!failed.insert(test).second) FAIL() << "test " << test << " failed twice:\n" << text;
      if(!cpuTestExceptions.count(test)) ADD_FAILURE() << "unexpected failure:\n" << text;
      host.press(0, 5, true);  // A: on to the next test
      host.run(3);
      host.press(0, 5, false);
      host.run(3);
    } else if(shows(text, "Invalid test order")) {
      FAIL() << text;
    } else {
      finished = shows(text, "Success");
    }
  }
  EXPECT_TRUE(finished) << screenText();
  for(auto& [test, reason] : cpuTestExceptions) {
    EXPECT_TRUE(failed.count(test)) << "test " << test << " passes now; drop it from the list (" << reason << ")";
  }
}

// spctest.sfc uploads each test to the sound CPU, which reports through the
// ports: 1 on port 0 for success, 2 then 3 for a failure; ports 2-3 hold the
// test number. The S-CPU then prints the verdict and restarts the boot
// program, whose signature replaces the report.
TEST(CPUSuite, SPCTestSucceeds) {
  Headless::Host host;
  ASSERT_TRUE(bootROM(host, "cpu-spc-suite/spctest.sfc", true));
  bool reported = false;
  uint16_t reportedTest = 0;
  std::string text;
  for(uint32_t frame = 0; frame < 1200; frame++) {
    host.run(1);
    if(host.read(0x2140) == 1) {
      reported = true;
      reportedTest = uint16_t(host.read(0x2142) | host.read(0x2143) << 8);
    }
    text = screenText();
    if(shows(text, "Success") || shows(text, "Failed")) break;
  }
  ASSERT_TRUE(shows(text, "Success")) << text;
  EXPECT_TRUE(reported);
  char number[8];
  snprintf(number, sizeof number, "%04X", reportedTest);
  EXPECT_TRUE(shows(text, number)) << "ports reported test " << number << ", the screen:\n" << text;
}

}
