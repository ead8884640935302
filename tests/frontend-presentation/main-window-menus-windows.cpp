// The main window's run-time menus on the program in this process: the
// recent games after opens and hand-made lists, the port menus from the
// emulator's device lists, the Tools menu on a game, the file dialogs of
// Open Game and the movies, and the two About boxes read back from their
// windows. The cases run in order on one program.

#include "main-window-fixture.hpp"

#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <memory>

#include "../halvex-windows/gui.hpp"

#include <emulator/emulator.hpp>
#include <frontend/presentation/recent-games.hpp>
#include <halvex/windows/windows-peers.hpp>

#include <frontend/settings/settings-window.hpp>

namespace {

using namespace mainwindow;

// A separator reads as an empty text, which is why the expected lists below hold L"" between
// groups. Shortcuts follow a tab in the same text.
auto texts(HMENU menu) -> std::vector<std::wstring> {
  std::vector<std::wstring> result;
  for(int n = 0; n < GetMenuItemCount(menu); n++) result.push_back(menuString(menu, n));
  return result;
}

// Widens byte by byte, which is right for plain ASCII paths only.
auto wide(const std::string& text) -> std::wstring { return {text.begin(), text.end()}; }
auto str(const molv::string& text) -> std::string { return {text.data(), text.size()}; }

// Reads a place of the recent list, counted from 1; an unused place gives an empty text. Its
// counterpart setPlace writes the settings entry directly, past the menu, so a test can make gaps
// and dead entries.
auto place(uint32_t n) -> molv::string { return RecentGames::place(settings.document, n); }
auto setPlace(uint32_t n, const molv::string& text) -> void {
  settings.document(molv::string{"Game/Recent/", n})->value = text;
}
// Goes past the 25 places the list uses. The lookup with brackets creates nothing, so only entries
// already there are emptied. The menu keeps its old lines until addRecentGame or updateRecentGames
// rebuilds it.
auto clearPlaces() -> void {
  for(uint32_t n = 1; n <= 40; n++) {
    if(auto node = settings.document[molv::string{"Game/Recent/", n}]) node->value = "";
  }
}

auto samePicture(const molv::image& a, const molv::image& b) -> bool {
  // Two empty images count as different, so a missing icon cannot pass as equal to a missing
  // picture.
  if(a.width() != b.width() || a.height() != b.height() || !a.width()) return false;
  for(uint32_t y = 0; y < a.height(); y++) {
    for(uint32_t x = 0; x < a.width(); x++) {
      // Each image is walked with its own pitch and stride, so padding at the row ends is not
      // compared.
      if(a.read(a.data() + y * a.pitch() + x * a.stride()) != b.read(b.data() + y * b.pitch() + x * b.stride())) return false;
    }
  }
  return true;
}

// Files and folders of this run that recent entries point at.
struct Files {
  std::string folder = temporaryFolder() + "tarquil-recent-files/";
  // On a second use the folder exists and the call fails, which does no harm: the cases share it.
  Files() { CreateDirectoryA(folder.c_str(), nullptr); }
  auto file(const std::string& name) -> molv::string {
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is handed out. It has to exist, because a rebuild of the list drops entries whose file
    // is gone.
    std::ofstream(folder + name) << "x";
    return (folder + name).c_str();
  }
  auto directory(const std::string& name) -> molv::string {
    CreateDirectoryA((folder + name).c_str(), nullptr);
    // The closing slash is part of the recent entry for a game folder.
    return (folder + name + "/").c_str();
  }
  // Nothing creates this path, and the prefix keeps it apart from the names the cases give to
  // file.
  auto missing(const std::string& name) -> molv::string { return (folder + "gone-" + name).c_str(); }
};

// Answers the next message box (or common dialog) with a button.
auto answer(int button, std::wstring* caption = nullptr) -> std::unique_ptr<gui::Driver> {
  return std::make_unique<gui::Driver>([button, caption](HWND box) {
    // The text is read before the button is pressed, while the box is still there. The caller's
    // string must outlive the driver, which runs later from the message loop.
    if(caption) *caption = gui::textOf(box);
    PostMessageW(box, WM_COMMAND, button, 0);
  }, L"#32770");
}

// Closes whatever dialog or box is still open after five seconds, so that
// a step that failed ends the case instead of hanging it.
auto watchdog() -> std::unique_ptr<gui::Driver> {
  auto start = GetTickCount();
  return std::make_unique<gui::Driver>([](HWND hwnd) {
    // A dialog box takes the cancel command, a toolkit window the close message; sending both
    // covers either.
    PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
  }, nullptr, nullptr, [start](HWND hwnd) {
    // Only windows with an owner qualify, so the main window is left alone. The unsigned
    // difference stays right even when the tick count wraps around.
    return GetTickCount() - start > 5000 && GetWindow(hwnd, GW_OWNER) != nullptr;
  });
}

// The cases lean on what earlier ones left behind. Open Game leaves the one recent entry that the
// Tools cases reopen, the device cases end with gamepads in both controller ports, and the stored
// expansion device is looked for again in the file written at exit.
struct MainWindowMenus : MainWindowFixture {
  static auto SetUpTestSuite() -> void {
    start("tarquil-main-window-menus-test", [] {
      // A hand-edited list: a gap at 2, an entry whose file is gone at 3.
      setPlace(1, molv::string{"Auto;", game("Mode1Png.sfc")});
      setPlace(3, "Auto;Z:/nowhere/gone.sfc");
      // The extra letter makes this path a missing file too, so start-up has two dead entries to
      // drop behind the gap.
      setPlace(4, molv::string{"Auto;", game("Mode1Png.sfc"), "x"});
    });
  }

