// The main window built by the program in this process, on the real
// console with the GDI driver: its menus read back from the native menu
// bar and worked through WM_MENUCOMMAND, its status row and idle column
// pictured from the screen, its settings written at the end. The cases run
// in order on one program, as a user would go through them.

#include "main-window-fixture.hpp"

#include <algorithm>

#include <frontend/presentation/recent-games.hpp>

namespace {

using namespace mainwindow;

// The cases share the one program started here, so each inherits what the earlier ones left
// behind. A game is loaded halfway through and stays loaded until the last case closes it, and the
// choices made on the way are what that case looks for in the written settings. Reordering,
// skipping or running a single case alone therefore changes what the others find.
struct MainWindowRun : MainWindowFixture {
  static auto SetUpTestSuite() -> void {
    start("tarquil-main-window-test", [] {
      // An output mode that differs only in case, and a filter nobody knows.
      settings.video.output = "pixel-perfect";
      // Matching no entry of the Filter menu, this name has to fall back to filter 0, shown as
      // None.
      settings.video.filter = "Sharpen";
      settings.video.overscan = true;
      // With this off, the first case expects Close Game to carry Ctrl+W alone as its key text.
      settings.builtinHotkeys.closeGameCtrlF4 = false;
    });
  }
};

TEST_F(MainWindowRun, MenuTextsAndCheckedItemsFollowTheSettings) {
  ASSERT_TRUE(bar());
  // The Tools menu waits for a game.
  ASSERT_EQ(GetMenuItemCount(bar()), 4);
  EXPECT_EQ(menuString(bar(), 0), L"File");
  EXPECT_EQ(menuString(bar(), 1), L"System");
  EXPECT_EQ(menuString(bar(), 2), L"Settings");
  EXPECT_EQ(menuString(bar(), 3), L"Help");
  EXPECT_EQ(windowTitle(window()), L"tarquil 1.3.3");

  HMENU file = menu(0);
  EXPECT_EQ(menuString(file, 0), L"Open Game...   \tCtrl+O");
  EXPECT_EQ(menuString(file, 1), L"Open Recent Game");
  EXPECT_EQ(menuString(file, 2), L"Close Game   \tCtrl+W");
  EXPECT_TRUE(grayed(file, 2));
  EXPECT_EQ(menuString(file, 4), L"Exit   \tAlt+F4");
  HMENU system = menu(1);
  EXPECT_EQ(menuString(system, 0), L"Reset   \tF5");
  EXPECT_TRUE(grayed(system, 0));
  EXPECT_EQ(menuString(system, 2), L"Controller Port 1");
  EXPECT_EQ(menuString(system, 3), L"Controller Port 2");
  EXPECT_EQ(menuString(system, 4), L"Expansion Port");

  HMENU settingsMenu = menu(2);
  HMENU output = submenu(settingsMenu, L"Output");
  ASSERT_TRUE(output);
  // The stored "pixel-perfect" is not taken for the mode of that name in other case, so Center
  // holds the radio check. The other two checks come from independent on/off settings and stay
  // beside it.
  EXPECT_EQ(checkedEntries(output),
            (std::vector<std::wstring>{L"Center", L"Aspect-Ratio Correction", L"Show Overscan Area"}));
  HMENU filter = submenu(settingsMenu, L"Filter");
  ASSERT_TRUE(filter);
  EXPECT_EQ(GetMenuItemCount(filter), 15);
  EXPECT_EQ(checkedEntries(filter), std::vector<std::wstring>{L"None"});
  EXPECT_EQ(menuString(filter, 14), L"NTSC (RGB)");
  EXPECT_EQ(program.filter(), 0u);
  // The pages are looked up by their text, so their order in the menu is free. A failure prints
  // the length of the name that was not found.
  for(auto page : {L"Video...", L"Audio...", L"Input...", L"Hotkeys...", L"Hotkeys (built-in)...", L"Paths...",
                   L"Emulator...", L"Enhancements...", L"Compatibility...", L"Drivers...", L"Open Settings Folder"})
    EXPECT_GE(entry(settingsMenu, page), 0) << std::wstring(page).size();
  EXPECT_TRUE(checked(settingsMenu, entry(settingsMenu, L"Show Status Bar")));
  EXPECT_FALSE(checked(settingsMenu, entry(settingsMenu, L"Mute Audio")));

  HMENU help = menu(3);
  EXPECT_EQ(menuString(help, 0), L"About Pelvane...");
  EXPECT_EQ(menuString(help, 1), L"About velkor...");
  EXPECT_EQ(menuString(help, 2), L"About tarquil...");
}

TEST_F(MainWindowRun, TheWindowHasThePixelPerfectSizeWithTheStatusRowAndShowsTheIdlePicture) {
  // Aspect correction and overscan at 2x, plus the status row.
  auto size = clientSize(window());
  // 299 is the corrected width of a 256-pixel line at 1x, and the 2x window is exactly twice that,
  // 598. With the correction off, the Size case below gets 256.
  EXPECT_EQ(size.cx, 2 * 299);
  EXPECT_EQ(size.cy, 2 * 240 + int(MainWindow::statusHeight()));
  // The picture is taken from the screen, so the window needs time to handle its messages and
  // paint first.
  pump(300);
  int width = 0, height = 0;
  auto pixels = picture(window(), width, height);
  // The offsets below count from the bottom row, so a picture of another height would be sampled
  // in the wrong places.
  ASSERT_EQ(height, size.cy);
  // The status row's dark grey under the picture area.
  EXPECT_EQ(pixels[size_t(height - 12) * width + 2], 0x202020u);
  EXPECT_NE(pixels[size_t(height - 30) * width + 2], 0x202020u);
  // The idle picture, blended onto black, in the column's lower right.
  int top = height - int(MainWindow::statusHeight()) - 128;
  size_t lit = 0, transparent = 0;
  for(int y = top; y < top + 128; y++) {
    for(int x = width - 128; x < width; x++) {
      auto pixel = pixels[size_t(y) * width + x];
      lit += pixel != 0;
    }
  }
  // Only the square's top row is counted here, and all 128 of its pixels must be black. The lit
  // count covers the whole square and must pass half of its 16384 pixels.
  for(int x = width - 128; x < width; x++) transparent += pixels[size_t(top) * width + x] == 0;
  EXPECT_GT(lit, 128u * 64);
  // Its corners were clear: black now, not the window's grey.
  EXPECT_EQ(transparent, 128u);
  // The viewport takes the rest: the column is 144 wide.
  EXPECT_EQ(clientSize(viewport()).cx, 2 * 299 - 144);
}

TEST_F(MainWindowRun, TheSizeMenuOffersAMultiplierPer240LinesOfWorkAreaAndSizesTheWindow) {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  // The division drops the remainder: a work area 1040 pixels high offers 1x to 4x. One below 240
  // still offers 1x.
  int count = std::max(1, int(area.bottom - area.top) / 240);
  HMENU size = submenu(menu(2), L"Size");
  ASSERT_TRUE(size);
  // After the multipliers come a separator at index count and four commands at count + 1 to count
  // + 4, which makes count + 5 entries.
  ASSERT_EQ(GetMenuItemCount(size), count + 5);
  for(int n = 1; n <= count; n++) {
    EXPECT_EQ(menuString(size, n - 1), std::to_wstring(n) + L"x (" + std::to_wstring(240 * n) + L"p)");
  }
  EXPECT_EQ(checkedEntries(size), std::vector<std::wstring>{L"2x (480p)"});
  EXPECT_EQ(menuString(size, count + 1), L"Shrink Window to Size");
  EXPECT_EQ(menuString(size, count + 2), L"Center Window");
  EXPECT_EQ(menuString(size, count + 3), L"Full-Screen Mode   \tAlt+Enter, F11");
  EXPECT_EQ(menuString(size, count + 4), L"Pseudo-Full-Screen Mode   \tShift+Enter");

  int status = int(MainWindow::statusHeight());
  // Picking a multiplier stores it, moves the check and resizes the window at once, with no need
  // for Shrink Window to Size.
  pick(size, L"1x");
  EXPECT_EQ(settings.video.multiplier, 1u);
  EXPECT_EQ(checkedEntries(size), std::vector<std::wstring>{L"1x (240p)"});
  EXPECT_EQ(clientSize(window()).cx, 299);
  EXPECT_EQ(clientSize(window()).cy, 240 + status);
  // A factor the menu does not offer still sizes the window; the check stays.
  settings.video.multiplier = 0;
  settings.video.aspectCorrection = false;
  pick(size, L"Shrink Window to Size");
  EXPECT_EQ(clientSize(window()).cx, 256);
  EXPECT_EQ(clientSize(window()).cy, 240 + status);
  EXPECT_EQ(checkedEntries(size), std::vector<std::wstring>{L"1x (240p)"});
  // The setting has to be back before 2x is picked, because the pick computes the window's width
  // from it. Later cases count on the resulting 598 pixels.
  settings.video.aspectCorrection = true;
  pick(size, L"2x");
  EXPECT_EQ(clientSize(window()).cx, 2 * 299);
  EXPECT_EQ(clientSize(window()).cy, 2 * 240 + status);
  // Centred in the work area, frame included.
  pick(size, L"Center Window");
  RECT frame{};
  GetWindowRect(window(), &frame);
  // Halving integers can lose a pixel on either side, so the two centres may differ by up to 2.
  EXPECT_NEAR((frame.left + frame.right) / 2, (area.left + area.right) / 2, 2);
  EXPECT_NEAR((frame.top + frame.bottom) / 2, (area.top + area.bottom) / 2, 2);
}

TEST_F(MainWindowRun, TheShaderMenuListsTheShaderFoldersForOpenGLOnly) {
  // GDI takes no shaders: an empty, disabled menu.
  HMENU shader = submenu(menu(2), L"Shader");
  ASSERT_TRUE(shader);
  EXPECT_EQ(GetMenuItemCount(shader), 0);
  EXPECT_TRUE(grayed(menu(2), entry(menu(2), L"Shader")));

  auto location = locate("Shaders/");
  std::string folder(location.data(), location.size());
  // Three of these folders are to be listed, without their suffix. "CRT.SHADER" must stay out
  // because the suffix is matched by case, and "plain" because it has none.
  const char* names[] = {"b.shader", "a.shader", "C.shader", "CRT.SHADER", "plain"};
  CreateDirectoryA(folder.c_str(), nullptr);
  for(auto name : names) CreateDirectoryA((folder + name).c_str(), nullptr);
  // A shader folder is stored as its full path with a closing slash. It is set before the driver
  // changes, so the menu filled for OpenGL can already check b.
  settings.video.shader = molv::string{location, "b.shader/"};
  settings.video.driver = "OpenGL 3.2";
  program.updateVideoDriver();
  ASSERT_EQ(program.video->driver(), "OpenGL 3.2");
  shader = submenu(menu(2), L"Shader");
  EXPECT_FALSE(grayed(menu(2), entry(menu(2), L"Shader")));
  std::vector<std::wstring> texts;
  for(int n = 0; n < GetMenuItemCount(shader); n++) texts.push_back(menuString(shader, n));
  // Byte order, capitals first, one separator before the folders.
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"None", L"Blur", L"", L"C", L"a", L"b"}));
  EXPECT_EQ(checkedEntries(shader), std::vector<std::wstring>{L"b"});
  pick(shader, L"a");
  EXPECT_EQ(settings.video.shader, molv::string(location, "a.shader/"));
  EXPECT_EQ(checkedEntries(shader), std::vector<std::wstring>{L"a"});
  pick(shader, L"Blur");
  // Blur is no folder, so its bare name is stored instead of a path.
  EXPECT_EQ(settings.video.shader, "Blur");

  // A folder made while the program runs is listed when the menu bar next
  // opens: Alt, then Escape, as a user presses them.
  CreateDirectoryA((folder + "New.shader").c_str(), nullptr);
  // SendInput delivers keys to whichever window has the foreground, so the main window must be
  // there before the keys are sent.
  SetForegroundWindow(window());
  pump(200);
  // All four at once: the menu loop that Alt starts reads the Escape.
  INPUT keys[4] = {};
  for(int n = 0; n < 4; n++) {
    keys[n].type = INPUT_KEYBOARD;
    // The four events are Alt down, Alt up, Escape down and Escape up: the first two indexes
    // choose Alt, and odd indexes are releases.
    keys[n].ki.wVk = n < 2 ? VK_MENU : VK_ESCAPE;
    keys[n].ki.dwFlags = n % 2 ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(4, keys, sizeof(INPUT));
  pump(500);
  shader = submenu(menu(2), L"Shader");
  texts.clear();
  for(int n = 0; n < GetMenuItemCount(shader); n++) texts.push_back(menuString(shader, n));
  // New sorts behind C and before the small letters. The check stays on Blur although the list was
  // filled again.
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"None", L"Blur", L"", L"C", L"New", L"a", L"b"}));
  EXPECT_EQ(checkedEntries(shader), std::vector<std::wstring>{L"Blur"});
  RemoveDirectoryA((folder + "New.shader").c_str());

  settings.video.driver = "GDI";
  // The remaining cases run on GDI again. Only the folders made here are removed, not the Shaders
  // folder around them.
  program.updateVideoDriver();
  for(auto name : names) RemoveDirectoryA((folder + name).c_str());
  shader = submenu(menu(2), L"Shader");
  EXPECT_EQ(GetMenuItemCount(shader), 0);
  EXPECT_TRUE(grayed(menu(2), entry(menu(2), L"Shader")));
}

