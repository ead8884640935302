/*
 * Asks the bound program afresh on each call; modal() needs its shell set.
 */
#include <frontend/program/program-window.hpp>

#include <frontend/program/program.hpp>

auto ProgramWindowState::focused() -> bool { return program.focused(); }
auto ProgramWindowState::modal() -> bool { return program.shell->modal(); }