  // The menus are looked up by text on each call, so a rebuilt menu is not read through an old
  // handle.
  auto recentMenu() -> HMENU { return submenu(menu(0), L"Open Recent Game"); }
  auto recent() -> std::vector<std::wstring> { return texts(recentMenu()); }
  auto toolsMenu() -> HMENU { return submenu(bar(), L"Tools"); }
  auto portMenu(const std::wstring& name) -> HMENU { return submenu(menu(1), name); }
  // Gives the number of the connected device: 0 is None, 1 Gamepad, 2 Mouse and, on port 2, 4
  // Super Scope.
  auto connected(uint32_t port) -> uint32_t { return program.emulator->connected(port); }
  auto portSetting(const char* key) -> std::string { return str(settings.document[key].text()); }
  auto loaded() -> bool { return program.emulator->loaded(); }
};

TEST_F(MainWindowMenus, StartUpPrunesTheRecentListAndLabelsEntriesByTheirNames) {
  // The missing entry went, without a message; the survivors closed up.
  EXPECT_EQ(recent(), (std::vector<std::wstring>{L"Mode1Png", L"", L"Clear List"}));
  EXPECT_EQ(place(1), molv::string("Auto;", game("Mode1Png.sfc")));
  // The settings places are closed up as well, not just the menu lines.
  EXPECT_EQ(place(2), "");
  EXPECT_EQ(place(3), "");
  EXPECT_EQ(place(4), "");
}

TEST_F(MainWindowMenus, RecentEntriesMoveToTheTopAndTheOldestFallsOff) {
  Files files;
  auto& window = presentation->window;
  clearPlaces();
  molv::string names[26];
  // Real files are needed: an entry without one would be pruned and the counts below would not
  // hold.
  for(uint32_t n = 0; n < 26; n++) names[n] = molv::string{"Auto;", files.file("game" + std::to_string(n) + ".sfc")};
  for(uint32_t n = 0; n < 25; n++) window.addRecentGame(names[n]);
  // Twenty-five games, the separator and Clear List.
  ASSERT_EQ(GetMenuItemCount(recentMenu()), 27);
  EXPECT_EQ(menuString(recentMenu(), 0), L"game24");
  EXPECT_EQ(menuString(recentMenu(), 24), L"game0");
  // Twenty-five full: a new game pushes the oldest out.
  window.addRecentGame(names[25]);
  EXPECT_EQ(place(1), names[25]);
  EXPECT_EQ(place(2), names[24]);
  // After 26 games place n holds names[26 - n]: place 1 has 25, place 25 has 1, and names[0] is
  // gone.
  EXPECT_EQ(place(25), names[1]);
  EXPECT_EQ(GetMenuItemCount(recentMenu()), 27);
  // Re-opening place 7 moves 1-6 down one and leaves 8-25 alone.
  molv::string seventh = place(7), eighth = place(8);
  // Both texts were copied beforehand because this call shifts the places. The seventh is
  // names[19]; after it moves up, place 7 holds what was sixth, names[20], and place 8 is
  // untouched.
  window.addRecentGame(seventh);
  EXPECT_EQ(place(1), seventh);
  EXPECT_EQ(place(2), names[25]);
  EXPECT_EQ(place(7), names[20]);
  EXPECT_EQ(place(8), eighth);
  // Three times in a row: still one entry.
  for(int n = 0; n < 3; n++) window.addRecentGame(names[3]);
  auto all = recent();
  // The game sat far down the list before, so this covers the first move to the top as well as
  // repeats that find it there already.
  EXPECT_EQ(std::count(all.begin(), all.end(), L"game3"), 1);
  EXPECT_EQ(all[0], L"game3");
}

TEST_F(MainWindowMenus, RecentEntriesOfSeveralMediaFoldersAndOddNamesReadAsTheirNames) {
  Files files;
  auto& window = presentation->window;
  clearPlaces();
  auto cartridge = files.file("Base.sfc"), boy = files.file("Boy.gb"), semicolon = files.file("semi;colon.sfc");
  auto folder = files.directory("Some.Name.sfc");
  auto vanishing = files.file("Vanishing.gb");
  // A bar separates the media of one entry, each with its own option before a semicolon. The label
  // joins their names with a plus sign.
  setPlace(1, molv::string{"Auto;", cartridge, "|Auto;", boy});
  setPlace(2, molv::string{"Auto;", folder});
  // The option ends at the first semicolon, so the one in the file name stays in the label. In the
  // folder above only the last suffix goes, which leaves Some.Name.
  setPlace(3, molv::string{"NTSC;", semicolon});
  setPlace(4, molv::string{"Auto;", cartridge, "|Auto;", vanishing});
  setPlace(5, molv::string{"Auto;", files.missing("a.sfc")});
  setPlace(6, molv::string{"Auto;", files.missing("b.sfc")});
  setPlace(7, molv::string{"Auto;", boy});
  DeleteFileA((files.folder + "Vanishing.gb").c_str());
  // Hand-written places show in the menu only after this rebuild.
  window.updateRecentGames();
  // The two-part entry with a missing second medium and the two missing
  // ones after it go in one rebuild; place 7 moves up to 4.
  EXPECT_EQ(recent(), (std::vector<std::wstring>{L"Base + Boy", L"Some.Name", L"semi;colon", L"Boy", L"", L"Clear List"}));
  EXPECT_EQ(place(4), molv::string("Auto;", boy));
  EXPECT_EQ(place(5), "");
  auto actions = window.openRecentGameMenu->actions();
  // Actions count like the menu lines: 0 to 3 are games, 4 the separator, 5 Clear List. The index
  // must name an item, since for a separator the cast gives null.
  auto icon = [&](uint32_t n) { return dynamic_cast<halvex::mMenuItem*>(actions[n].data())->icon(); };
  // Entry 1 is the game folder and has a picture of its own; entry 0, made of files, has the page.
  EXPECT_TRUE(samePicture(icon(1), menuPicture(1)));
  EXPECT_TRUE(samePicture(icon(0), pagePicture()));
  EXPECT_TRUE(samePicture(icon(5), broomPicture()));
}

TEST_F(MainWindowMenus, ClearingTheListAsksFirstAndLeavesTwentyFiveEmptyPlaces) {
  auto before = recent();
  // More than the separator and Clear List, so there is at least one game to lose.
  ASSERT_GT(before.size(), 2u);
  std::wstring caption;
  {
    // The answer is set up before the pick, because the pick does not return while the box is
    // open.
    auto no = answer(IDNO, &caption);
    pick(recentMenu(), L"Clear List");
    EXPECT_TRUE(no->done());
  }
  EXPECT_EQ(caption, L"Clear the list of recent games?");
  EXPECT_EQ(recent(), before);
  {
    auto yes = answer(IDYES);
    pick(recentMenu(), L"Clear List");
    EXPECT_TRUE(yes->done());
  }
  // With no games the separator and Clear List go too, and one greyed line is left.
  EXPECT_EQ(recent(), std::vector<std::wstring>{L"(No Recent Games)"});
  EXPECT_TRUE(grayed(recentMenu(), 0));
  for(uint32_t n = 1; n <= 25; n++) {
    molv::string key{"Game/Recent/", n};
    // The brackets do not create an entry, so this shows that clearing emptied the places and did
    // not remove them.
    EXPECT_TRUE((bool)settings.document[key]) << n;
  }
}

TEST_F(MainWindowMenus, OpenGameAsksWithTheSystemsDialogAndTheGameEntersTheList) {
  // A queued game would be opened in place of the dialog, and the driver below would wait for
  // nothing.
  ASSERT_TRUE(program.gameQueue.empty());
  // A copy on the system drive, which the system's dialog lists.
  std::string folder = temporaryFolder() + "tarquil-open-game/";
  CreateDirectoryA(folder.c_str(), nullptr);
  // The last argument lets the copy replace one left by an earlier run.
  ASSERT_TRUE(CopyFileA(str(game("Mode1Png.sfc")).c_str(), (folder + "Mode1Png.sfc").c_str(), FALSE));
  std::wstring caption;
  std::wstring path = wide(folder + "Mode1Png.sfc");
  // The system's dialog gets the path with backslashes.
  for(auto& c : path) c = c == L'/' ? L'\\' : c;
  gui::Driver open([&](HWND dialog) {
    caption = gui::textOf(dialog);
    // Depending on its style the dialog has the name in a combo box or in a plain edit field, so
    // both are set. Each send returns only when the text is taken, before OK is posted.
    SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, (LPARAM)path.c_str());
    SendMessageW(dialog, CDM_SETCONTROLTEXT, edt1, (LPARAM)path.c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  }, L"#32770");
  auto rescue = watchdog();
  pick(menu(0), L"Open Game");
  EXPECT_TRUE(open.done());
  // If the watchdog had closed the dialog, the case would have ended without the answer under
  // test.
  EXPECT_FALSE(rescue->done());
  EXPECT_EQ(caption, L"Open SNES ROM");
  ASSERT_TRUE(loaded());
  // The system's dialog offers no options: the entry's option is empty.
  EXPECT_EQ(recent(), (std::vector<std::wstring>{L"Mode1Png", L"", L"Clear List"}));
  // The path comes back from the dialog with its slashes turned forward again.
  EXPECT_EQ(place(1), molv::string(";", (folder + "Mode1Png.sfc").c_str()));
}

TEST_F(MainWindowMenus, OpenGameWithTheToolkitsBrowserCancelledOpensNothing) {
  settings.general.nativeFileDialogs = false;
  bool browser = false;
  // Both kinds of dialog carry this title, so the title alone does not tell which one opened; the
  // toolkit object behind the window does.
  gui::Driver cancel([&](HWND hwnd) {
    browser = halvex::native::object(hwnd) != nullptr;
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
  }, nullptr, L"Open SNES ROM");
  auto rescue = watchdog();
  pick(menu(0), L"Open Game");
  EXPECT_FALSE(rescue->done());
  // Put back before the checks, so a failing one does not leave later cases with the other dialog.
  settings.general.nativeFileDialogs = true;
  EXPECT_TRUE(cancel.done());
  EXPECT_TRUE(browser);
  // The game that ran before the dialog still runs; the list is as it was.
  EXPECT_TRUE(loaded());
  EXPECT_EQ(recent(), (std::vector<std::wstring>{L"Mode1Png", L"", L"Clear List"}));
  // The next cases start without a game, until the Tools case opens one again.
  pick(menu(0), L"Close Game");
  EXPECT_FALSE(loaded());
}

TEST_F(MainWindowMenus, PortMenusListTheEmulatorsDevicesAndCheckTheConnectedOnes) {
  // Port 1 lacks the multitap and the light guns, which the device cases below use as names it
  // does not offer.
  EXPECT_EQ(texts(portMenu(L"Controller Port 1")), (std::vector<std::wstring>{L"None", L"Gamepad", L"Mouse"}));
  EXPECT_EQ(texts(portMenu(L"Controller Port 2")),
            (std::vector<std::wstring>{L"None", L"Gamepad", L"Mouse", L"Super Multitap", L"Super Scope", L"Justifier",
                                       L"Justifiers"}));
  // No item for the 52kv.
  EXPECT_EQ(texts(portMenu(L"Expansion Port")), (std::vector<std::wstring>{L"None", L"Satellaview"}));
  // First start: what the emulator had connected is checked and remembered.
  EXPECT_EQ(checkedEntries(portMenu(L"Controller Port 1")), std::vector<std::wstring>{L"Gamepad"});
  EXPECT_EQ(checkedEntries(portMenu(L"Controller Port 2")), std::vector<std::wstring>{L"Gamepad"});
  EXPECT_EQ(checkedEntries(portMenu(L"Expansion Port")), std::vector<std::wstring>{L"None"});
  EXPECT_EQ(portSetting("SuperFamicom/ControllerPort1"), "Gamepad");
  EXPECT_EQ(portSetting("SuperFamicom/ControllerPort2"), "Gamepad");
  EXPECT_EQ(portSetting("SuperFamicom/ExpansionPort"), "None");

  pick(portMenu(L"Controller Port 2"), L"Super Scope");
  // The number matches the item's position in this menu, counting None as 0.
  EXPECT_EQ(connected(1), 4u);
  EXPECT_EQ(portSetting("SuperFamicom/ControllerPort2"), "Super Scope");
  EXPECT_EQ(checkedEntries(portMenu(L"Controller Port 2")), std::vector<std::wstring>{L"Super Scope"});
  EXPECT_EQ(checkedEntries(portMenu(L"Controller Port 1")), std::vector<std::wstring>{L"Gamepad"});
}

TEST_F(MainWindowMenus, RememberedDevicesAreConnectedWhenTheMenusAreBuilt) {
  // A device port 1 does not offer, a name with blanks, and the 52kv.
  settings.document("SuperFamicom/ControllerPort1")->value = "Super Scope";
  // The blanks are trimmed for the comparison, and the setting is rewritten as the clean name
  // further down.
  settings.document("SuperFamicom/ControllerPort2")->value = " Mouse ";
  settings.document("SuperFamicom/ExpansionPort")->value = "52kv";
  presentation->window.updateDeviceMenu();
  // A name the port does not offer changes nothing: the device already connected stays checked,
  // and the stored name is kept, not overwritten with Gamepad.
  EXPECT_EQ(checkedEntries(portMenu(L"Controller Port 1")), std::vector<std::wstring>{L"Gamepad"});
  EXPECT_EQ(connected(0), 1u);
  EXPECT_EQ(portSetting("SuperFamicom/ControllerPort1"), "Super Scope");
  EXPECT_EQ(checkedEntries(portMenu(L"Controller Port 2")), std::vector<std::wstring>{L"Mouse"});
  EXPECT_EQ(connected(1), 2u);
  EXPECT_EQ(portSetting("SuperFamicom/ControllerPort2"), "Mouse");
  // The stored device has no item in this menu, so the port stays at None. The setting is not
  // touched again, and the exit case expects to find it in the file.
  EXPECT_EQ(checkedEntries(portMenu(L"Expansion Port")), std::vector<std::wstring>{L"None"});
  EXPECT_EQ(connected(2), 0u);
  pick(portMenu(L"Controller Port 1"), L"Mouse");
  EXPECT_EQ(connected(0), 2u);
  EXPECT_EQ(portSetting("SuperFamicom/ControllerPort1"), "Mouse");
  // Later cases expect gamepads in both controller ports.
  pick(portMenu(L"Controller Port 1"), L"Gamepad");
  pick(portMenu(L"Controller Port 2"), L"Gamepad");
  EXPECT_EQ(connected(0), 1u);
  EXPECT_EQ(connected(1), 1u);
}

TEST_F(MainWindowMenus, SettingsPageItemsCallTheShellsSlotWithTheirPage) {
  // Kept so that the program's own handler can be put back after the recording one.
  auto programSlot = presentation->window.showSettingsPage;
  std::vector<uint32_t> pages;
  // Unset, the items do nothing.
  presentation->window.showSettingsPage = {};
  pick(menu(2), L"Video...");
  presentation->window.showSettingsPage = [&](uint32_t page) { pages.push_back(page); };
  // The pages count up in menu order. An item is found by the start of its text, so the dots after
  // Hotkeys are needed to tell it from the built-in one.
  for(auto item : {L"Video...", L"Audio...", L"Input...", L"Hotkeys...", L"Hotkeys (built-in)...", L"Paths...",
                   L"Emulator...", L"Enhancements...", L"Compatibility...", L"Drivers..."})
    pick(menu(2), item);
  // The direct call goes through the same slot with the drivers page, which gives the second 9 at
  // the end.
  presentation->showDriverSettings();
  EXPECT_EQ(pages, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9}));

  // The program's own slot opens the settings window at the page.
  presentation->window.showSettingsPage = programSlot;
  // The window's handle is used right after this, so the case stops here if the window was not
  // built.
  ASSERT_TRUE(settingsWindowBuilt());
  auto settingsHandle = (HWND)settingsWindow.window->handle();
  pick(menu(2), L"Audio...");
  EXPECT_TRUE(IsWindowVisible(settingsHandle));
  wchar_t title[128] = {};
  GetWindowTextW(settingsHandle, title, 128);
  EXPECT_EQ(std::wstring(title).rfind(L"Audio", 0), 0u) << title;
  settingsWindow.window.setVisible(false);
  // The main window gets the foreground back and the waiting messages are handled before the next
  // case drives its menus.
  SetForegroundWindow((HWND)presentation->window->handle());
  halvex::Application::processEvents();
}