TEST_F(MainWindowRun, WithoutAGameCloseAndResetDoNothing) {
  // Both entries are greyed without a game, yet their commands are sent all the same and must
  // leave the program as it was.
  pick(menu(0), L"Close Game");
  pick(menu(1), L"Reset");
  EXPECT_FALSE(program.emulator->loaded());
  EXPECT_EQ(windowTitle(window()), L"tarquil 1.3.3");
  // Nor does a dropped empty list.
  presentation->window.openDroppedGame({});
  EXPECT_FALSE(program.emulator->loaded());
}

TEST_F(MainWindowRun, ADroppedListOpensItsFirstFileOnTheIdlePictureAndOnTheViewport) {
  auto size = clientSize(window());
  // The idle column is two separate windows. 64 pixels in from the right and up from the status
  // row is the middle of the 128-pixel picture, and 8 pixels below the top is the empty part above
  // it.
  POINT onPicture{size.cx - 64, size.cy - int(MainWindow::statusHeight()) - 64};
  POINT onSpacer{size.cx - 64, 8};
  HWND picture = ChildWindowFromPointEx(window(), onPicture, CWP_SKIPINVISIBLE);
  HWND spacer = ChildWindowFromPointEx(window(), onSpacer, CWP_SKIPINVISIBLE);
  // The three targets must be different child windows, or the loop would try the same one twice
  // and still pass.
  ASSERT_TRUE(picture && picture != window() && picture != viewport());
  ASSERT_TRUE(spacer && spacer != window() && spacer != picture && spacer != viewport());
  for(HWND target : {picture, spacer, viewport()}) {
    // Only the first file is meant to be opened, and the other two names stand for files that are
    // missing. The game is closed after each round, so that the next drop finds the idle column
    // again.
    dropFiles(target, {game("Mode1Png.sfc"), game("missing.sfc"), game("also-missing.sfc")});
    pump(200);
    ASSERT_TRUE(program.emulator->loaded());
    EXPECT_NE(windowTitle(window()), L"tarquil 1.3.3");
    pick(menu(0), L"Close Game");
    ASSERT_FALSE(program.emulator->loaded());
  }
}

