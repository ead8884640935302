#pragma once

// The runner's view of the program: the run mode, the clocks
// through the shell, the video and audio drivers and the input poll
// straight from the program, the held hotkeys, the status bar.

#include <frontend/program/runner.hpp>

struct Program;

struct ProgramRunnerHost : RunnerHost {
  explicit ProgramRunnerHost(Program& program) : program(program) {}

  auto quitting() -> bool override;
  auto paused() -> bool override;
  auto frameAdvance() -> bool override;
  auto fastForwarding() -> bool override;
  auto rewinding() -> bool override;
  auto updateStatus() -> void override;
  auto pollVideo() -> void override;
  auto pollInput() -> void override;
  auto clearAudio() -> void override;
  auto sleep(uint32_t microseconds) -> void override;
  auto seconds() -> uint64_t override;
  auto showMessage(const char* key) -> void override;

  Program& program;
};
