/*
 * Turns a key press into a built-in action in two stages: the window and program state is gathered
 * and passed to the decision code, then the chosen action is carried out. The query for whether a
 * key is taken uses the same first stage but runs nothing, so both agree as long as the state is
 * the same.
 */
#include <frontend/program/program.hpp>

#include <frontend/program/builtin-hotkeys.hpp>
#include <frontend/settings/settings.hpp>

auto Program::builtinAction(uint64_t key, bool fresh, bool shift, bool ctrl, bool alt) -> BuiltinHotkeys::Action {
  BuiltinHotkeys::State state;
  state.mainActive = ui().mainWindowActive();
  state.videoFullScreen = video->fullScreen();
  state.pseudoFullScreen = ui().pseudoFullScreen();
  // A requested quit counts as busy from the moment it is accepted, even if the run has not ended
  // yet.
  state.busy = busy() || quitRequested;
  return BuiltinHotkeys::decide({key, fresh, shift, ctrl, alt}, state, settings.builtinHotkeys);
}

// Print Screen acts on its release or repeat, the others on the press.
auto Program::builtinShortcut(const molv::string& name, bool shift, bool ctrl, bool alt) -> bool {
  using BuiltinHotkeys::Action;
  uint64_t key = BuiltinHotkeys::keyOf(name);
  // Zero stands for no key, so such a name is never reported as taken.
  if(!key) return false;
  return builtinAction(key, true, shift, ctrl, alt) != Action::None ||
         builtinAction(key, false, shift, ctrl, alt) != Action::None;
}

auto Program::handleBuiltinHotkey(uint64_t key, bool fresh, bool shift, bool ctrl, bool alt) -> void {
  using BuiltinHotkeys::Action;
  auto action = builtinAction(key, fresh, shift, ctrl, alt);
  // Held inputs are refused before the action starts, because each case below returns straight out
  // of the method.
  if(action != Action::None) inputManager.refuseHeld();
  switch(action) {
  case Action::None: return;
  case Action::OpenGame: return openGame();
  case Action::CloseGame: return closeGame();
  case Action::ToggleVideoFullScreen: return toggleVideoFullScreen();
  case Action::TogglePseudoFullScreen: return togglePseudoFullScreen();
  case Action::CaptureScreenshot: captureScreenshot(); return;
  case Action::Reset: return reset();
  case Action::TogglePause: {
    // Any mode other than Normal goes back to Normal, not just Pause.
    return setRunMode(_runMode == RunMode::Normal ? RunMode::Pause : RunMode::Normal);
  }
  case Action::ExitVideoFullScreen: return exitVideoFullScreen();
  case Action::ExitPseudoFullScreen: return exitPseudoFullScreen();
  case Action::Quit: return quit();
  }
}
