#pragma once

// The hotkeys' view of the program: its actions, the main window's and the
// settings panels' widgets through the shell, the core, the mixer and the
// drivers. The mute reasons the hotkeys hold land in the program's mute.

#include <frontend/input/hotkeys.hpp>

struct Program;

struct ProgramHotkeyHost : HotkeyHost {
  explicit ProgramHotkeyHost(Program& program) : program(program) {}

  auto toggleVideoFullScreen() -> void override;
  auto togglePseudoFullScreen() -> void override;
  auto mouseAcquired() -> bool override;
  auto acquireMouse() -> void override;
  auto releaseMouse() -> void override;
  auto checked(Check widget) -> bool override;
  auto setChecked(Check widget, bool checked) -> void override;
  auto runMode() -> RunMode override;
  auto setRunMode(RunMode mode) -> void override;
  auto clearFrameAdvanceLock() -> void override;
  auto hdMode7Index() -> int32_t override;
  auto hdMode7Count() -> int32_t override;
  auto selectHDMode7(int32_t index) -> void override;
  auto loaded() -> bool override;
  auto rewindFrequency() -> uint32_t override;
  auto rewindMode(bool rewinding) -> void override;
  auto setMute(uint32_t bits) -> void override;
  auto showMessage(const molv::string& text) -> void override;
  auto saveState(const molv::string& name) -> void override;
  auto loadState(const molv::string& name) -> void override;
  auto captureScreenshot() -> void override;
  auto reset() -> void override;
  auto quit() -> void override;
  auto configuration(const molv::string& name) -> molv::string override;
  auto setFrameSkip(uint32_t frames) -> void override;
  auto volume() -> double override;
  auto setVolume(double volume) -> void override;
  auto frequency() -> double override;
  auto setFrequency(double frequency) -> void override;
  auto setVideoBlocking(bool blocking) -> void override;
  auto setAudioBlocking(bool blocking) -> void override;
  auto setAudioDynamic(bool dynamic) -> void override;
  auto translate(const molv::string& key) -> molv::string override;

  Program& program;
};
