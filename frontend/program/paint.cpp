#include <frontend/program/program.hpp>

#include <frontend/settings/settings.hpp>

auto Program::viewportPaint() -> void {
  if(_painting || runner.framing || !video->ready()) return;
  _painting = true;
  bool loaded = emulator && emulator->loaded();
  // What viewportRepaint would draw: an idle picture needs a game or the
  // snow, a game's picture its frame.
  bool picture = _shownIdle ? loaded || settings.video.snow : loaded && hasFrame && lastFrame.data;
  if(picture) viewportRepaint();
  else viewportBlank();
  _painting = false;
}

auto Program::viewportBlank() -> void {
  if(auto frame = video->acquire(1, 1); frame.data) {
    frame.data[0] = 0;
    video->release();
    video->output(0, 0);
  }
}
