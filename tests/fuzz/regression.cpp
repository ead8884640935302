// Every fuzz target on its seeds and on every input the fuzzer ever found a
// fault with (findings/TARGET/*, kept as they were found): each must run
// through without a crash, a sanitizer report or a failed check.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <frontend/program/heuristics-super-famicom.hpp>
#include <frontend/program/patch-bps.hpp>
#include <frontend/program/patch-ips.hpp>
#include <frontend/settings/settings.hpp>
#include <frontend/tools/cheat-file.hpp>
#include <kestrin/video/opengl/manifest.hpp>
#include <molv/decode/bmp.hpp>
#include <molv/decode/inflate.hpp>
#include <molv/decode/png.hpp>
#include <molv/decode/zip.hpp>
#include <shellkit/seven-zip/archive.hpp>
#include <superfamicom/cartridge/cartridge.hpp>

#include "bytes.hpp"
#include "chips.hpp"
#include "patch-source.hpp"
#include "scratch.hpp"
#include "seeds.hpp"
#include "target.hpp"

namespace Fuzz {
  // Feeds each fuzz target's entry its built seeds and its saved findings inside one GoogleTest
  // process. A call to an entry doesn't show whether the input was accepted, so a second table
  // pairs some targets with a predicate that their seeds must satisfy. The state predicates share
  // the one global console and make sure the right game is loaded before they read it. PrintTo is
  // found by GoogleTest through the namespace of Target and puts the target's name in failure
  // messages.
  auto PrintTo(const Target& target, std::ostream* out) -> void { *out << target.name; }
}

