/*
 * Checks how a Configuration record turns into indented text and back, and how single options are
 * read and set by a slash-separated key. Writing a whole text starts again from the defaults and
 * then applies the keys it names, while writing one key leaves the other options as they were.
 * Most checks compare the text of read() with that of another record, so a stray change to any
 * option that is written out shows up. The tests that write do so on local records, never on the
 * global one.
 */
#include <gtest/gtest.h>

#include <superfamicom/system/configuration.hpp>

#include <ostream>
#include <string>
#include <vector>

using SuperFamicom::Configuration;

namespace {

// Built from pointer and length into a std::string, which gtest can compare with literals and
// print on failure.
auto str(const molv::string& text) -> std::string { return {text.data(), text.size()}; }

// Empty lines inside the text are kept, and a last line without a newline still counts: "a\n\nb"
// gives "a", "" and "b". A closing newline adds no extra empty line.
auto linesOf(const molv::string& text) -> std::vector<std::string> {
  std::vector<std::string> lines;
  std::string all = str(text), line;
  for(char c : all) {
    if(c == '\n') { lines.push_back(line); line.clear(); }
    else line += c;
  }
  if(!line.empty()) lines.push_back(line);
  return lines;
}

// Every key with its default, in document order (RenderCycle after Deinterlace).
struct Option {
  const char* key;
  const char* value;
};

// The test below looks up just the keys listed here, so a new option is covered only once it has a
// row. Values are the exact text that read(key) returns.
const Option defaults[] = {
  {"System/CPU/Version", "2"},
  {"System/PPU1/Version", "1"},
  {"System/PPU1/VRAM/Size", "65536"},
  {"System/PPU2/Version", "3"},
  {"System/Serialization/Method", "Fast"},
  {"Video/BlurEmulation", "true"},
  {"Video/ColorEmulation", "true"},
  {"Hacks/Hotfixes", "true"},
  {"Hacks/Entropy", "Low"},
  {"Hacks/CPU/Overclock", "100"},
  {"Hacks/CPU/FastMath", "false"},
  {"Hacks/CPU/FastJoypadPolling", "false"},
  {"Hacks/PPU/Fast", "true"},
  {"Hacks/PPU/Deinterlace", "true"},
  {"Hacks/PPU/RenderCycle", "512"},
  {"Hacks/PPU/NoSpriteLimit", "false"},
  {"Hacks/PPU/NoVRAMBlocking", "false"},
  {"Hacks/PPU/Mode7/Scale", "1"},
  {"Hacks/PPU/Mode7/Perspective", "true"},
  {"Hacks/PPU/Mode7/Supersample", "false"},
  {"Hacks/PPU/Mode7/Mosaic", "true"},
  {"Hacks/DSP/Fast", "true"},
  {"Hacks/DSP/Cubic", "false"},
  {"Hacks/DSP/EchoShadow", "false"},
  {"Hacks/Coprocessor/DelayedSync", "true"},
  {"Hacks/Coprocessor/PreferHLE", "false"},
  {"Hacks/SA1/Overclock", "100"},
  {"Hacks/SuperFX/Overclock", "100"},
};

TEST(ConfigurationText, DefaultRecordAnswersEveryKeyWithItsDefault) {
  Configuration configuration;
  for(auto& option : defaults) {
    EXPECT_EQ(str(configuration.read(option.key)), option.value) << option.key;
  }
}

TEST(ConfigurationText, NestsKeysByTwoBlanksInDocumentOrder) {
  Configuration configuration;
  auto lines = linesOf(configuration.read());
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "System");
  EXPECT_EQ(lines[1], "  CPU");
  EXPECT_EQ(lines[2], "    Version: 2");

  uint32_t deinterlace = 0;
  for(uint32_t i = 0; i < lines.size(); i++) {
    if(lines[i] == "    Deinterlace: true") deinterlace = i;
  }
  ASSERT_NE(deinterlace, 0u);
  ASSERT_LT(deinterlace + 1, lines.size());
  EXPECT_EQ(lines[deinterlace + 1], "    RenderCycle: 512");
  EXPECT_EQ(lines[deinterlace + 2], "    NoSpriteLimit: false");

