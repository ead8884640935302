#include <frontend/program/program.hpp>

#include <frontend/program/builtin-hotkeys.hpp>
#include <frontend/settings/settings.hpp>

auto Program::handleBuiltinHotkey(uint64_t key, bool fresh, bool shift, bool ctrl, bool alt) -> void {
  using BuiltinHotkeys::Action;
  BuiltinHotkeys::State state;
  state.mainActive = ui().mainWindowActive();
  state.videoFullScreen = video->fullScreen();
  state.pseudoFullScreen = ui().pseudoFullScreen();
  state.busy = busy() || quitRequested;
  switch(BuiltinHotkeys::decide({key, fresh, shift, ctrl, alt}, state, settings.builtinHotkeys)) {
  case Action::None: return;
  case Action::OpenGame: return openGame();
  case Action::CloseGame: return closeGame();
  case Action::ToggleVideoFullScreen: return toggleVideoFullScreen();
  case Action::TogglePseudoFullScreen: return togglePseudoFullScreen();
  case Action::CaptureScreenshot: captureScreenshot(); return;
  case Action::Reset: return reset();
  case Action::TogglePause: {
    using RunMode = ProgramShell::RunMode;
    bool normal = !ui().paused() && !ui().frameAdvance();
    return ui().setRunMode(normal ? RunMode::Pause : RunMode::Normal);
  }
  case Action::ExitVideoFullScreen: return exitVideoFullScreen();
  case Action::ExitPseudoFullScreen: return exitPseudoFullScreen();
  case Action::Quit: return quit();
  }
}