TEST_F(MainWindowRun, AGameEnablesItsItemsAndPickedItemsMoveTheRadioChecks) {
  // Open Game takes the waiting entry from the queue, so no file dialog has to be answered.
  program.gameQueue = RecentGames::droppedQueue({game("Mode1Png.sfc")});
  pick(menu(0), L"Open Game");
  ASSERT_TRUE(program.emulator->loaded());
  EXPECT_NE(windowTitle(window()), L"tarquil 1.3.3");
  ASSERT_EQ(GetMenuItemCount(bar()), 5);
  EXPECT_EQ(menuString(bar(), 3), L"Tools");
  EXPECT_FALSE(grayed(menu(0), entry(menu(0), L"Close Game")));
  EXPECT_FALSE(grayed(menu(1), 0));
  // The idle column goes with a game.
  EXPECT_EQ(clientSize(viewport()).cx, 2 * 299);

  HMENU output = submenu(menu(2), L"Output");
  HMENU filter = submenu(menu(2), L"Filter");
  pick(filter, L"Scale2x");
  EXPECT_EQ(checkedEntries(filter), std::vector<std::wstring>{L"Scale2x"});
  EXPECT_EQ(Filter::list[program.filter()].name, std::string_view{"Scale2x"});
  pick(filter, L"NTSC (RF)");
  EXPECT_EQ(checkedEntries(filter), std::vector<std::wstring>{L"NTSC (RF)"});
  EXPECT_EQ(settings.video.filter, "NTSC (RF)");
  // Stretch takes the radio check from Center, while the next two picks switch off settings that
  // were on. All three stay this way, and the last case looks for Stretch and the disabled aspect
  // correction in the settings file.
  pick(output, L"Stretch");
  pick(output, L"Aspect-Ratio Correction");
  pick(output, L"Show Overscan Area");
  EXPECT_EQ(checkedEntries(output), std::vector<std::wstring>{L"Stretch"});
  EXPECT_EQ(settings.video.output, "Stretch");
  EXPECT_FALSE(presentation->showOverscan());
}

