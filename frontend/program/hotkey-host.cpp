/*
 * Carries each hotkey request to the part of the program that owns it: the program itself, its
 * shell, runner, mixer, drivers or emulator. The host keeps no state besides the reference to the
 * program, so every answer reflects the moment of the call. Requests that need the emulator check
 * for it first, while the other parts are used unchecked and have to exist before hotkeys are
 * polled.
 */
#include <frontend/program/hotkey-host.hpp>

#include <frontend/program/program.hpp>

namespace {

// The shell pointer is dereferenced without a check, so it must be set before any widget, HD mode
// 7 or translation request arrives.
auto shell(Program& program) -> ProgramShell& { return *program.shell; }

}

auto ProgramHotkeyHost::toggleVideoFullScreen() -> void { program.toggleVideoFullScreen(); }
auto ProgramHotkeyHost::togglePseudoFullScreen() -> void { program.togglePseudoFullScreen(); }

auto ProgramHotkeyHost::mouseAcquired() -> bool { return program.input->acquired(); }
auto ProgramHotkeyHost::acquireMouse() -> void { program.input->acquire(); }
auto ProgramHotkeyHost::releaseMouse() -> void { program.input->release(); }

auto ProgramHotkeyHost::checked(Check widget) -> bool { return shell(program).checked(widget); }
auto ProgramHotkeyHost::setChecked(Check widget, bool checked) -> void { shell(program).setChecked(widget, checked); }

auto ProgramHotkeyHost::runMode() -> RunMode { return program.runMode(); }
auto ProgramHotkeyHost::setRunMode(RunMode mode) -> void { program.setRunMode(mode); }

auto ProgramHotkeyHost::clearFrameAdvanceLock() -> void { program.runner.frameAdvanceLock = false; }

auto ProgramHotkeyHost::hdMode7Index() -> int32_t { return shell(program).hdMode7Index(); }
auto ProgramHotkeyHost::hdMode7Count() -> int32_t { return shell(program).hdMode7Count(); }
auto ProgramHotkeyHost::selectHDMode7(int32_t index) -> void { shell(program).selectHDMode7(index); }

// The pointer is tested first, so having no emulator at all counts as nothing loaded.
auto ProgramHotkeyHost::loaded() -> bool { return program.emulator && program.emulator->loaded(); }
auto ProgramHotkeyHost::rewindFrequency() -> uint32_t { return program.runner.rewind.frequency; }
auto ProgramHotkeyHost::rewindMode(bool rewinding) -> void { program.rewindMode(rewinding ? Runner::Rewind::Rewinding : Runner::Rewind::Playing); }

auto ProgramHotkeyHost::setMute(uint32_t bits) -> void {
  constexpr uint32_t held = Program::FastForwardMute | Program::RewindMute;
  // Replaces just the two reasons that hotkeys own. If bits holds RewindMute alone,
  // FastForwardMute is cleared, RewindMute is set, and every other reason in the program's mute
  // stays as it was.
  program.mute = (program.mute & ~held) | (bits & held);
}

auto ProgramHotkeyHost::showMessage(const molv::string& text) -> void { program.showMessage(text); }
auto ProgramHotkeyHost::saveState(const molv::string& name) -> void { program.saveState(name); }
auto ProgramHotkeyHost::loadState(const molv::string& name) -> void { program.loadState(name); }
auto ProgramHotkeyHost::captureScreenshot() -> void { program.captureScreenshot(); }
auto ProgramHotkeyHost::reset() -> void { program.reset(); }
auto ProgramHotkeyHost::quit() -> void { program.quit(); }

auto ProgramHotkeyHost::configuration(const molv::string& name) -> molv::string {
  // Without an emulator the answer is an empty string, which callers must be ready for.
  return program.emulator ? program.emulator->configuration(name) : molv::string{};
}

auto ProgramHotkeyHost::setFrameSkip(uint32_t frames) -> void {
  // Without an emulator the request is dropped and not remembered for a later one.
  if(program.emulator) program.emulator->setFrameSkip(frames);
}

auto ProgramHotkeyHost::volume() -> double { return program.mixer->volume; }
auto ProgramHotkeyHost::setVolume(double volume) -> void { program.mixer->setVolume(volume); }
auto ProgramHotkeyHost::frequency() -> double { return program.mixer->frequency; }
auto ProgramHotkeyHost::setFrequency(double frequency) -> void { program.mixer->setFrequency(frequency); }
auto ProgramHotkeyHost::setVideoBlocking(bool blocking) -> void { program.video->setBlocking(blocking); }
auto ProgramHotkeyHost::setAudioBlocking(bool blocking) -> void { program.audio->setBlocking(blocking); }
auto ProgramHotkeyHost::setAudioDynamic(bool dynamic) -> void { program.audio->setDynamic(dynamic); }

auto ProgramHotkeyHost::translate(const molv::string& key) -> molv::string { return shell(program).translate(key); }