// The texts of an open About box's labels, and its window rectangle.
struct AboutBox {
  std::vector<std::string> labels;
  RECT frame{};
  // Counts dark pixels in the top 60 rows, where the logo is, as a sign that it was drawn at all.
  int ink = 0;
};

// Sets up a driver for the title, then runs open, which shows the box. The driver waits, reads
// frame, labels and pixels into the result and closes the box. It must be there before open is
// called, since nothing else would close the box.
auto readAbout(const wchar_t* title, const std::function<void()>& open) -> AboutBox {
  AboutBox box;
  gui::Driver driver([&](HWND hwnd) {
    // The pixels are read from the screen, so the box needs time to be painted first.
    gui::pumpFor(300);
    GetWindowRect(hwnd, &box.frame);
    EnumChildWindows(hwnd, [](HWND child, LPARAM data) -> BOOL {
      // Child windows that are not toolkit labels give null here and are passed over, as are
      // hidden labels.
      if(auto label = dynamic_cast<halvex::mLabel*>(halvex::native::object(child))) {
        if(IsWindowVisible(child)) ((AboutBox*)data)->labels.push_back(str(label->text()));
      }
      return TRUE;
    }, (LPARAM)&box);
    // The logo's word mark, dark on the light background.
    int width = 0, height = 0;
    auto pixels = screenPicture(hwnd, width, height);
    for(int y = 0; y < std::min(height, 60); y++) {
      // Takes bits 16 to 23 of the pixel: 0x202020 gives 32 and counts, 0xf0f0f0 gives 240 and
      // does not.
      for(int x = 0; x < width; x++) box.ink += (pixels[size_t(y) * width + x] >> 16 & 255) < 100;
    }
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
  }, nullptr, title);
  open();
  // Without the box the result stays empty, and this line names the title that never appeared.
  EXPECT_TRUE(driver.done()) << str(molv::string{std::string(title, title + wcslen(title)).c_str()});
  return box;
}

