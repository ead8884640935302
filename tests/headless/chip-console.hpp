#pragma once

// Headless::ChipConsole: a test game with a coprocessor on the whole
// console, booted from power-on with the fast renderer and no entropy, whose
// program leaves its results in memory. The parameter of a state test says
// whether its states are synchronized.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <headless/host.hpp>

namespace Headless {

struct ChipConsole : testing::TestWithParam<bool> {
  ChipConsole(molv::vector<uint8_t> image, std::string location, uint32_t resultsAt, uint32_t resultsCount)
    : image(std::move(image)), location(std::move(location)), resultsAt(resultsAt), resultsCount(resultsCount) {}

  void SetUp() override {
    ASSERT_TRUE(host.start(image, location.c_str(), {{"Hacks/PPU/Fast", "true"}, {"Hacks/Entropy", "None"}}));
  }
  auto results() -> std::vector<uint8_t> { return host.read(resultsAt, resultsCount); }

  static auto stateKind(const testing::TestParamInfo<bool>& info) -> std::string {
    return info.param ? "Synchronized" : "Raw";
  }

  Host host;
  molv::vector<uint8_t> image;
  std::string location;
  uint32_t resultsAt;
  uint32_t resultsCount;
};

}
