/*
 * Runs every listed ROM under both renderers until its picture equals the reference PNG, or the
 * frame limit ends the run and the last picture is saved for inspection.
 */
#include "console-roms.hpp"

#include <headless/picture.hpp>

#include <cstdio>
#include <tuple>

namespace {

using Headless::Picture;

// Each ROM runs one group of Super FX instructions on the chip and prints a
// table of results; the picture must then equal the screenshot beside it.
constexpr uint32_t FrameLimit = 600;

auto gsuROM(const std::string& name) -> std::string {
  return std::string(TARQUIL_TESTDATA) + "/chips/gsu-screens/" + name;
}

// Each entry is the stem of both a .sfc and a .png, and becomes part of a test name, so only
// letters, digits and underscores fit.
const char* const screenCases[] = {
  "GSUADC", "GSUADD", "GSUAND", "GSUASR", "GSUBIC", "GSUCACHEINJECT", "GSUCMP", "GSUDEC", "GSUDIV2", "GSUFMULT",
  "GSUHIB", "GSUIBT", "GSUINC", "GSUIWT", "GSULMULT", "GSULOB", "GSULSR", "GSUMERGE", "GSUMOVE", "GSUMOVES",
  "GSUMULT", "GSUNOT", "GSUOR", "GSUROL", "GSUROR", "GSUSBC", "GSUSEX", "GSUSUB", "GSUSWAP", "GSUUMULT", "GSUXOR",
};

class GSUScreens : public testing::TestWithParam<std::tuple<const char*, bool>> {};

TEST_P(GSUScreens, MatchTheScreenshot) {
  auto& [name, fast] = GetParam();
  std::string error;
  auto expected = Picture::fromPNG(gsuROM(std::string(name) + ".png"), &error);
  ASSERT_TRUE(expected) << error;

  Headless::Host host;
  ASSERT_TRUE(host.insert(gsuROM(std::string(name) + ".sfc")));
  ASSERT_TRUE(host.configure("Hacks/PPU/Fast", fast ? "true" : "false"));
  // Without entropy, state the ROM never sets does not vary between runs, which an exact
  // comparison needs.
  ASSERT_TRUE(host.configure("Hacks/Entropy", "None"));
  ASSERT_TRUE(host.boot());
  // A difference converts to true, so a half-printed table just keeps the run going; the empty
  // list leaves no region out.
  bool matched = host.runUntil(FrameLimit, [&] { return !Headless::compare(expected, host.picture(), {}); });
  if(!matched) {
    // The suffix keeps the two renderers' pictures apart.
    auto shot = testing::TempDir() + name + (fast ? "-fast" : "-dot") + ".png";
    Headless::writePNG(host.picture(), shot);
    FAIL() << Headless::compare(expected, host.picture(), {}).describe(expected, host.picture()) << " after "
           << FrameLimit << " frames; the last picture is " << shot;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, GSUScreens, testing::Combine(testing::ValuesIn(screenCases), testing::Bool()),
  [](const testing::TestParamInfo<GSUScreens::ParamType>& info) {
    // GSUADC with true becomes GSUADC_Fast.
    return std::string(std::get<0>(info.param)) + (std::get<1>(info.param) ? "_Fast" : "_Dot");
  });

}