auto has(const AboutBox& box, const std::string& text) -> bool {
  // Compares whole labels, so the name inside the authors' line does not count as a label of its
  // own.
  return std::find(box.labels.begin(), box.labels.end(), text) != box.labels.end();
}

TEST_F(MainWindowMenus, TheAboutBoxesShowTheirTextsAndLogoCentredOnTheWindow) {
  auto core = readAbout(L"About Pelvane", [&] { pick(menu(3), L"About Pelvane"); });
  EXPECT_TRUE(has(core, "Super Game Boy emulator"));
  EXPECT_TRUE(has(core, "Version:"));
  EXPECT_TRUE(has(core, "0.16"));
  EXPECT_TRUE(has(core, "the Pelvane authors"));
  EXPECT_TRUE(has(core, "MIT License"));
  EXPECT_TRUE(has(core, "pelvane.example/"));
  // The logo stands for the name.
  EXPECT_FALSE(has(core, "Pelvane"));
  EXPECT_GT(core.ink, 200);

  auto emulator = readAbout(L"About velkor", [&] { pick(menu(3), L"About velkor"); });
  EXPECT_TRUE(has(emulator, "Super Nintendo emulator"));
  EXPECT_TRUE(has(emulator, str(Emulator::EmulatorVersion)));
  EXPECT_TRUE(has(emulator, translated("About.Velkor.copyright").data()));
  EXPECT_TRUE(has(emulator, translated("About.Velkor.license").data()));
  EXPECT_TRUE(has(emulator, "velkor.example/"));
  EXPECT_GT(emulator.ink, 200);
  RECT main{};
  GetWindowRect(window(), &main);
  // Halving whole pixels can move each centre by up to one, hence the tolerance.
  EXPECT_NEAR((emulator.frame.left + emulator.frame.right) / 2, (main.left + main.right) / 2, 2);
  EXPECT_NEAR((emulator.frame.top + emulator.frame.bottom) / 2, (main.top + main.bottom) / 2, 2);

  // A second opening shows the same, nothing more.
  auto again = readAbout(L"About velkor", [&] { presentation->window.showAbout(); });
  // This opening skips the menu. Equal labels show that the box is not filled a second time on top
  // of the first.
  EXPECT_EQ(again.labels, emulator.labels);
}

