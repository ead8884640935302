#pragma once

// The fixed desktop keys (Ctrl+O, Ctrl+W, Ctrl+F4, F11, Alt+Enter,
// Shift+Enter, PrintScreen, F9, F5, Pause, Escape, Alt+F4): which action a
// key event asks for, decided from the event, the windows' state and the
// gate settings alone.

#include <cstdint>

#include <frontend/settings/settings.hpp>

namespace BuiltinHotkeys {

// Windows virtual-key codes of the keys that take part.
enum Key : uint64_t {
  Enter = 0x0d, Pause = 0x13, Escape = 0x1b, PrintScreen = 0x2c, O = 0x4f, W = 0x57,
  F4 = 0x73, F5 = 0x74, F9 = 0x78, F11 = 0x7a,
};

struct Event {
  uint64_t key = 0;
  bool fresh = false;  // a key-down that is neither a repeat nor a release
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

struct State {
  bool mainActive = false;        // the main window is the thread's active window
  bool videoFullScreen = false;   // the video driver presents full screen
  bool pseudoFullScreen = false;  // the main window is borderless full screen
  // An open, close or load runs, or the program's lock is held: the core
  // must not be re-entered, so only leaving full screen gets through.
  bool busy = false;
};

enum class Action : uint32_t {
  None, OpenGame, CloseGame, ToggleVideoFullScreen, TogglePseudoFullScreen, CaptureScreenshot, Reset,
  TogglePause, ExitVideoFullScreen, ExitPseudoFullScreen, Quit,
};

auto decide(const Event& event, const State& state, const Settings::BuiltinHotkeys& gates) -> Action;

// The virtual key of a keyboard input, by the input driver's name for it,
// when the key takes part in a shortcut; 0 otherwise.
auto keyOf(const molv::string& name) -> uint64_t;

}