  // Numbers are written in decimal, never with a prefix.
  bool found = false;
  // Six blanks put Size three levels down, below System, PPU1 and VRAM.
  for(auto& line : lines) found |= line == "      Size: 65536";
  EXPECT_TRUE(found);
}

TEST(ConfigurationText, RoundTripCarriesEveryChangedOption) {
  Configuration source;
  // Each value set here differs from its default; one that equalled it would pass even if the text
  // left the option out.
  source.system.cpu.version = 1;
  source.system.serialization.method = "Strict";
  source.video.blurEmulation = false;
  source.hacks.entropy = "High";
  source.hacks.cpu.overclock = 400;
  source.hacks.ppu.renderCycle = 256;
  source.hacks.ppu.noSpriteLimit = true;
  source.hacks.ppu.mode7.scale = 4;
  source.hacks.ppu.mode7.supersample = true;
  source.hacks.dsp.cubic = true;
  source.hacks.coprocessor.preferHLE = true;
  source.hacks.superfx.overclock = 800;

  Configuration target;
  target.hacks.sa1.overclock = 300;  // not in the source's changes: reset to 100
  ASSERT_TRUE(target.write(source.read()));
  // Comparing the full texts also covers the options that have no check of their own below.
  EXPECT_EQ(str(target.read()), str(source.read()));
  EXPECT_EQ(target.hacks.sa1.overclock, 100u);
  EXPECT_EQ(target.hacks.superfx.overclock, 800u);
  EXPECT_EQ(str(target.system.serialization.method), "Strict");
  EXPECT_TRUE(target.hacks.ppu.noSpriteLimit);
}

TEST(ConfigurationText, UnknownAndInnerKeysAnswerEmpty) {
  Configuration configuration;
  // Two inner nodes, a missing leaf under a real parent, a missing root and the empty key all give
  // the same answer, so an empty result does not tell them apart.
  for(const char* key : {"Hacks/PPU", "Hacks", "System/CPU/Revision", "Nothing", ""}) {
    EXPECT_EQ(str(configuration.read(key)), "") << key;
  }
}

TEST(ConfigurationWholeText, OnlyTheGivenKeysDepartFromTheDefaults) {
  Configuration configuration;
  // Neither of these two is named in the text, so the write must bring them back to true and 3.
  configuration.hacks.ppu.fast = false;
  configuration.system.ppu2.version = 1;
  EXPECT_TRUE(configuration.write("Hacks\n  DSP\n    Cubic: true\n"));
  EXPECT_TRUE(configuration.hacks.dsp.cubic);
  EXPECT_TRUE(configuration.hacks.ppu.fast);
  EXPECT_EQ(configuration.system.ppu2.version, 3u);
  // With the one given key undone by hand, the record must equal a fresh one.
  configuration.hacks.dsp.cubic = false;
  EXPECT_EQ(str(configuration.read()), str(Configuration{}.read()));
}

TEST(ConfigurationWholeText, EmptyOrBrokenTextFailsWithDefaults) {
  // Neither broken text is qel: a root node may not be indented, and a
  // quoted value must be closed.
  for(const char* text : {"", "\n\n", "  Hacks\n    DSP\n", "Hacks=\"open\n"}) {
    Configuration configuration;
    // Changed beforehand, so that the comparison proves a failed write resets the record instead
    // of leaving it untouched.
    configuration.hacks.cpu.fastMath = true;
    configuration.hacks.entropy = "None";
    EXPECT_FALSE(configuration.write(text)) << text;
    EXPECT_EQ(str(configuration.read()), str(Configuration{}.read())) << text;
  }
}

TEST(ConfigurationWholeText, TakesSystemKeysAndAnyNumberForm) {
  Configuration configuration;
  // Hexadecimal 0x1 reads as 1, and the ' in 1'000 is a digit separator, giving 1000.
  EXPECT_TRUE(configuration.write("System\n  CPU\n    Version: 0x1\nHacks\n  CPU\n    Overclock: 1'000\n"));
  EXPECT_EQ(configuration.system.cpu.version, 1u);
  EXPECT_EQ(configuration.hacks.cpu.overclock, 1000u);
}

