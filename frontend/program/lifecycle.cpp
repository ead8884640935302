#include <frontend/program/program.hpp>

#include <frontend/input/hotkeys.hpp>
#include <frontend/input/input-manager.hpp>
#include <frontend/settings/settings.hpp>

using molv::string;

auto Program::create() -> void {
  Emulator::platform = this;
  // An unknown name shows "None" and stays stored until the user picks.
  _filter = Filter::index(settings.video.filter);
  ui().createMainWindow();
  // What the settings' load had to say waited for a window to say it in.
  settingsWarning();
  if(resetDrivers) {
    ui().showWarning(translate("ResetDrivers.message"), translate("ResetDrivers.message.title"));
    settings.video.driver = "None";
    settings.audio.driver = "None";
    settings.input.driver = "None";
  }
  inputManager.host = &inputHost;
  inputManager.window = &windowState;
  hotkeyState.host = &hotkeyHost;
  updateVideoDriver();
  updateAudioDriver();
  updateInputDriver();
  // From now on the window tells each change.
  setFocused(ui().focused());
  // A game named on the command line that cannot be used says why, as
  // every other way of opening one does.
  if(gameQueue.size()) openGame();
  if(startFullScreen && emulator && emulator->loaded()) toggleVideoFullScreen();
  ui().onMain({&Program::main, this});
  if(resetDrivers) ui().showDriverSettings();
}

auto Program::quit() -> void {
  // The hotkey and the window's close can both ask while the first runs.
  if(quitRequested) return;
  quitRequested = true;
  // A dialog of an open or a close let the quit in: that one stops at its
  // next step and ends the run itself.
  if(_busy == 0) endRun();
}

auto Program::endRun() -> void {
  // Counted busy, so that the close below does not end the run again.
  _busy++;
  ui().hideMainWindow();
  settings.general.crashed = false;
  closeGame();
  settings.save();
  settingsWarning();
  video->create("None");
  audio->create("None");
  input->create("None");
  _busy--;
  ui().exit();
}

auto Program::settingsWarning() -> void {
  auto message = settings.takeMessage();
  if(!message.key.size()) return;
  string text = translate(message.key.data());
  if(!text.size() || text == message.key) text = message.english();
  else text.replace("|", shownPath(message.path));
  ui().showWarning(text, translate("Common.Warning"));
}
