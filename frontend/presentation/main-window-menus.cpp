// The File, System, Settings and Help menus: texts, pictures, checked
// states from the settings, and actions.

#include "main-window.hpp"

#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>
#include <shellkit/about.hpp>
#include <shellkit/localisation.hpp>
#include <shellkit/shell.hpp>

using molv::string;

// The map orders its names, not the caller: a walk over createFileMenu's pair meets "Ctrl+F4"
// before "Ctrl+W", although the call lists them the other way round.
auto shortcutText(const std::map<std::string, bool>& shortcuts) -> string {
  return string{shellkit::shortcutSuffix(shortcuts).c_str()};
}

namespace {

// For an entry with a single shortcut; with the switch off the name is still passed on, marked
// false, and shortcutText leaves it out.
auto one(const char* name, bool enabled) -> string { return shortcutText({{name, enabled}}); }

}

auto MainWindow::createFileMenu() -> void {
  auto& hotkeys = settings.builtinHotkeys;
  fileMenu.setText(menuText("Menu.File"));
  openGameItem.setIcon(menuPicture(1)).setText(menuText("Menu.File.OpenGame", true, one("Ctrl+O", hotkeys.openGameCtrlO)));
  // Opening passes false to mayAct because it needs no game to be loaded; closing and resetting
  // pass true.
  openGameItem.onActivate([this] {
    if(mayAct(false)) program->openGame();
  });
  openRecentGameMenu.setIcon(menuPicture(1)).setText(menuText("Menu.File.OpenRecentGame"));
  updateRecentGames();
  closeGameItem.setIcon(menuPicture(2));
  closeGameItem.setText(menuText("Menu.File.CloseGame", false,
                                 shortcutText({{"Ctrl+W", hotkeys.closeGameCtrlW}, {"Ctrl+F4", hotkeys.closeGameCtrlF4}})));
  closeGameItem.onActivate([this] {
    if(mayAct(true)) program->closeGame();
  });
  // Greyed from the start. The action asks mayAct(true) all the same, so enabling the item does
  // not by itself let a click through while a load runs.
  closeGameItem.setEnabled(false);
  exitItem.setIcon(menuPicture(3)).setText(menuText("Menu.File.Exit", false, one("Alt+F4", true)));
  // The one action of this menu that does not ask mayAct: the request to quit reaches the program
  // even during a load.
  exitItem.onActivate([this] { program->quit(); });
}

auto MainWindow::createSystemMenu() -> void {
  systemMenu.setText(menuText("Menu.System"));
  resetItem.setIcon(menuPicture(4));
  resetItem.setText(menuText("Common.Reset", false, one("F5", settings.builtinHotkeys.resetEmulationF5)));
  resetItem.onActivate([this] {
    if(mayAct(true)) program->reset();
  });
  resetItem.setEnabled(false);
  controllerPort1Menu.setIcon(menuPicture(5)).setText(string{translated("Menu.System.ControllerPort"), " 1"});
  controllerPort2Menu.setIcon(menuPicture(5)).setText(string{translated("Menu.System.ControllerPort"), " 2"});
  expansionPortMenu.setIcon(menuPicture(6)).setText(menuText("Menu.System.ExpansionPort"));
  // Fills the three port menus just titled. It may run before an emulator exists, in which case
  // they stay empty until updateDeviceMenu is called again.
  updateDeviceMenu();
}

auto MainWindow::createSettingsMenu() -> void {
  settingsMenu.setText(menuText("Settings"));
  sizeMenu.setIcon(menuPicture(7)).setText(menuText("Menu.Settings.Size"));
  createOutputMenu();
  createFilterMenu();
  shaderMenu.setIcon(menuPicture(7)).setText(menuText("Menu.Settings.Shader"));

  muteAudioItem.setText(menuText("Menu.Settings.MuteAudio")).setChecked(settings.audio.mute);
  // UserMute is a bit of its own in the mask. Setting or clearing just that bit keeps whatever
  // other reasons for silence the mask holds, so unticking the item while another bit is set
  // leaves the mask non-zero.
  muteAudioItem.onToggle([this] {
    settings.audio.mute = muteAudioItem->checked();
    if(settings.audio.mute) program->mute |= Program::UserMute;
    else program->mute &= ~uint32_t(Program::UserMute);
  });
  // Runs the callback once so that the stored setting reaches the program's mask at start; setting
  // the check alone is not relied on for that. The callback dereferences program, which must
  // therefore be set before this menu is created.
  muteAudioItem->doToggle();
  showStatusBarItem.setText(menuText("Menu.Settings.ShowStatusBar")).setChecked(settings.general.statusBar);
  showStatusBarItem.onToggle([this] {
    settings.general.statusBar = showStatusBarItem->checked();
    showStatusBar(settings.general.statusBar);
  });

  for(int n = 0; n < settingsPageCount; n++) {
    settingsPageItems[n].setIcon(menuPicture(settingsPages[n].picture)).setText(menuText(settingsPages[n].key, true));
    // The page number is captured by value, as the loop counter is gone by the click.
    // showSettingsPage is tested at the click and not here, so the shell may set it after the
    // menus are built.
    settingsPageItems[n].onActivate([this, n] {
      if(showSettingsPage) showSettingsPage(n);
    });
  }
  openSettingsFolderItem.setIcon(menuPicture(11)).setText(menuText("Menu.Settings.OpenSettingsFolder"));
  openSettingsFolderItem.onActivate([] {
    string path = locate(Settings::FileName);
    // Cuts the file name off and keeps the slash: "/home/settings" becomes "/home/", with end
    // stopping at 6. A path without any slash runs end down to 0 and gives an empty string.
    size_t end = path.size();
    while(end && path.data()[end - 1] != '/') end--;
    shellkit::openInShell(std::string(path.data(), end));
  });
}

