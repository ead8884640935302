#pragma once

// The window state the runner and the input manager act on: the focus the
// program was last told of, and the shell's modal state.

#include <frontend/input/window-state.hpp>

struct Program;

struct ProgramWindowState : WindowState {
  explicit ProgramWindowState(Program& program) : program(program) {}

  auto focused() -> bool override;
  auto modal() -> bool override;

  Program& program;
};