struct SetCase {
  const char* key;
  const char* value;
  // When true, System keys are refused: the same "1" for System/CPU/Version is taken with false,
  // but with true the answer stays "2".
  bool loaded;
  // The expected return value, which is not the same as "something changed": an inner node such as
  // Hacks/PPU returns true and alters nothing.
  bool accepted;
  const char* answer;  // read back after the call
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of SetCase;
// without it a failing case would be shown as raw bytes.
auto PrintTo(const SetCase& c, std::ostream* os) -> void {
  *os << c.key << "=" << c.value << (c.loaded ? " (loaded)" : "");
}

class ConfigurationSet : public ::testing::TestWithParam<SetCase> {};

TEST_P(ConfigurationSet, AppliesTheRules) {
  auto& c = GetParam();
  Configuration configuration;
  EXPECT_EQ(configuration.write(c.key, c.value, c.loaded), c.accepted);
  EXPECT_EQ(str(configuration.read(c.key)), c.answer);
}

// Each case runs on a fresh record, so their order does not matter. Numbers are read as far as
// they go: "$c8" is 12 * 16 + 8 = 200, "12abc" stops at 12, "abc" gives 0 and is still accepted,
// and 4294967297 is 2^32 + 1, which leaves 1.
INSTANTIATE_TEST_SUITE_P(Cases, ConfigurationSet, ::testing::Values(
  SetCase{"System/CPU/Version", "1", false, true, "1"},
  SetCase{"System/CPU/Version", "1", true, false, "2"},
  SetCase{"System/PPU1/VRAM/Size", "131072", true, false, "65536"},
  SetCase{"system/CPU/Version", "1", true, false, ""},     // not a key: keys are case-sensitive
  SetCase{"Hacks/PPU/Fast", "false", false, true, "false"},
  SetCase{"Hacks/PPU/Fast", "false", true, true, "false"},
  SetCase{"Hacks/PPU/Fast", "TRUE", false, true, "false"},   // only "true" is true
  SetCase{"Hacks/PPU/Fast", " true ", false, true, "true"},  // values are trimmed
  SetCase{"Hacks/CPU/Overclock", "0x96", false, true, "150"},
  SetCase{"Hacks/CPU/Overclock", "$c8", false, true, "200"},
  SetCase{"Hacks/CPU/Overclock", "12abc", false, true, "12"},
  SetCase{"Hacks/CPU/Overclock", "abc", false, true, "0"},
  SetCase{"Hacks/CPU/Overclock", "4294967297", false, true, "1"},  // cut to 32 bits
  SetCase{"Hacks/Entropy", "  High\t", false, true, "High"},
  SetCase{"Hacks/Entropy", "Whatever", false, true, "Whatever"},  // not checked here
  SetCase{"Hacks/PPU/Warp", "true", false, false, ""},
  SetCase{"Hacks/PPU", "x", false, true, ""},  // an inner node: accepted, nothing changes
  SetCase{"Hacks", "x", false, true, ""}
));

TEST(ConfigurationSetOne, KeepsEveryOtherOptionAsItWas) {
  Configuration configuration;
  // Three values away from their defaults, one of them a System option, which would fall back if
  // setting a single key reset the record as a whole text does.
  configuration.hacks.ppu.mode7.scale = 6;
  configuration.hacks.entropy = "None";
  configuration.system.ppu1.vram.size = 0x20000;
  ASSERT_TRUE(configuration.write("Hacks/DSP/EchoShadow", "true", true));
  EXPECT_TRUE(configuration.hacks.dsp.echoShadow);
  EXPECT_EQ(configuration.hacks.ppu.mode7.scale, 6u);
  EXPECT_EQ(str(configuration.hacks.entropy), "None");
  EXPECT_EQ(configuration.system.ppu1.vram.size, 0x20000u);

  // An inner key changes nothing at all.
  auto before = str(configuration.read());
  ASSERT_TRUE(configuration.write("Hacks/PPU", "false", false));
  EXPECT_EQ(str(configuration.read()), before);
}

TEST(ConfigurationSetOne, GlobalRecordStartsAtTheDefaults) {
  // Holds only while no test in the same process has changed the global record before this one
  // runs.
  EXPECT_EQ(str(SuperFamicom::configuration.read()), str(Configuration{}.read()));
}

}
