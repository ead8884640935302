#include "console-roms.hpp"

#include <superfamicom/smp/ipl.hpp>

namespace {

using tarquil::test::bootROM;
using tarquil::test::screenText;
using tarquil::test::shows;

// Sound-unit test ROMs that print each test's name as it runs, then either
// "PASSED TESTS" at the top or "Failed" with a code under the test that
// failed, and stop there.
struct SoundCase {
  const char* label;
  const char* rom;
  bool fastDSP;                // "Hacks/DSP/Fast"
  uint32_t frames;             // enough for the whole run
  const char* failing;         // the test expected to fail, or nullptr
  const char* reason;          // why it fails here
};

const SoundCase soundCases[] = {
  {"spc_timer", "spc_timer", true, 600, nullptr, nullptr},
  {"spc_mem_access_times", "spc_mem_access_times", true, 1200, nullptr, nullptr},
  {"spc_smp", "spc_smp", true, 3000, "CPU/verify IPL ROM",
   "checks a checksum of the whole boot ROM, and the boot program here is our own, not the console's"},
  {"spc_dsp6", "spc_dsp6", false, 12000, nullptr, nullptr},  // all pass after about 9200 frames
  {"spc_dsp6_FastDSP", "spc_dsp6", true, 3000, "Envelope/hidden env 0 at kon",
   "the fast S-DSP runs a whole sample per call, so the sound CPU's register accesses meet it at sample "
   "rather than step boundaries"},
};

auto PrintTo(const SoundCase& sound, std::ostream* out) -> void { *out << sound.label; }

class SoundScreens : public testing::TestWithParam<SoundCase> {};

TEST_P(SoundScreens, ShowTheirVerdict) {
  auto& sound = GetParam();
  // Between tests each ROM jumps back into the boot program at $FFC0 after
  // checking that it starts with $CD (MOV X,#imm, as the console's own
  // does); any other first byte makes it wait there for good.
  if(SuperFamicom::IPLROM[0] != 0xcd) {
    GTEST_SKIP() << "these ROMs wait forever unless the boot program at $FFC0 begins with $CD (mov x,#imm); "
                    "ours begins with $" << std::hex << int(SuperFamicom::IPLROM[0]);
  }
  Headless::Host host;
  ASSERT_TRUE(host.configure("Hacks/DSP/Fast", sound.fastDSP ? "true" : "false"));
  ASSERT_TRUE(bootROM(host, std::string("spc-screens/") + sound.rom + ".sfc", true));
  std::string text;
  host.runUntil(sound.frames, [&] {
    text = screenText();
    return shows(text, "PASSED TESTS") || shows(text, "Failed");
  });
  if(!sound.failing) {
    EXPECT_TRUE(shows(text, "PASSED TESTS")) << text;
    return;
  }
  ASSERT_TRUE(shows(text, "Failed")) << "expected " << sound.failing << " to fail (" << sound.reason << "):\n" << text;
  // The failing test is the last name printed above the verdict.
  auto verdict = text.find("Failed");
  auto name = text.rfind(sound.failing, verdict);
  EXPECT_NE(name, std::string::npos) << "another test failed:\n" << text;
  RecordProperty("expectedFailure", sound.reason);
}

INSTANTIATE_TEST_SUITE_P(ROMs, SoundScreens, testing::ValuesIn(soundCases),
  [](const testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.label); });

}