TEST_F(MainWindowMenus, TheToolsMenuOfAGameHasItsEntriesAndStartsAtNormalSpeedRunning) {
  pick(recentMenu(), L"Mode1Png");
  ASSERT_TRUE(loaded());
  HMENU tools = toolsMenu();
  // The lookups below go through this handle, so without the menu there is nothing left to check.
  ASSERT_TRUE(tools);
  // Only an audio driver that paces the game can change its speed; greyed,
  // the menu says so.
  bool offered = !settings.video.blocking && settings.audio.blocking;
  // Both texts begin with Speed, so the lookups by prefix further down work in either case.
  std::wstring speedText = offered ? L"Speed" : L"Speed (only with audio sync on and video sync off)";
  EXPECT_EQ(texts(tools), (std::vector<std::wstring>{L"Save State", L"Load State", L"", speedText, L"Run Mode", L"Movie",
                                                     L"Take Screenshot\tF9, PrintScreen", L"", L"Cheat Finder...",
                                                     L"Cheat Editor...", L"State Manager...", L"Manifest Viewer..."}));
  HMENU load = submenu(tools, L"Load State");
  EXPECT_EQ(menuString(load, 25), L"");
  EXPECT_EQ(menuString(load, 28), L"");
  EXPECT_EQ(menuString(load, 29), L"Remove All States");
  // Index 9 is the tenth slot. The name property carries the folder part of the state's name, the
  // title only what the user reads.
  auto slot10 = presentation->window.saveStateMenu->actions()[9];
  EXPECT_EQ(slot10.property("name"), "Quick/Slot 10");
  EXPECT_EQ(slot10.property("title"), "Slot 10");

  HMENU speed = submenu(tools, L"Speed");
  EXPECT_EQ(texts(speed), (std::vector<std::wstring>{L"50% (Slowest)", L"75% (Slow)", L"100% (Normal)", L"150% (Fast)",
                                                     L"200% (Fastest)"}));
  EXPECT_EQ(checkedEntries(speed), std::vector<std::wstring>{L"100% (Normal)"});
  EXPECT_EQ(grayed(tools, entry(tools, L"Speed")), !offered);
  HMENU run = submenu(tools, L"Run Mode");
  EXPECT_EQ(texts(run), (std::vector<std::wstring>{L"Normal", L"Pause Emulation\tPause/Break", L"Frame Advance"}));
  EXPECT_EQ(checkedEntries(run), std::vector<std::wstring>{L"Normal"});
  HMENU movie = submenu(tools, L"Movie");
  EXPECT_EQ(texts(movie), (std::vector<std::wstring>{L"Play", L"Record", L"Reset and Record", L"Stop"}));
  // Stop is greyed because no movie is running.
  EXPECT_EQ(grayed(movie, 3), true);
}

