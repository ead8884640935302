#pragma once

// The assignable hotkeys and what each does. The actions reach the
// program, the drivers, the mixer and the windows' widgets through
// HotkeyHost; the state they keep between presses lives in `hotkeyState`.

#include <cstdint>
#include <span>

#include <frontend/input/run-mode.hpp>
#include <molv/string.hpp>

struct HotkeyHost {
  virtual ~HotkeyHost() = default;

  virtual auto toggleVideoFullScreen() -> void = 0;
  virtual auto togglePseudoFullScreen() -> void = 0;
  virtual auto mouseAcquired() -> bool = 0;
  virtual auto acquireMouse() -> void = 0;
  virtual auto releaseMouse() -> void = 0;

  // Check widgets whose state a hotkey flips: set the state, then run the
  // widget's own toggle action, as a click would.
  enum class Check { CheatCodes, MuteAudio, Supersampling };
  virtual auto checked(Check widget) -> bool = 0;
  virtual auto setChecked(Check widget, bool checked) -> void = 0;

  // The program's run mode.
  virtual auto runMode() -> RunMode = 0;
  virtual auto setRunMode(RunMode mode) -> void = 0;
  // Lets the next frame run while in frame-advance mode.
  virtual auto clearFrameAdvanceLock() -> void = 0;

  // The HD Mode 7 scale list: its selection and size; selecting runs its
  // change action.
  virtual auto hdMode7Index() -> int32_t = 0;
  virtual auto hdMode7Count() -> int32_t = 0;
  virtual auto selectHDMode7(int32_t index) -> void = 0;

  virtual auto loaded() -> bool = 0;
  // The rewind frequency in effect (0: rewind off).
  virtual auto rewindFrequency() -> uint32_t = 0;
  virtual auto rewindMode(bool rewinding) -> void = 0;
  // The mute reasons the hotkeys hold now (Hotkeys::Mute bits): the
  // program's sound is silent while any is set.
  virtual auto setMute(uint32_t bits) -> void = 0;
  virtual auto showMessage(const molv::string& text) -> void = 0;
  virtual auto saveState(const molv::string& name) -> void = 0;
  virtual auto loadState(const molv::string& name) -> void = 0;
  virtual auto captureScreenshot() -> void = 0;
  virtual auto reset() -> void = 0;
  virtual auto quit() -> void = 0;

  // The core, the mixer and the drivers.
  virtual auto configuration(const molv::string& name) -> molv::string = 0;
  virtual auto setFrameSkip(uint32_t frames) -> void = 0;
  virtual auto volume() -> double = 0;
  virtual auto setVolume(double volume) -> void = 0;
  virtual auto frequency() -> double = 0;
  virtual auto setFrequency(double frequency) -> void = 0;
  virtual auto setVideoBlocking(bool blocking) -> void = 0;
  virtual auto setAudioBlocking(bool blocking) -> void = 0;
  virtual auto setAudioDynamic(bool dynamic) -> void = 0;

  // The localised text of a key.
  virtual auto translate(const molv::string& key) -> molv::string = 0;
};

struct Hotkeys {
  static constexpr uint32_t Slots = 25;
  enum Mute : uint32_t { FastForwardMute = 8, RewindMute = 16 };

  // Ends a fast forward or rewind in progress, restoring everything it
  // changed; the program calls it before it closes a game.
  auto release() -> void;

  auto rewindPress() -> void;
  auto rewindRelease() -> void;
  auto fastForwardPress() -> void;
  auto fastForwardRelease() -> void;
  auto stepSlot(int32_t step) -> void;

  HotkeyHost* host = nullptr;

  int32_t slot = 1;
  double savedVolume = 1.0;
  double savedFrequency = 0.0;
  bool fastForwarding = false;
  bool rewinding = false;
  uint32_t muteBits = 0;  // Mute: audio is silent while any bit is set

private:
  auto mute(Mute reason, bool on) -> void;
};

extern Hotkeys hotkeyState;

// One row per hotkey, in the settings page's order. The name without its
// spaces is the binding's settings path under "Hotkey/", so a name never
// changes; the translation key gives the page's text for it.
struct HotkeyRow {
  const char* name;
  const char* translationKey;
  void (*press)();
  void (*release)();  // null: the release does nothing
};

auto hotkeyTable() -> std::span<const HotkeyRow>;
