#pragma once

// The program's shell where it meets the drivers and the input
// manager: the picture through the video driver, the sound through the
// audio driver, the controllers through the mappings. The windows derive
// from it.

#include <frontend/program/program-shell.hpp>
#include <frontend/program/program.hpp>

struct DriverShell : ProgramShell {
  explicit DriverShell(Program& program) : program(program) {}

  auto pollVideo() -> void override { program.video->poll(); }
  auto clearAudio() -> void override { program.audio->clear(); }
  // The input manager's poll, and its hotkeys once their actions have a host.
  auto pollInput() -> void override;
  // The held Fast Forward and Rewind hotkeys.
  auto fastForwarding() -> bool override;
  auto rewinding() -> bool override;

  auto videoSize(uint32_t& width, uint32_t& height) -> void override;
  auto videoAcquire(uint32_t*& data, uint32_t& pitch, uint32_t width, uint32_t height) -> bool override;
  auto videoRelease() -> void override { program.video->release(); }
  auto videoOutput(uint32_t width, uint32_t height) -> void override { program.video->output(width, height); }
  auto videoFormat() -> molv::string override { return program.video->format(); }
  // The output modes' sizes from the scaling maths.
  auto outputSize(const molv::string& mode, uint32_t viewportWidth, uint32_t viewportHeight, uint32_t frameWidth,
                  uint32_t frameHeight, uint32_t& width, uint32_t& height) -> void override;
  auto blankVideo() -> void override { program.video->clear(); }
  auto inputFrame() -> void override;
  auto inputValue(uint32_t port, uint32_t device, uint32_t input) -> int16_t override;
  auto audioOutput(const double* samples) -> void override { program.audio->output(samples, 2); }
  // Palette and blur are the program's; this adds volume, balance and rate.
  auto updateOutput() -> void override;
  auto releaseHeldHotkeys() -> void override;

  Program& program;
};