TEST_F(MainWindowRun, SavingIntoASlotRelabelsItInBothMenusAndEnablesItsLoad) {
  // Tools is at index 3 only because the previous case left its game loaded.
  ASSERT_EQ(GetMenuItemCount(menu(3)), 12);
  // The native menus are rebuilt after each change: looked up afresh.
  auto save = [&] { return submenu(menu(3), L"Save State"); };
  auto load = [&] { return submenu(menu(3), L"Load State"); };
  ASSERT_TRUE(save() && load());
  ASSERT_EQ(GetMenuItemCount(save()), 25);
  // The load menu has the same 25 slots and five entries more, with the undo state at index 26.
  ASSERT_EQ(GetMenuItemCount(load()), 30);
  EXPECT_EQ(menuString(save(), 2), L"Slot 3 (empty)");
  EXPECT_EQ(menuString(load(), 26), L"Undo Last Save (empty)");
  for(int n = 0; n < 25; n++) EXPECT_TRUE(grayed(load(), n)) << n;
  EXPECT_FALSE(grayed(save(), 2));

  pick(save(), L"Slot 3 ");
  auto label = menuString(save(), 2);
  // "Slot 3 (yyyy-mm-dd hh:mm:ss)"
  ASSERT_EQ(label.size(), std::wstring(L"Slot 3 (2020-10-07 18:05:09)").size()) << std::string(label.begin(), label.end());
  EXPECT_EQ(label.substr(0, 8), L"Slot 3 (");
  EXPECT_EQ(label[12], L'-');
  EXPECT_EQ(label[18], L' ');
  EXPECT_EQ(label[21], L':');
  EXPECT_EQ(menuString(load(), 2), label);
  EXPECT_FALSE(grayed(load(), 2));
  EXPECT_EQ(menuString(save(), 3), L"Slot 4 (empty)");
  EXPECT_TRUE(grayed(load(), 3));

  // A load first keeps the present as the undo state.
  pick(load(), L"Slot 3 ");
  EXPECT_FALSE(grayed(load(), 26));
  EXPECT_NE(menuString(load(), 26), L"Undo Last Save (empty)");
}