TEST_F(MainWindowMenus, SpeedAndRunModeItemsDriveTheProgramAndAReopenResetsThem) {
  HMENU speed = submenu(toolsMenu(), L"Speed");
  pick(speed, L"200%");
  // The multiplier is the inverse of the speed: 200% gives 1 / 2 = 0.5, and 75% gives 1 / 0.75 =
  // 1.333. The pick reaches the item even while the Speed menu is greyed, because it sends the
  // command directly.
  EXPECT_EQ(presentation->speedMultiplier(), "0.5");
  pick(speed, L"75%");
  EXPECT_EQ(presentation->speedMultiplier(), "1.333");
  HMENU run = submenu(toolsMenu(), L"Run Mode");
  pick(run, L"Pause Emulation");
  EXPECT_EQ(program.runMode(), RunMode::Pause);
  EXPECT_TRUE(program.inactive());
  pick(run, L"Frame Advance");
  EXPECT_EQ(program.runMode(), RunMode::FrameAdvance);
  // Choosing the mode sets the lock at once, so the game waits until the lock is cleared for a
  // frame.
  EXPECT_TRUE(program.runner.frameAdvanceLock);
  EXPECT_EQ(checkedEntries(run), std::vector<std::wstring>{L"Frame Advance"});
  // The hotkeys' road: the program sets the mode, the item follows.
  program.setRunMode(RunMode::Pause);
  EXPECT_EQ(checkedEntries(submenu(toolsMenu(), L"Run Mode")), std::vector<std::wstring>{L"Pause Emulation\tPause/Break"});

  // Opening a game anew drops the chosen speed and the pause, in the menus and in the program
  // alike.
  pick(recentMenu(), L"Mode1Png");
  ASSERT_TRUE(loaded());
  EXPECT_EQ(checkedEntries(submenu(toolsMenu(), L"Speed")), std::vector<std::wstring>{L"100% (Normal)"});
  EXPECT_EQ(checkedEntries(submenu(toolsMenu(), L"Run Mode")), std::vector<std::wstring>{L"Normal"});
  EXPECT_EQ(presentation->speedMultiplier(), "1.0");
  EXPECT_FALSE(program.inactive());
}

