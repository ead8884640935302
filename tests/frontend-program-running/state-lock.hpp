#pragma once

// A running game with a saved state, and a shell whose clock runs only in
// the program's pauses: the fixture of the state archive's lock tests.

#include "running.hpp"

#include <functional>

#include <molv/file-lock.hpp>

namespace tarquil::test {

struct SetClockShell : PlayShell {
  auto milliseconds() -> uint64_t override { return now; }
  auto sleep(uint32_t microseconds) -> void override {
    now += microseconds / 1000;
    if(onSleep) onSleep();
  }
  uint64_t now = 5000;
  std::function<void()> onSleep;
};

struct StateLock : RunningGame {
  using ScratchFolder::folder;
  using ScratchFolder::native;
  using ScratchFolder::put;
  SetClockShell clockShell;

  void SetUp() override {
    RunningGame::SetUp();
    open();
    passes(2);
    ASSERT_TRUE(program.saveState("Managed/Base"));
    program.shell = &clockShell;
  }
  auto message() -> std::string { return clockShell.messages.empty() ? "" : clockShell.messages.back(); }
  auto archive() -> std::string { return at("Counter.vkz").data(); }
  auto lockName() -> molv::string { return at(".vkz.lock"); }
  // The archive lies beside the game: named alone.
  auto busy(const char* name) -> std::string {
    return "Try [" + std::string(name) + "] again: the state archive Counter.vkz is in use by another program";
  }
};

}