TEST_F(MainWindowRun, TheStatusIconShowsTheGamesDiamondOnlyWhileItIsLoaded) {
  auto icon = presentation->window.statusIcon->state.icon;
  ASSERT_EQ(icon.width(), 16u);
  ASSERT_EQ(icon.height(), 24u);
  // A pixel's address is its row times the pitch plus its column times the stride.
  auto pixel = [&](uint32_t x, uint32_t y) { return uint32_t(icon.read(icon.data() + y * icon.pitch() + x * icon.stride())); };
  // The left corners show the status row's grey, here with full opacity in the top byte, and the
  // middle at (8, 12) belongs to the diamond. The last case reads that middle pixel again once the
  // game is closed.
  EXPECT_EQ(pixel(0, 0), 0xff202020u);
  EXPECT_EQ(pixel(0, 23), 0xff202020u);
  EXPECT_NE(pixel(8, 12), 0xff202020u);
  // A game from the heuristics, not the database.
  EXPECT_FALSE(program.verified());
  EXPECT_EQ(presentation->window.statusIcon->toolTip(), translated("StatusIcon.unverifiedRom.tooltip"));
}

TEST_F(MainWindowRun, HidingTheStatusRowGivesItsHeightToTheViewport) {
  auto before = clientSize(viewport());
  auto windowSize = clientSize(window());
  pick(menu(2), L"Show Status Bar");
  EXPECT_FALSE(checked(menu(2), entry(menu(2), L"Show Status Bar")));
  EXPECT_EQ(clientSize(window()).cy, windowSize.cy);
  EXPECT_EQ(clientSize(viewport()).cy, before.cy + int(MainWindow::statusHeight()));
  // The labels still take the program's texts.
  presentation->setStatusLeft("hidden");
  EXPECT_EQ(presentation->window.statusMessage->text(), "hidden");
  pick(menu(2), L"Show Status Bar");
  EXPECT_EQ(clientSize(viewport()).cy, before.cy);
  // This third pick hides the row again on purpose: the last case expects StatusBar: false in the
  // written file.
  pick(menu(2), L"Show Status Bar");
}

