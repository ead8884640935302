// A synchronized save brings every thread to a stopping point; the console
// must then go on exactly as one that was never saved. These ROMs keep the
// S-CPU and the sound CPU talking through the ports, so a thread that runs
// past a port on the way to its stopping point shows at once.

#include "console-roms.hpp"

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tarquil::test {
namespace {

struct ContinuityCase {
  const char* rom;
  const char* method;
};

auto operator<<(std::ostream& out, const ContinuityCase& c) -> std::ostream& { return out << c.rom << " " << c.method; }

struct Run {
  std::vector<std::vector<uint16_t>> pictures;
  std::vector<double> samples;
  bool saved = false;
};

constexpr uint32_t Frames = 100;
constexpr uint32_t SaveAfter = 60;

// |save|: a synchronized state after frame SaveAfter. The sound made while
// the save runs the threads to their stopping points is kept with the rest.
auto record(const ContinuityCase& c, bool save) -> Run {
  Run run;
  Headless::Host host;
  host.keepSamples = true;
  if(!host.configure("System/Serialization/Method", c.method)) {
    ADD_FAILURE() << "no method " << c.method;
    return run;
  }
  if(!bootROM(host, c.rom, false)) return run;
  for(uint32_t frame = 1; frame <= Frames; frame++) {
    host.run(1);
    run.pictures.push_back(host.frame().pixels);
    run.samples.insert(run.samples.end(), host.samples().begin(), host.samples().end());
    if(save && frame == SaveAfter) {
      host.clearSamples();
      run.saved = host.interface().serialize(true).size() != 0;
      run.samples.insert(run.samples.end(), host.samples().begin(), host.samples().end());
    }
  }
  return run;
}

struct SaveContinuity : testing::TestWithParam<ContinuityCase> {};

TEST_P(SaveContinuity, LeavesTheFollowingFramesAndSoundAlone) {
  auto plain = record(GetParam(), false);
  auto saved = record(GetParam(), true);
  ASSERT_TRUE(saved.saved);
  ASSERT_EQ(plain.pictures.size(), Frames);
  ASSERT_EQ(saved.pictures.size(), Frames);
  for(uint32_t n = SaveAfter; n < Frames; n++) {
    ASSERT_TRUE(saved.pictures[n] == plain.pictures[n]) << "frame " << n + 1;
  }
  // The threads' stopping points only move where the sound is cut into frames.
  ASSERT_EQ(saved.samples.size(), plain.samples.size());
  for(size_t n = 0; n < plain.samples.size(); n++) {
    ASSERT_EQ(saved.samples[n], plain.samples[n]) << "sample value " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(ConsoleROMs, SaveContinuity, testing::Values(
  ContinuityCase{"cpu-spc-suite/spctest.sfc", "Fast"},
  ContinuityCase{"cpu-spc-suite/spctest.sfc", "Strict"},
  ContinuityCase{"spc-screens/spc_mem_access_times.sfc", "Fast"},
  ContinuityCase{"spc-screens/spc_mem_access_times.sfc", "Strict"}),
  [](const auto& info) {
    std::string name = info.param.rom;
    name = name.substr(name.find('/') + 1);
    name = name.substr(0, name.find('.'));
    for(auto& ch : name) if(!isalnum(uint8_t(ch))) ch = '_';
    return name + info.param.method;
  });

}
}
