#pragma once

// What the tests on the third-party console ROMs share: where the ROMs are,
// booting one in the headless host with either renderer, and reading the
// text they print.

#include <gtest/gtest.h>

#include <headless/host.hpp>
#include <headless/screen-text.hpp>

#include <string>

namespace tarquil::test {

inline auto snesROM(const std::string& relative) -> std::string {
  return std::string(TARQUIL_TESTDATA) + "/snes/" + relative;
}

// Inserts the ROM, picks the renderer and powers on; false with a failure
// reported when any step fails. Power-on memory is all zero ("Hacks/Entropy"
// None): some tests read memory that this console and the hardware fetch from
// different addresses, and what they then find must not depend on a seed.
inline auto bootROM(Headless::Host& host, const std::string& relative, bool fast) -> bool {
  if(!host.insert(snesROM(relative))) {
    ADD_FAILURE() << "cannot read " << snesROM(relative);
    return false;
  }
  if(!host.configure("Hacks/PPU/Fast", fast ? "true" : "false") || !host.configure("Hacks/Entropy", "None") ||
     !host.boot()) {
    ADD_FAILURE() << "the console does not load " << relative;
    return false;
  }
  return true;
}

// Background 1's tile map as text.
inline auto screenText() -> std::string {
  return Headless::joined(Headless::tileMapText(Headless::screenAddress(1)));
}

inline auto shows(const std::string& text, const char* word) -> bool { return text.find(word) != std::string::npos; }

inline auto rendererName(const testing::TestParamInfo<bool>& info) -> std::string { return info.param ? "Fast" : "Dot"; }

}
