// The main window's menus on the recording backend: built from the
// settings and the console's device lists, and acting on the program.

#include "program-windows-fixture.hpp"

#include <frontend/presentation/main-window.hpp>
#include <algorithm>

namespace {

using namespace tarquil::test;

struct MainWindowMenus : ProgramWindows {
  auto build() -> void { window.create(program); }
  auto place(uint32_t n) -> std::string { return settings.document[molv::string{"Game/Recent/", n}].text().data(); }
  auto portSetting(const char* key) -> std::string { return settings.document[key].text().data(); }

  MainWindow window;
};

TEST_F(MainWindowMenus, TextsAndChecksFollowTheSettingsAndTheGameItemsWaitForAGame) {
  // An output mode that differs only in case, and a filter nobody knows.
  settings.video.output = "pixel-perfect";
  settings.video.filter = "Sharpen";
  settings.video.overscan = true;
  settings.builtinHotkeys.closeGameCtrlF4 = false;
  build();
  EXPECT_EQ(barTexts(window.menuBar), (Texts{"File", "System", "Settings", "Help"}));
  EXPECT_EQ(texts(window.fileMenu), (Texts{"Open Game...\tCtrl+O", "Open Recent Game", "Close Game\tCtrl+W(g)", "-", "Exit\tAlt+F4"}));
  EXPECT_EQ(texts(window.systemMenu),
            (Texts{"Reset\tF5(g)", "-", "Controller Port 1", "Controller Port 2", "Expansion Port"}));
  EXPECT_EQ(checkedTexts(window.outputMenu), (Texts{"Center", "Aspect-Ratio Correction", "Show Overscan Area"}));
  EXPECT_EQ(texts(window.filterMenu).size(), 15u);
  EXPECT_EQ(checkedTexts(window.filterMenu), Texts{"None"});
  EXPECT_EQ(texts(window.filterMenu)[14], "NTSC (RGB)");
  auto settingsTexts = texts(window.settingsMenu);
  for(auto page : {"Video...", "Audio...", "Input...", "Hotkeys...", "Hotkeys (built-in)...", "Paths...", "Emulator...",
                   "Enhancements...", "Compatibility...", "Drivers...", "Open Settings Folder"})
    EXPECT_NE(std::find(settingsTexts.begin(), settingsTexts.end(), page), settingsTexts.end()) << page;
  EXPECT_EQ(checkedTexts(window.settingsMenu), Texts{"Show Status Bar"});
  EXPECT_EQ(texts(window.helpMenu), (Texts{"About Pelvane...", "About velkor...", "About tarquil..."}));

  // Without a game, closing and resetting leave the program alone.
  pick(window.fileMenu, "Close Game");
  pick(window.systemMenu, "Reset");
  EXPECT_FALSE(program.emulator->loaded());
}

TEST_F(MainWindowMenus, PickedFilterAndOutputItemsMoveTheRadioChecksAndStoreTheirValues) {
  build();
  pick(window.filterMenu, "HQ2x");
  pick(window.outputMenu, "Stretch");
  EXPECT_EQ(checkedTexts(window.filterMenu), Texts{"HQ2x"});
  EXPECT_EQ(settings.video.filter, "HQ2x");
  EXPECT_EQ(program.filter(), Filter::index("HQ2x"));
  EXPECT_EQ(settings.video.output, "Stretch");
  EXPECT_EQ(checkedTexts(window.outputMenu).front(), "Stretch");
  pick(window.settingsMenu, "Mute Audio");
  EXPECT_TRUE(settings.audio.mute);
  EXPECT_EQ(checkedTexts(window.settingsMenu), (Texts{"Mute Audio", "Show Status Bar"}));
}

// Every choice that changes a setting reaches the settings file before the
// next one: a crash afterwards keeps it.
TEST_F(MainWindowMenus, AMenuChoiceThatChangesASettingIsWrittenAtOnce) {
  build();
  auto written = [&](const char* line) { return contents("settings.qel").find(line) != std::string::npos; };
  ASSERT_TRUE(written("  Filter: None\n"));
  pick(window.settingsMenu, "Mute Audio");
  EXPECT_TRUE(written("  Mute: true\n"));
  pick(window.filterMenu, "Scale2x");
  EXPECT_TRUE(written("  Filter: Scale2x\n"));
  pick(window.outputMenu, "Center");
  EXPECT_TRUE(written("  Output: Center\n"));
}

// A size chosen with the window near the bottom right corner of a second
// monitor, right of the primary one: the frame grows and moves back into
// that monitor's work area, only as far as it must, and that place is the
// one the next start uses.
TEST_F(MainWindowMenus, ASizeChoiceKeepsTheWindowOnItsMonitor) {
  backend.monitors = {{0, 0, 1000, 800}, {1000, 40, 1280, 984}};
  backend.margin = {8, 51, 16, 59};
  build();
  window.setVisible(true);
  pick(window.sizeMenu, "1x");
  // The 1x frame, 315 by 307, ten pixels in from that monitor's corner.
  window->setFramePosition({1955, 707});
  ASSERT_EQ(window->frameGeometry(), halvex::Geometry(1955, 707, 315, 307));
  pick(window.sizeMenu, "3x");
  EXPECT_EQ(window->frameGeometry(), halvex::Geometry(1367, 269, 913, 755));
  EXPECT_EQ(settings.video.multiplier, 3u);
  // Kept for the next start, as a move by hand is.
  EXPECT_EQ(settings.video.windowPosition, "1367,269");
  // Back to 1x: it fits where it stands, so it stays.
  pick(window.sizeMenu, "1x");
  EXPECT_EQ(window->frameGeometry(), halvex::Geometry(1367, 269, 315, 307));
}

TEST_F(MainWindowMenus, SettingsItemsCallTheirSlotWithTheirPageAndToolItemsWaitForAGame) {
  build();
  // The Tools menu shows as an opened game shows it.
  window.toolsMenu.setVisible(true);
  pick(window.settingsMenu, "Video...");
  pick(window.toolsMenu, "Cheat Finder...");
  std::vector<uint32_t> pages, tools;
  window.showSettingsPage = [&](uint32_t page) { pages.push_back(page); };
  window.showToolsPage = [&](uint32_t tool) { tools.push_back(tool); };
  for(auto item : {"Video...", "Audio...", "Input...", "Hotkeys...", "Hotkeys (built-in)...", "Paths...", "Emulator...",
                   "Enhancements...", "Compatibility...", "Drivers..."})
    pick(window.settingsMenu, item);
  for(auto item : {"Cheat Finder...", "Cheat Editor...", "State Manager...", "Manifest Viewer..."}) pick(window.toolsMenu, item);
  EXPECT_EQ(pages, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_TRUE(tools.empty());
}

TEST_F(MainWindowMenus, TheRecentListDropsMissingGamesAndIsClearedOnlyAfterYes) {
  // A gap at 2, a game whose file is gone at 3.
  settings.document(molv::string{"Game/Recent/1"})->value = molv::string{"Auto;", game("Mode1Png.sfc")};
  settings.document(molv::string{"Game/Recent/3"})->value = molv::string{"Auto;", game("Mode1Png.sfc"), "x"};
  build();
  EXPECT_EQ(texts(window.openRecentGameMenu), (Texts{"Mode1Png", "-", "Clear List"}));
  EXPECT_EQ(place(3), "");
  EXPECT_TRUE(boxes().empty()) << "a missing game goes without a message";

  answer({shellkit::box::NoPressed});
  pick(window.openRecentGameMenu, "Clear List");
  EXPECT_EQ(boxes(), Texts{"Clear the list of recent games?|" + shellkit::translate("Menu.File.OpenRecentGame.ClearList.confirm")});
  EXPECT_EQ(texts(window.openRecentGameMenu), (Texts{"Mode1Png", "-", "Clear List"}));
  // No scripted button: the box failed, which is no Yes either.
  pick(window.openRecentGameMenu, "Clear List");
  EXPECT_EQ(texts(window.openRecentGameMenu).size(), 3u);

  answer({shellkit::box::YesPressed});
  pick(window.openRecentGameMenu, "Clear List");
  EXPECT_EQ(texts(window.openRecentGameMenu), Texts{"(No Recent Games)(g)"});
  for(uint32_t n = 1; n <= 25; n++) {
    molv::string key{"Game/Recent/", n};
    EXPECT_TRUE((bool)settings.document[key]) << n;
  }
}

TEST_F(MainWindowMenus, PortMenusListTheConsolesDevicesAndConnectWhatIsPicked) {
  // A device port 1 does not offer, a name with blanks, and the 52kv.
  settings.document("SuperFamicom/ControllerPort1")->value = "Super Scope";
  settings.document("SuperFamicom/ControllerPort2")->value = " Mouse ";
  settings.document("SuperFamicom/ExpansionPort")->value = "52kv";
  build();
  EXPECT_EQ(texts(window.controllerPort1Menu), (Texts{"None", "Gamepad(x)", "Mouse"}));
  EXPECT_EQ(texts(window.controllerPort2Menu),
            (Texts{"None", "Gamepad", "Mouse(x)", "Super Multitap", "Super Scope", "Justifier", "Justifiers"}));
  // No item for the 52kv.
  EXPECT_EQ(texts(window.expansionPortMenu), (Texts{"None(x)", "Satellaview"}));
  EXPECT_EQ(program.emulator->connected(0), 1u);
  EXPECT_EQ(program.emulator->connected(1), 2u);
  EXPECT_EQ(portSetting("SuperFamicom/ControllerPort1"), "Super Scope");
  EXPECT_EQ(portSetting("SuperFamicom/ControllerPort2"), "Mouse");

  pick(window.controllerPort2Menu, "Super Scope");
  EXPECT_EQ(program.emulator->connected(1), 4u);
  EXPECT_EQ(portSetting("SuperFamicom/ControllerPort2"), "Super Scope");
  EXPECT_EQ(checkedTexts(window.controllerPort2Menu), Texts{"Super Scope"});
  EXPECT_EQ(checkedTexts(window.controllerPort1Menu), Texts{"Gamepad"});

  // While the program is busy the pick goes back to the connected device.
  program.lock++;
  pick(window.controllerPort1Menu, "Mouse");
  program.lock--;
  EXPECT_EQ(program.emulator->connected(0), 1u);
  EXPECT_EQ(checkedTexts(window.controllerPort1Menu), Texts{"Gamepad"});
}

TEST_F(MainWindowMenus, TheProgramsAboutItemShowsItsBoxOwnedByTheWindow) {
  build();
  pick(window.helpMenu, "About tarquil...");
  ASSERT_EQ(shellkit::messageRecord().shown.size(), 1u);
  auto& box = shellkit::messageRecord().shown[0];
  EXPECT_EQ(box.caption, "About tarquil");
  EXPECT_EQ(box.text.rfind("tarquil 1.3.3\n\n", 0), 0u);
  EXPECT_EQ(box.owner, (void*)window->handle());
}

}
