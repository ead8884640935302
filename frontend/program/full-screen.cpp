#include <frontend/program/program.hpp>

namespace {

auto oneMonitor() -> bool { return kestrin::Video::hasMonitors().size() == 1; }

}

auto Program::toggleVideoFullScreen() -> void {
  if(!video->hasFullScreen()) return;
  if(ui().pseudoFullScreen()) exitPseudoFullScreen();
  video->clear();
  if(video->fullScreen()) return exitVideoFullScreen();
  video->setFullScreen(true);
  // The screen is the program's while full: the focus follows the mode, not
  // the window's activation.
  setFocused(ui().focused());
  // With several monitors in a window mode the mouse must stay free to
  // reach the others.
  if(!input->acquired() && (video->exclusive() || oneMonitor())) input->acquire();
}

auto Program::togglePseudoFullScreen() -> void {
  if(video->fullScreen()) exitVideoFullScreen();
  if(ui().pseudoFullScreen()) exitPseudoFullScreen();
  else enterPseudoFullScreen();
}

auto Program::exitVideoFullScreen() -> void {
  if(input->acquired()) input->release();
  video->setFullScreen(false);
  ui().focusViewport();
  setFocused(ui().focused());
}

auto Program::enterPseudoFullScreen() -> void {
  ui().setPseudoFullScreen(true);
  if(!input->acquired() && oneMonitor()) input->acquire();
}

auto Program::exitPseudoFullScreen() -> void {
  if(input->acquired()) input->release();
  ui().setPseudoFullScreen(false);
}
