// The Tools menu: quick-state slots, speed, run mode, movies, the
// screenshot and the four tools.

#include "main-window.hpp"

#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>
#include <shellkit/message-box.hpp>

using molv::string;

// The multiplier scales the mixing rate, so it is the inverse of the speed.
const SpeedChoice SpeedChoices[5] = {
  {"50% (", "Tools.Speed.Slowest", "2.0"}, {"75% (", "Tools.Speed.Slow", "1.333"},
  {"100% (", "Tools.Speed.Normal", "1.0"}, {"150% (", "Tools.Speed.Fast", "0.667"},
  {"200% (", "Tools.Speed.Fastest", "0.5"},
};

// The text is built afresh from its key on each call, so the "unavailable" note is not added
// twice. Video sync off with audio sync on enables the menu; the other three combinations grey it
// and add the note.
auto MainWindow::updateSpeedMenu(bool videoSync, bool audioSync) -> void {
  bool usable = !videoSync && audioSync;
  auto text = menuText("Tools.Speed");
  if(!usable) text.append(" (", translated("Tools.Speed.unavailable"), ")");
  speedMenu.setText(text).setEnabled(usable);
}

auto MainWindow::createToolsMenu() -> void {
  toolsMenu.setText(menuText("Tools"));
  toolsMenu.setVisible(false);
  saveStateMenu.setIcon(menuPicture(15));
  loadStateMenu.setIcon(menuPicture(16));
  // Comes before the separator and Remove All below, which are added to the same menu as they are
  // constructed: this order puts them under the slots, Undo and Redo.
  createStateMenus();
  halvex::MenuSeparator{&loadStateMenu};
  halvex::MenuItem removeAll{&loadStateMenu};
  removeAll.setIcon(menuPicture(19)).setText(menuText("Tools.LoadState.RemoveAllStates"));
  // The item gets no "name" property, so updateStateMenus neither relabels nor greys it. The
  // checks for a game and the question to the user are in removeAllStates.
  removeAll.onActivate([this] { removeAllStates(); });

  speedMenu.setIcon(menuPicture(20));
  for(uint32_t n = 0; n < 5; n++) {
    auto& choice = SpeedChoices[n];
    speedItems[n].setText(string{choice.percentage, translated(choice.key), ")"});
    // The multiplier stays on the item as text, "0.5" for 200%. The callback passes no speed
    // along, so the property is where the choice can be read from.
    speedItems[n].setProperty("multiplier", choice.multiplier);
    // The mixer only: no core is entered, so a running load does not matter.
    speedItems[n].onActivate([this] { program->updateAudioFrequency(); });
  }
  // Gives the menu its first text and state from the stored sync settings; a later change of
  // either has to call updateSpeedMenu again.
  updateSpeedMenu(settings.video.blocking, settings.audio.blocking);

  runModeMenu.setIcon(menuPicture(21)).setText(menuText("Tools.RunMode"));
  runModeNormalItem.setText(menuText("Tools.RunMode.Normal"));
  // The three run modes go to the program without asking mayAct, unlike the movie entries below.
  runModeNormalItem.onActivate([this] { program->setRunMode(RunMode::Normal); });
  runModePauseItem.setText(menuText("Tools.RunMode.PauseEmulation", false,
                                    shortcutText({{"Pause/Break", settings.builtinHotkeys.pauseEmulationPauseBreak}})));
  runModePauseItem.onActivate([this] { program->setRunMode(RunMode::Pause); });
  runModeFrameAdvanceItem.setText(menuText("Tools.RunMode.FrameAdvance"));
  runModeFrameAdvanceItem.onActivate([this] { program->setRunMode(RunMode::FrameAdvance); });

  movieMenu.setIcon(menuPicture(22)).setText(menuText("Tools.Movie"));
  moviePlayItem.setIcon(menuPicture(21)).setText(menuText("Tools.Movie.Play"));
  moviePlayItem.onActivate([this] {
    if(mayAct(true)) program->moviePlay();
  });
  movieRecordItem.setIcon(menuPicture(15)).setText(menuText("Tools.Movie.Record"));
  movieRecordItem.onActivate([this] {
    // The flag is all that separates the two record entries: false records from where the game
    // stands, true resets it first.
    if(mayAct(true)) program->movieRecord(false);
  });
  movieResetAndRecordItem.setIcon(menuPicture(15)).setText(menuText("Tools.Movie.ResetAndRecord"));
  movieResetAndRecordItem.onActivate([this] {
    if(mayAct(true)) program->movieRecord(true);
  });
  movieStopItem.setIcon(menuPicture(23)).setText(menuText("Tools.Movie.Stop"));
  movieStopItem.onActivate([this] {
    if(mayAct(true)) program->movieStop();
  });
  // Greyed at creation, as no recording or playback has been started from this menu yet.
  movieStopItem.setEnabled(false);

  auto& hotkeys = settings.builtinHotkeys;
  takeScreenshotItem.setIcon(menuPicture(7));
  takeScreenshotItem.setText(menuText("Tools.TakeScreenshot", false,
                                      shortcutText({{"F9", hotkeys.takeScreenshotF9},
                                                    {"PrintScreen", hotkeys.takeScreenshotPrintScreen}})));
  takeScreenshotItem.onActivate([this] {
    if(mayAct(true)) program->captureScreenshot();
  });

  // The order is a contract: the index is passed to showToolsPage as the tool's number, 0 for the
  // Cheat Finder to 3 for the Manifest Viewer, and also picks pictures 24 to 27.
  const char* tools[4] = {"Tools.CheatFinder", "Tools.CheatEditor", "Tools.StateManager", "Tools.ManifestViewer"};
  for(uint32_t n = 0; n < 4; n++) {
    toolItems[n].setIcon(menuPicture(24 + n)).setText(menuText(tools[n], true));
    toolItems[n].onActivate([this, n] {
      // showToolsPage is tested at the click, so the shell may set it after the menu is built;
      // mayAct(true) keeps the tools closed without a game.
      if(mayAct(true) && showToolsPage) showToolsPage(n);
    });
  }
}

auto MainWindow::removeAllStates() -> void {
  // mayAct comes first, so the program is not asked about its game while a load runs. Both tests
  // precede the question, which is then put only when there is a game to act on.
  if(!mayAct(true) || !program->stateGameOpen()) return;
  if(!shellkit::confirm("Tools.LoadState.RemoveAllStates.confirm", (void*)data()->handle())) return;
  // Every name, whether its state exists or not: the removal skips the
  // absent, and takes the rest in one change of the archive.
  molv::vector<string> names;
  // These must be the names createStateMenus gives its items: 25 slots with Undo and Redo make 27.
  // A slot added there but not here would survive the removal.
  for(uint32_t n = 1; n <= 25; n++) names.append(string{"Quick/Slot ", n});
  names.append("Quick/Undo");
  names.append("Quick/Redo");
  program->removeStates(names);
}