auto MainWindow::createOutputMenu() -> void {
  outputMenu.setIcon(menuPicture(7)).setText(menuText("Menu.Settings.Output"));
  struct Mode {
    halvex::MenuRadioItem* item;
    const char* key;
    OutputMode value;
  };
  // The rows must stand in the numeric order of OutputMode, because the stored value is used below
  // as an index into this array. A new mode needs its row at the matching place, and the array's
  // size raised.
  Mode modes[4] = {
    {&outputCenterItem, "Menu.Settings.Output.Center", OutputMode::Center},
    {&outputPixelPerfectItem, "Menu.Settings.Output.PixelPerfect", OutputMode::PixelPerfect},
    {&outputScaleItem, "Menu.Settings.Output.Scale", OutputMode::Scale},
    {&outputStretchItem, "Menu.Settings.Output.Stretch", OutputMode::Stretch},
  };
  for(auto& mode : modes) {
    mode.item->setText(menuText(mode.key));
    // Captures the value and not the Mode, which lives in a local array that ends with this
    // method.
    mode.item->onActivate([this, value = mode.value] {
      settings.video.output = value;
      program->video->clear();
    });
  }
  // A word of no mode checks Center and stays stored until the user picks.
  auto mode = settings.video.output.value();
  modes[mode == settings.video.output.Other ? 0 : uint32_t(mode)].item->setChecked();

  // The callbacks copy the two pointers and not the Option, so the array may end with the method.
  // What they point at, the menu item member and the field of the settings, must outlive the
  // callbacks.
  struct Option {
    halvex::MenuCheckItem* item;
    const char* key;
    bool* setting;
  };
  auto& video = settings.video;
  Option options[3] = {
    {&aspectCorrectionItem, "Menu.Settings.Output.AspectRatioCorrection", &video.aspectCorrection},
    {&parInsteadOfArItem, "Menu.Settings.Output.parInsteadOfAr", &video.parInsteadOfAr},
    {&showOverscanItem, "Menu.Settings.Output.ShowOverscanArea", &video.overscan},
  };
  for(auto& option : options) {
    option.item->setText(menuText(option.key)).setChecked(*option.setting);
    // The item through its member: a handle of its own in its callback
    // would keep it alive for ever.
    option.item->onToggle([this, item = option.item, setting = option.setting] {
      *setting = (*item)->checked();
      program->video->clear();
    });
  }
  scalingInfoItem.setText(menuText("Menu.Settings.Output.scalingInfo")).setChecked(video.scalingInfo);
  // Unlike the three options above, this one leaves the change to the program instead of writing
  // the setting here.
  scalingInfoItem.onToggle([this] { program->setScalingInfo(scalingInfoItem->checked()); });
  blurEmulationItem.setText(menuText("Menu.Settings.Output.HiresBlurEmulation")).setChecked(video.blur);
  blurEmulationItem.onToggle([this] {
    settings.video.blur = blurEmulationItem->checked();
    program->updateVideoBlur();
  });
  // Runs the callback once, as for the mute item, so that the stored blur setting is applied
  // through updateVideoBlur at start; program must already be set.
  blurEmulationItem->doToggle();
}

auto MainWindow::createFilterMenu() -> void {
  filterMenu.setIcon(menuPicture(7)).setText(menuText("Menu.Settings.Filter"));
  for(uint32_t n = 0; n < Filter::Count; n++) {
    // Entry 0 stands for no filter and takes the translated "None"; the others show their names
    // from Filter::list untranslated. The same n goes to setFilter, so the items must keep the
    // list's order.
    filterItems[n].setText(n ? string{Filter::list[n].name} : menuText("Common.None"));
    filterItems[n].onActivate([this, n] { program->setFilter(n); });
  }
  // An unknown value checks "None" and stays stored until the user picks.
  filterItems[Filter::index(settings.video.filter)].setChecked();
}

auto MainWindow::createHelpMenu() -> void {
  helpMenu.setText(menuText("Menu.Help"));
  // The translation marks the place of the name with "|", so each language can put it where its
  // grammar wants: a text "About |" with "velkor" becomes "About velkor...".
  auto about = [](const char* name) {
    string text = translated("Menu.Help.About");
    text.replace("|", name);
    return string{text, "..."};
  };
  aboutGameBoyCoreItem.setIcon(menuPicture(28)).setText(about("Pelvane"));
  aboutEmulatorItem.setIcon(menuPicture(28)).setText(about("velkor"));
  aboutGameBoyCoreItem.onActivate([this] { showGameBoyCoreAbout(); });
  aboutEmulatorItem.onActivate([this] { showAbout(); });
  aboutProgramItem.setIcon(menuPicture(28)).setText(about("tarquil"));
  // The window's handle is fetched at the click, not when the menu is built.
  aboutProgramItem.onActivate([this] { shellkit::showAbout((void*)data()->handle()); });
}
