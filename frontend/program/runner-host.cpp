/*
 * Forwards the runner's questions and requests to the program, its shell and drivers, or the
 * shared hotkey state, keeping no copies, so each call sees the current value.
 */
#include <frontend/program/runner-host.hpp>

#include <frontend/input/hotkeys.hpp>
#include <frontend/program/program.hpp>

auto ProgramRunnerHost::quitting() -> bool { return program.shell->quitting(); }
// Pause and frame advance are values of one run mode, so at most one of these two holds.
auto ProgramRunnerHost::paused() -> bool { return program.runMode() == RunMode::Pause; }
auto ProgramRunnerHost::frameAdvance() -> bool { return program.runMode() == RunMode::FrameAdvance; }
auto ProgramRunnerHost::fastForwarding() -> bool { return hotkeyState.fastForwarding; }
auto ProgramRunnerHost::rewinding() -> bool { return hotkeyState.rewinding; }
auto ProgramRunnerHost::updateStatus() -> void { program.updateStatus(); }
auto ProgramRunnerHost::pollVideo() -> void { program.video->poll(); }
auto ProgramRunnerHost::pollInput() -> void { program.pollInput(); }
auto ProgramRunnerHost::clearAudio() -> void { program.audio->clear(); }
// An inactive pass asks for 20000, which is 20 ms, so idling makes at most about 50 passes a
// second.
auto ProgramRunnerHost::sleep(uint32_t microseconds) -> void { program.shell->sleep(microseconds); }
auto ProgramRunnerHost::seconds() -> uint64_t { return program.shell->seconds(); }
// The runner passes a translation key; it is translated here because Program::showMessage takes
// the finished text.
auto ProgramRunnerHost::showMessage(const char* key) -> void { program.showMessage(program.shell->translate(key)); }
