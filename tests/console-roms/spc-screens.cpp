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
  const char* name;
  uint32_t frames;             // enough for the whole run
  const char* failing;         // the test expected to fail, or nullptr
  const char* reason;          // why it fails here
};

const SoundCase soundCases[] = {
  {"spc_timer", 600, nullptr, nullptr},
  {"spc_mem_access_times", 1200, nullptr, nullptr},
  {"spc_smp", 3000, "CPU/verify IPL ROM",
   "checks a checksum of the whole boot ROM, and the boot program here is our own, not the console's"},
  {"spc_dsp6", 20000, "Envelope/hidden env 0 at kon", "S-DSP envelope at key-on: under investigation"},
};

auto PrintTo(const SoundCase& sound, std::ostream* out) -> void { *out << sound.name; }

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
  ASSERT_TRUE(bootROM(host, std::string("spc-screens/") + sound.name + ".sfc", true));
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
  [](const testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

}