TEST_F(MainWindowRun, MuteAudioSetsTheProgramsMuteFlag) {
  pick(menu(2), L"Mute Audio");
  EXPECT_TRUE(settings.audio.mute);
  // The program's mute value is a set of bits, and only the one this menu entry controls is
  // tested.
  EXPECT_TRUE(program.mute & 2);
  pick(menu(2), L"Mute Audio");
  EXPECT_FALSE(program.mute & 2);
}

TEST_F(MainWindowRun, ClosingTheGameBringsBackTheIdleColumnAndExitWritesTheSettings) {
  pick(menu(0), L"Close Game");
  EXPECT_FALSE(program.emulator->loaded());
  EXPECT_EQ(windowTitle(window()), L"tarquil 1.3.3");
  EXPECT_TRUE(grayed(menu(0), entry(menu(0), L"Close Game")));
  EXPECT_EQ(GetMenuItemCount(bar()), 4);
  EXPECT_EQ(clientSize(viewport()).cx, clientSize(window()).cx - 144);
  auto icon = presentation->window.statusIcon->state.icon;
  // This is the pixel at (8, 12), the diamond's middle, now plain background.
  EXPECT_EQ(icon.read(icon.data() + 12 * icon.pitch() + 8 * icon.stride()), 0xff202020u);
  EXPECT_EQ(presentation->window.statusIcon->toolTip(), "");

  pick(menu(0), L"Exit");
  EXPECT_TRUE(halvex::Application::quitting());
  // The file is read only after Exit, which writes it. The four values looked for were left by the
  // earlier cases.
  auto written = readFile(settingsPath);
  EXPECT_NE(written.find("Filter: NTSC (RF)"), std::string::npos) << written;
  EXPECT_NE(written.find("Output: Stretch"), std::string::npos) << written;
  EXPECT_NE(written.find("AspectCorrection: false"), std::string::npos) << written;
  EXPECT_NE(written.find("StatusBar: false"), std::string::npos) << written;
}

}
