#include "console-roms.hpp"

#include <sstream>

namespace {

using tarquil::test::screenText;
using tarquil::test::shows;

// The public SA-1 write-protection test: each ID sets the protection
// registers of both sides, writes I-RAM or BW-RAM from one processor and
// reads back what landed, also across the SA-1's STP, ready and reset, and
// the mirrors each side sees. Work RAM $000000 ends as 1 (all passed) or
// 255; $000200 + ID holds each ID's result (1 passed, 255 failed, 0 not
// run), $000300 + ID the value read and $000400 + ID the value expected.
// The screen then shows the BW-RAM size the S-CPU measured and the stack
// pointer each processor entered its reset vector with, as the photograph
// of a console shows them.
constexpr uint32_t FrameLimit = 600;
constexpr uint32_t LastID = 222;

auto protectionROM() -> std::string {
  return std::string(TARQUIL_TESTDATA) + "/chips/sa1-ram-protection/SA1RamProtectionTest.sfc";
}

class SA1Protection : public testing::TestWithParam<bool> {};

TEST_P(SA1Protection, EveryIDPassesAndTheStackPointersMatchTheConsole) {
  Headless::Host host;
  ASSERT_TRUE(host.insert(protectionROM()));
  ASSERT_TRUE(host.configure("Hacks/PPU/Fast", GetParam() ? "true" : "false"));
  ASSERT_TRUE(host.configure("Hacks/Entropy", "None"));
  ASSERT_TRUE(host.boot());
  bool ended = host.runUntil(FrameLimit, [&] { return host.read(0x7e0000) != 0; });
  ASSERT_TRUE(ended) << "no result after " << FrameLimit << " frames";

  std::ostringstream failed;
  for(uint32_t id = 1; id <= LastID; id++) {
    if(host.read(0x7e0200 + id) == 1) continue;
    failed << " " << id << " (result " << int(host.read(0x7e0200 + id)) << ", read $" << std::hex
           << int(host.read(0x7e0300 + id)) << ", expected $" << int(host.read(0x7e0400 + id)) << std::dec << ")";
  }
  EXPECT_EQ(host.read(0x7e0000), 1) << "failed IDs:" << failed.str();
  EXPECT_EQ(failed.str(), "");

  // The last screen comes after the result, once the S-CPU has measured
  // BW-RAM byte by byte from 41:8000 to its first mirror.
  host.runUntil(30, [&] { return shows(screenText(), "SRAM    : $020000 BYTES"); });
  auto text = screenText();
  EXPECT_TRUE(shows(text, "RESULT  : PASSED")) << text;
  EXPECT_TRUE(shows(text, "SRAM    : $020000 BYTES")) << text;
  EXPECT_TRUE(shows(text, "SNES SP : $01FD")) << text;
  EXPECT_TRUE(shows(text, "SA-1 SP : $01FC REBOOT $01FC")) << text;
}

INSTANTIATE_TEST_SUITE_P(Renderers, SA1Protection, testing::Bool(), tarquil::test::rendererName);

}
