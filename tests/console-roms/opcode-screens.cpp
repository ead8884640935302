#include "console-roms.hpp"

#include <headless/picture.hpp>

#include <cstdio>
#include <tuple>

namespace {

using Headless::Picture;
using tarquil::test::bootROM;
using tarquil::test::snesROM;

// Each ROM runs its instruction group and prints a table of results; the
// picture must then equal the screenshot beside it. The SPC700 ones page
// through several opcodes before the last screen, which takes about 1700
// frames.
constexpr uint32_t FrameLimit = 2400;

struct ScreenCase {
  const char* name;
  std::vector<Headless::Region> ignored = {};
  const char* reason = nullptr;  // why the ignored part differs
};

const ScreenCase screenCases[] = {
  {"CPUADC"}, {"CPUAND"}, {"CPUASL"}, {"CPUBIT"}, {"CPUBRA"}, {"CPUCMP"}, {"CPUDEC"}, {"CPUEOR"},
  {"CPUINC"}, {"CPUJMP"}, {"CPULDR"}, {"CPULSR"}, {"CPUMOV"},
  // After STP the ROM asks for a reset and then prints PASS in the STP row,
  // trusting that the reset kept the picture registers: this console clears
  // them at reset (and the dot-based renderer refills CGRAM), so the line
  // printed afterwards never shows. The rest of the table is compared.
  {"CPUMSC", {{200, 94, 32, 8}},
   "STP row: PASS appears only after a reset that keeps the picture registers, which this console clears"},
  {"CPUORA"}, {"CPUPHL"}, {"CPUPSR"}, {"CPURET"}, {"CPUROL"}, {"CPUROR"}, {"CPUSBC"}, {"CPUSTR"},
  {"CPUTRN"},
  {"SPC700ADC"}, {"SPC700AND"}, {"SPC700DEC"}, {"SPC700EOR"}, {"SPC700INC"}, {"SPC700ORA"}, {"SPC700SBC"},
};

auto PrintTo(const ScreenCase& screen, std::ostream* out) -> void { *out << screen.name; }

class OpcodeScreens : public testing::TestWithParam<std::tuple<ScreenCase, bool>> {};

TEST_P(OpcodeScreens, MatchTheScreenshot) {
  auto& [screen, fast] = GetParam();
  std::string error;
  auto expected = Picture::fromPNG(snesROM(std::string("opcode-screens/") + screen.name + ".png"), &error);
  ASSERT_TRUE(expected) << error;

  Headless::Host host;
  ASSERT_TRUE(bootROM(host, std::string("opcode-screens/") + screen.name + ".sfc", fast));
  bool matched = host.runUntil(FrameLimit, [&] {
    return !Headless::compare(expected, host.picture(), screen.ignored);
  });
  if(!matched) {
    auto shot = testing::TempDir() + screen.name + (fast ? "-fast" : "-dot") + ".png";
    Headless::writePNG(host.picture(), shot);
    FAIL() << Headless::compare(expected, host.picture(), screen.ignored).describe(expected, host.picture())
           << " after " << FrameLimit << " frames; the last picture is " << shot;
  }
  if(screen.reason) RecordProperty("ignored", screen.reason);
}

INSTANTIATE_TEST_SUITE_P(Screens, OpcodeScreens,
  testing::Combine(testing::ValuesIn(screenCases), testing::Bool()),
  [](const testing::TestParamInfo<OpcodeScreens::ParamType>& info) {
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_Fast" : "_Dot");
  });

}
