#include "fixture.hpp"

#include <cstring>
#include <memory>

#include <frontend/filter/ntsc.hpp>

namespace {

using namespace FilterTest;
namespace NTSC = Filter::NTSC;

struct Preset {
  const char* name;
  const NTSC::Setup& (*setup)();
  const NTSC::Kernel* (*kernel)();
};
const Preset presets[] = {
  {"NTSC (RF)", Filter::NTSC_RF::setup, Filter::NTSC_RF::kernel},
  {"NTSC (Composite)", Filter::NTSC_Composite::setup, Filter::NTSC_Composite::kernel},
  {"NTSC (S-Video)", Filter::NTSC_SVideo::setup, Filter::NTSC_SVideo::kernel},
  {"NTSC (RGB)", Filter::NTSC_RGB::setup, Filter::NTSC_RGB::kernel},
};

TEST(NTSCKernel, EntryIndexDropsTheLowBitsOfTheOuterFields) {
  struct Row { uint16_t colour; uint32_t index; };
  const Row rows[] = {{0x7fff, 0x1fff}, {0x0000, 0}, {0x0001, 0}, {0x0400, 0}, {0x0401, 0}, {0x0002, 0x0200},
                      {0x0020, 0x0010}, {0x0800, 0x0001}, {0x03e0, 0x01f0}};
  for(auto row : rows) EXPECT_EQ(NTSC::entryIndex(row.colour), row.index) << std::hex << row.colour;
}

auto PrintTo(const Preset& preset, std::ostream* out) -> void { *out << preset.name; }

class NTSCPreset : public testing::TestWithParam<Preset> {};

// After the error correction every group of six values that one output
// pixel adds up sums exactly to the entry's colour, in every burst.
TEST_P(NTSCPreset, EveryKernelGroupSumsToItsTarget) {
  auto& preset = GetParam();
  auto table = preset.kernel();
  ASSERT_TRUE(table);
  uint64_t wrong = 0;
  for(uint32_t e = 0; e < NTSC::Entries; e++) {
    uint32_t target = NTSC::target(preset.setup(), e);
    for(uint32_t burst = 0; burst < 3; burst++) {
      auto v = table->entry[e] + burst * NTSC::BurstSize;
      for(uint32_t i = 0; i < 7; i++) {
        uint32_t sum = v[i] + v[(i + 12) % 14 + 14] + v[(i + 10) % 14 + 28] + v[i + 7] + v[i + 19] + v[i + 31];
        wrong += sum != target;
      }
    }
  }
  EXPECT_EQ(wrong, 0u);
}

// A flat picture keeps one colour away from the row ends, at every phase
// and on normal and high-resolution rows alike.
TEST_P(NTSCPreset, UniformColoursAwayFromTheRowEnds) {
  auto& preset = GetParam();
  auto& entry = find(preset.name);
  struct Row { uint16_t colour, shown; };
  for(auto row : {Row{0x7fff, 0x7bfe}, Row{0x03e0, 0x03e0}, Row{0x1234, 0x0e13}}) {
    for(uint32_t width : {256u, 512u}) {
      Input input(width, 3);  // three rows: three phases
      input.fill(row.colour);
      for(uint32_t render = 0; render < 2; render++) {
        auto out = run(entry, input);
        ASSERT_EQ(out.width, 602u);
        ASSERT_EQ(out.height, 3u);
        uint64_t wrong = 0;
        for(uint32_t y = 0; y < 3; y++)
          for(uint32_t x = 14; x < 602 - 14; x++) wrong += out.at(x, y) != row.shown;
        EXPECT_EQ(wrong, 0u) << std::hex << row.colour << std::dec << " at width " << width << ", e.g. "
                             << std::hex << out.at(301, 0);
      }
    }
  }
}

// The low bits of the outer fields do not reach the table.
TEST_P(NTSCPreset, ColoursDifferingInBit0Or10LookAlike) {
  auto& entry = find(GetParam().name);
  Input input(256, 3);
  for(uint32_t y = 0; y < 3; y++)
    for(uint32_t x = 0; x < 256; x++) input.at(x, y) = uint16_t((x * 0x0842 + y * 0x1111) & 0x7bde);
  auto plain = run(entry, input);
  for(uint16_t bit : {0x0001, 0x0400}) {
    auto changed = input;
    for(auto& value : changed.pixels) value |= bit;
    run(entry, input);  // "NTSC (RF)" back at the phase of the first render
    EXPECT_EQ(run(entry, changed), plain) << std::hex << bit;
  }
}

INSTANTIATE_TEST_SUITE_P(Presets, NTSCPreset, testing::ValuesIn(presets),
                         [](const auto& info) { return testName(find(info.param.name)); });

// Fields are merged when asked, and also when neither kind of crosstalk is
// left (artifacts and fringing both -1).
TEST(NTSCKernel, FieldsMergeWithoutCrosstalkAsWhenAsked) {
  auto setup = Filter::NTSC_SVideo::setup();
  ASSERT_EQ(setup.mergeFields, 1);
  setup.mergeFields = 0;
  auto unasked = std::make_unique<NTSC::Kernel>();
  NTSC::initialize(*unasked, setup);
  auto asked = Filter::NTSC_SVideo::kernel();
  uint64_t unlike = 0;  // values 126 and 127 of an entry are never written
  for(uint32_t e = 0; e < NTSC::Entries; e++) unlike += std::memcmp(unasked->entry[e], asked->entry[e], 126 * 4) != 0;
  EXPECT_EQ(unlike, 0u);

  // With crosstalk the three bursts differ until they are merged.
  auto rf = Filter::NTSC_RF::kernel();
  auto composite = Filter::NTSC_Composite::kernel();
  uint64_t burstsDiffer = 0, differences = 0;
  for(uint32_t e = 0; e < NTSC::Entries; e++) {
    burstsDiffer += std::memcmp(rf->entry[e], rf->entry[e] + NTSC::BurstSize, NTSC::BurstSize * 4) != 0;
    differences += std::memcmp(rf->entry[e], composite->entry[e], 126 * 4) != 0;
  }
  EXPECT_GT(burstsDiffer, NTSC::Entries / 2);
  EXPECT_GT(differences, NTSC::Entries / 2);
}

// "NTSC (RF)" alternates its starting phase with every render; the others
// always start at phase 0.
TEST(NTSCPhase, OnlyRFAlternatesBetweenRenders) {
  Input input(256, 4);
  for(uint32_t y = 0; y < 4; y++)
    for(uint32_t x = 0; x < 256; x++) input.at(x, y) = x & 2 ? 0x7c00 : 0x03ff;
  auto rf = find("NTSC (RF)");
  auto first = run(rf, input), second = run(rf, input), third = run(rf, input);
  EXPECT_NE(first, second);
  EXPECT_EQ(first, third);
  for(auto name : {"NTSC (Composite)", "NTSC (S-Video)", "NTSC (RGB)"}) {
    auto a = run(find(name), input), b = run(find(name), input);
    EXPECT_EQ(a, b) << name;
  }
}

// Row widths: 3 input pixels to 7 output pixels, 6 to 7 on high-resolution
// rows; what a narrower picture leaves of the 602 columns is black.
TEST(NTSCRows, WidthsAndTheBlackTail) {
  struct Row { uint32_t width, written; };
  for(auto row : {Row{256, 602}, Row{255, 595}, Row{1, 7}, Row{4, 14}, Row{512, 602}, Row{511, 595}, Row{257, 301}}) {
    Input input(row.width, 2);
    input.fill(0x7fff);
    auto out = run(find("NTSC (Composite)"), input);
    ASSERT_EQ(out.width, 602u);
    EXPECT_EQ(row.written, row.width > 256 ? NTSC::blitHiresWidth(row.width) : NTSC::blitWidth(row.width));
    for(uint32_t y = 0; y < 2; y++) {
      EXPECT_NE(out.at(row.written - 4, y), 0u) << row.width;
      for(uint32_t x = row.written; x < 602; x++) EXPECT_EQ(out.at(x, y), 0u) << row.width << " column " << x;
    }
  }
}

}