TEST_F(MainWindowMenus, WhileTheProgramIsBusyTheMenusLeaveTheCoreAlone) {
  ASSERT_TRUE(loaded());
  // The lock is a plain counter: while it is above zero the program counts as busy. It is lowered
  // by hand below, and a failed pick returns only from the helper, so that line is still reached.
  program.lock++;
  // The blank after the number keeps the prefix from matching slots 20 to 25.
  pick(submenu(toolsMenu(), L"Save State"), L"Slot 2 ");
  pick(portMenu(L"Controller Port 1"), L"Mouse");
  pick(menu(0), L"Close Game");
  program.lock--;
  EXPECT_TRUE(loaded());
  EXPECT_EQ(menuString(submenu(toolsMenu(), L"Save State"), 1), L"Slot 2 (empty)");
  // The check goes back to the device the emulator still has.
  EXPECT_EQ(connected(0), 1u);
  EXPECT_EQ(checkedEntries(portMenu(L"Controller Port 1")), std::vector<std::wstring>{L"Gamepad"});
  EXPECT_EQ(portSetting("SuperFamicom/ControllerPort1"), "Gamepad");
}

TEST_F(MainWindowMenus, ToolItemsCallTheShellsSlotWithTheirTool) {
  auto programSlot = presentation->window.showToolsPage;
  std::vector<uint32_t> tools;
  presentation->window.showToolsPage = [&](uint32_t tool) { tools.push_back(tool); };
  // The tools are numbered in menu order, like the settings pages.
  for(auto item : {L"Cheat Finder...", L"Cheat Editor...", L"State Manager...", L"Manifest Viewer..."})
    pick(toolsMenu(), item);
  EXPECT_EQ(tools, (std::vector<uint32_t>{0, 1, 2, 3}));

  // The program's own slot opens the Tools window.
  presentation->window.showToolsPage = programSlot;
  pick(toolsMenu(), L"Manifest Viewer...");
  auto toolsHandle = (HWND)presentation->tools.toolsWindow->handle();
  EXPECT_TRUE(IsWindowVisible(toolsHandle));
  // The window is shared by the tools, so the chosen one has to be the visible one inside it.
  EXPECT_TRUE(presentation->tools.manifestViewer.visible());
  presentation->tools.toolsWindow.setVisible(false);
  SetForegroundWindow((HWND)presentation->window->handle());
  halvex::Application::processEvents();
}

