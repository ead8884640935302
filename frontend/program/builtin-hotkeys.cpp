/*
 * Maps a key event to at most one action without carrying anything out. decide sends events with
 * Shift, Ctrl or Alt to modified and the rest to plain, then drops what a busy program can't take.
 * A shortcut whose gate setting is off yields None, while Escape and Alt+F4 have no gate.
 */
#include <frontend/program/builtin-hotkeys.hpp>

namespace BuiltinHotkeys {

namespace {

// Expects at least one modifier to be held, which decide ensures. Enter needs exactly one of Shift
// or Alt, so Ctrl+Alt+Enter gives None.
auto modified(const Event& event, const State& state, const Settings::BuiltinHotkeys& gates) -> Action {
  bool active = state.mainActive;
  if(event.key == Enter && active) {
    if(event.shift && !event.ctrl && !event.alt) {
      return gates.pseudoFullScreenShiftEnter ? Action::TogglePseudoFullScreen : Action::None;
    }
    if(event.alt && !event.shift && !event.ctrl) {
      return gates.fullScreenAltEnter ? Action::ToggleVideoFullScreen : Action::None;
    }
    return Action::None;
  }
  if(event.shift) return Action::None;
  if(event.alt) {
    if(event.key == F4 && !event.ctrl && (active || state.videoFullScreen)) return Action::Quit;
    return Action::None;
  }
  if(!active) return Action::None;
  // Only Ctrl can be held here, because Shift and Alt have returned above.
  switch(event.key) {
  case O: return gates.openGameCtrlO && !state.videoFullScreen ? Action::OpenGame : Action::None;
  case W: return gates.closeGameCtrlW ? Action::CloseGame : Action::None;
  case F4: return gates.closeGameCtrlF4 ? Action::CloseGame : Action::None;
  }
  return Action::None;
}

auto plain(const Event& event, const State& state, const Settings::BuiltinHotkeys& gates) -> Action {
  bool active = state.mainActive;
  // Windows reports Print Screen to a window on release, so it is taken from an event that isn't
  // fresh. The other keys here must be fresh, or holding one down would repeat its action.
  if(!event.fresh) {
    return event.key == PrintScreen && active && gates.takeScreenshotPrintScreen ? Action::CaptureScreenshot
                                                                                 : Action::None;
  }
  switch(event.key) {
  case F9: return active && gates.takeScreenshotF9 ? Action::CaptureScreenshot : Action::None;
  case F11: return active && gates.fullScreenF11 ? Action::ToggleVideoFullScreen : Action::None;
  case F5: return (active || state.videoFullScreen) && gates.resetEmulationF5 ? Action::Reset : Action::None;
  case Pause: return active && gates.pauseEmulationPauseBreak ? Action::TogglePause : Action::None;
  case Escape:
    // Video full screen is left first and doesn't need the main window to be active; pseudo full
    // screen does.
    if(state.videoFullScreen) return Action::ExitVideoFullScreen;
    if(state.pseudoFullScreen && active) return Action::ExitPseudoFullScreen;
    return Action::None;
  }
  return Action::None;
}

}

auto decide(const Event& event, const State& state, const Settings::BuiltinHotkeys& gates) -> Action {
  Action action = Action::None;
  if(event.shift || event.ctrl || event.alt) {
    if(event.fresh) action = modified(event, state, gates);
  } else {
    action = plain(event, state, gates);
  }
  // The test is on the action, not the key: while busy, Escape still leaves video full screen, but
  // F11 is dropped because it asks for a toggle.
  if(state.busy && action != Action::ExitVideoFullScreen && action != Action::ExitPseudoFullScreen) {
    return Action::None;
  }
  return action;
}

auto keyOf(const molv::string& name) -> uint64_t {
  static const struct {
    const char* name;
    Key key;
  } keys[] = {
    {"Return", Enter}, {"Enter", Enter}, {"Escape", Escape}, {"PrintScreen", PrintScreen}, {"O", O}, {"W", W},
    {"F4", F4}, {"F5", F5}, {"F9", F9}, {"F11", F11},
  };
  // Names must match exactly. No Key has the value 0, so 0 can stand for no match.
  for(auto& entry : keys) {
    if(name == entry.name) return entry.key;
  }
  return 0;
}

}