namespace {

// The board's chip is there and did its work in the frames before its
// genuine state, and the state loads.
auto chipSeed(uint8_t board) -> bool {
  // Fetched before anything is read: the flags and memory below belong to whichever game the
  // console holds at that moment.
  auto& state = Fuzz::Chips::genuine(board);
  auto& console = Fuzz::Console::instance();
  auto& has = SuperFamicom::cartridge.has;
  auto wram = [&](uint32_t address) { return console.emulator.read(0x7e0000 + address); };
  bool worked = false;
  switch(board) {
  case Fuzz::Chips::SuperFX: worked = has.SuperFX && wram(0) != 0; break;             // the GSU stopped
  case Fuzz::Chips::SA1: worked = has.SA1 && (wram(0) & 0x0f) == 5; break;            // its message
  // The bytes join low first: 0x00 at 0x100 and 0x20 at 0x101 give 0x2000. The parentheses are
  // needed because == binds tighter than |.
  case Fuzz::Chips::DSP1: worked = has.DSP1 && (wram(0x100) | wram(0x101) << 8) == 0x2000; break;  // the product
  // This case and the next each rule out the other's flag, so a board taken for the wrong one of
  // the two fails.
  case Fuzz::Chips::HitachiDSP: worked = has.HitachiDSP && !has.Cx4 && SuperFamicom::hitachidsp.generalRegisters[0] == 5; break;
  case Fuzz::Chips::Cx4: worked = has.Cx4 && !has.HitachiDSP; break;
  }
  molv::serializer load(state.data(), uint32_t(state.size()));
  // A board that matches no case leaves worked false and fails without loading the state.
  return worked && console.emulator.unserialize(load);
}

// A seed that the decoder refuses at once leaves the fuzzer to find the
// format by itself: every seed must decode.
struct SeedCheck {
  const char* target;
  // A plain function pointer, so the lambdas in the table can't capture anything.
  bool (*decodes)(const Fuzz::Bytes& seed);
};

// Each name must be one that Fuzz::seeds() knows: an unknown one gets an empty list, which fails
// the test.
const SeedCheck seedChecks[] = {
  {"inflate", [](const Fuzz::Bytes& s) {
    // 64 KiB is ample: the sample text is 40 lines of at most 40 characters.
    std::vector<uint8_t> out(1 << 16);
    uint32_t room = uint32_t(out.size()), length = uint32_t(s.size());
    return molv::Decode::inflate(out.data(), room, s.data(), length) == 0;
  }},
  {"zip", [](const Fuzz::Bytes& s) {
    molv::Decode::ZIP zip;
    // The emptiness test guards file[0]; only the first entry is extracted, and its length must
    // match the size in the directory.
    return zip.open(s.data(), uint32_t(s.size())) && !zip.file.empty() && zip.extract(zip.file[0]).size() == zip.file[0].size;
  }},
  {"png", [](const Fuzz::Bytes& s) { molv::Decode::PNG png; return png.load(s.data(), uint32_t(s.size())); }},
  {"bmp", [](const Fuzz::Bytes& s) { molv::Decode::BMP bmp; return bmp.load(s.data(), uint32_t(s.size())); }},
  {"ips", [](const Fuzz::Bytes& s) {
    auto image = Fuzz::patchSource();
    return bool(Patch::applyIPS(image, Fuzz::vector(s.data(), s.size()), false, 0));
  }},
  {"bps", [](const Fuzz::Bytes& s) {
    auto image = Fuzz::patchSource();
    auto result = Patch::applyBPS(image, Fuzz::vector(s.data(), s.size()), 0);
    return bool(result) && result.failure.size() == 0;
  }},
  {"header", [](const Fuzz::Bytes& s) {
    auto image = Fuzz::vector(s.data(), s.size());
    return bool(ManifestHeuristics::SuperFamicom(image, "seed.sfc"));
  }},
  {"state-dot", [](const Fuzz::Bytes& s) {
    auto& console = Fuzz::Console::instance();
    molv::serializer state(s.data(), uint32_t(s.size()));
    // ready() must come first, since the seed is a state of the default game and needs that game
    // loaded with the same renderer.
    return console.ready(false) && console.emulator.unserialize(state);
  }},
  {"state-fast", [](const Fuzz::Bytes& s) {
    auto& console = Fuzz::Console::instance();
    molv::serializer state(s.data(), uint32_t(s.size()));
    return console.ready(true) && console.emulator.unserialize(state);
  }},
  {"seven-zip", [](const Fuzz::Bytes& s) {
    shellkit::sevenzip::Archive archive;
    // Both open() and extract() give an empty result on success, so a non-empty one is a failure.
    if(!archive.open(s.data(), s.size()).empty() || archive.entries().empty()) return false;
    std::vector<uint8_t> output;
    for(uint64_t n = 0; n < archive.entries().size(); n++) {
      if(!archive.extract(n, output).empty() || output.size() != archive.entries()[n].size) return false;
    }
    return true;
  }},
  {"settings", [](const Fuzz::Bytes& s) {
    // The destructor removes the whole scratch folder, so nothing is left for the next seed on
    // whichever path returns.
    Fuzz::ScratchFile file("seed-settings.qel");
    Settings loaded;
    loaded.location = file.path.c_str();
    // The comma operator runs load() before its message is taken; an empty key means that it
    // reported nothing.
    return file.write(s.data(), s.size()) && (loaded.load(), loaded.takeMessage().key.size() == 0) &&
           loaded.video.multiplier == Settings::MultiplierLimit;  // 99, clamped
  }},
  {"cheat-file", [](const Fuzz::Bytes& s) {
    Fuzz::ScratchFile file("seed.cht");
    CheatFile cheats;
    return file.write(s.data(), s.size()) && cheats.load(file.path.c_str()).size() == 2 && !cheats.damaged();
  }},
  {"shader-manifest", [](const Fuzz::Bytes& s) {
    // The first seed is taken with both passes, the second refused.
    auto end = std::find(s.begin(), s.end(), uint8_t(0));
    auto text = Fuzz::text(s.data(), size_t(end - s.begin()));
    auto manifest = kestrin::gl::Manifest::parse(molv::qel::unserialize(text, ""), "", 8192);
    // Only the first seed holds a zero byte, so finding one picks the expectation: two program
    // blocks give two passes, curvature and mask two settings.
    return end != s.end() ? manifest.refusal.size() == 0 && manifest.passes.size() == 2 && manifest.settings.size() == 2
                          : manifest.refusal.size() != 0;
  }},
  {"state-superfx", [](const Fuzz::Bytes&) { return chipSeed(Fuzz::Chips::SuperFX); }},
  {"state-sa1", [](const Fuzz::Bytes&) { return chipSeed(Fuzz::Chips::SA1); }},
  {"state-dsp1", [](const Fuzz::Bytes&) { return chipSeed(Fuzz::Chips::DSP1); }},
  {"state-hitachi-dsp", [](const Fuzz::Bytes&) { return chipSeed(Fuzz::Chips::HitachiDSP); }},
  {"state-cx4", [](const Fuzz::Bytes&) { return chipSeed(Fuzz::Chips::Cx4); }},
};

struct Seed : testing::TestWithParam<SeedCheck> {};

TEST_P(Seed, ReachesTheDecoder) {
  auto seeds = Fuzz::seeds(GetParam().target);
  ASSERT_FALSE(seeds.empty());
  // EXPECT rather than ASSERT, so one refused seed doesn't hide the result of those after it.
  for(uint32_t n = 0; n < seeds.size(); n++) EXPECT_TRUE(GetParam().decodes(seeds[n])) << "seed " << n;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Seed, testing::ValuesIn(seedChecks), [](const auto& info) {
  std::string text;
  // GoogleTest takes only letters, digits and underscores in these names: "state-dot" becomes
  // "state_dot". The cast keeps a negative char out of isalnum, where it is undefined.
  for(const char* c = info.param.target; *c; c++) text += std::isalnum((unsigned char)*c) ? *c : '_';
  return text;
});

struct FuzzTarget : testing::TestWithParam<Fuzz::Target> {};

TEST_P(FuzzTarget, RunsItsSeeds) {
  auto seeds = Fuzz::seeds(GetParam().name);
  ASSERT_FALSE(seeds.empty()) << "every target starts from seeds";
  for(auto& seed : seeds) GetParam().entry(seed.data(), seed.size());
}

TEST_P(FuzzTarget, RunsItsFindings) {
  // Relative to the working directory; a target without a folder there has no findings and passes.
  std::filesystem::path folder = std::filesystem::path("findings") / GetParam().name;
  std::vector<std::filesystem::path> files;
  if(std::filesystem::is_directory(folder)) {
    for(auto& entry : std::filesystem::directory_iterator(folder)) {
      if(entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  // Directory order is unspecified, and sorting makes runs repeatable where state outlives an
  // input.
  std::sort(files.begin(), files.end());
  for(auto& path : files) {
    SCOPED_TRACE(path.string());
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    GetParam().entry(input.data(), input.size());
  }
}

auto name(const testing::TestParamInfo<Fuzz::Target>& info) -> std::string {
  std::string text;
  for(char c : info.param.name) text += std::isalnum((unsigned char)c) ? c : '_';
  return text;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzTarget, testing::ValuesIn(Fuzz::targets()), name);

}