TEST_F(MainWindowMenus, RemoveAllStatesAsksFirstThenEmptiesEverySlotAndTheUndoState) {
  // Looked up anew for each use, because saving and removing states change these menus.
  auto save = [&] { return submenu(toolsMenu(), L"Save State"); };
  auto load = [&] { return submenu(toolsMenu(), L"Load State"); };
  pick(save(), L"Slot 1 ");
  pick(save(), L"Slot 25 ");
  pick(load(), L"Slot 1 ");
  // The slots and the undo state must be filled first, or finding them empty at the end would
  // prove nothing.
  ASSERT_NE(menuString(load(), 0), L"Slot 1 (empty)");
  ASSERT_NE(menuString(load(), 24), L"Slot 25 (empty)");
  ASSERT_NE(menuString(load(), 26), L"Undo Last Save (empty)");
  std::wstring caption;
  {
    auto no = answer(IDNO, &caption);
    pick(load(), L"Remove All States");
    EXPECT_TRUE(no->done());
  }
  EXPECT_EQ(caption, L"Remove quick states?");
  // After No the states are still there.
  EXPECT_NE(menuString(load(), 0), L"Slot 1 (empty)");
  {
    auto yes = answer(IDYES);
    pick(load(), L"Remove All States");
    EXPECT_TRUE(yes->done());
  }
  EXPECT_EQ(menuString(load(), 0), L"Slot 1 (empty)");
  EXPECT_EQ(menuString(load(), 24), L"Slot 25 (empty)");
  EXPECT_EQ(menuString(load(), 26), L"Undo Last Save (empty)");
  EXPECT_EQ(menuString(save(), 0), L"Slot 1 (empty)");
  // The program's own list is asked as well, so the states are gone and not just their labels.
  EXPECT_TRUE(program.availableStates("Quick/").empty());
}

TEST_F(MainWindowMenus, RecordingAMovieSwapsTheMovieItemsAndStopAsksWhereToSaveIt) {
  auto movie = [&] { return submenu(toolsMenu(), L"Movie"); };
  pick(movie(), L"Record");
  // Mode 2 is recording, 1 playing and 0 neither.
  EXPECT_EQ(program.movie.mode, 2u);
  EXPECT_TRUE(grayed(movie(), 0));
  EXPECT_TRUE(grayed(movie(), 1));
  // Starting over with a reset stays possible during a recording, while Play and Record are
  // greyed.
  EXPECT_FALSE(grayed(movie(), 2));
  EXPECT_FALSE(grayed(movie(), 3));
  std::wstring caption;
  {
    auto cancel = answer(IDCANCEL, &caption);
    pick(movie(), L"Stop");
    EXPECT_TRUE(cancel->done());
  }
  EXPECT_EQ(caption, L"Save Movie");
  // Cancelling the save dialog still ends the recording; the items go back to where they were
  // before it.
  EXPECT_EQ(program.movie.mode, 0u);
  EXPECT_FALSE(grayed(movie(), 0));
  EXPECT_FALSE(grayed(movie(), 1));
  EXPECT_TRUE(grayed(movie(), 3));
}

TEST_F(MainWindowMenus, ExitWritesThePortDevicesAndTheRecentList) {
  // This case has to stay last, since the program is quitting afterwards.
  pick(menu(0), L"Exit");
  EXPECT_TRUE(halvex::Application::quitting());
  // The file is read back after the pick, when the settings have been written.
  auto written = readFile(settingsPath);
  EXPECT_NE(written.find("ControllerPort1: Gamepad"), std::string::npos) << written;
  // The unoffered name stays until the user picks a device.
  EXPECT_NE(written.find("ExpansionPort: 52kv"), std::string::npos) << written;
  EXPECT_NE(written.find("Mode1Png.sfc"), std::string::npos) << written;
}

}
