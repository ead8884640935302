// The game's picture as the user sees it with each video driver: tarquil.exe
// started on a game whose backdrop steps through pure colours, its picture
// read from the screen (the screen's DC, which Wine reads from the X
// server's root window), never from a driver. In a window, after a menu and
// a dialog were opened and closed over it, in full screen, after a driver
// switch in the settings window, after a state loaded while paused, after
// every menu was opened and closed over a paused picture, where a submenu
// closed while its menu stays up, and under the message box a refused file
// brings up after the open dialog closed.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "screen-session.hpp"

namespace {

using namespace screen;

// The pixels of a viewport picture, looked at where |where(x, y)| holds,
// that are not |expected(x, y, n)| (n: the pixel's index).
struct Differing {
  size_t count = 0, seen = 0;
};
template<typename Where, typename Expected>
auto differing(const std::vector<uint32_t>& picture, int width, int height, Where where, Expected expected) -> Differing {
  Differing found;
  for(int y = 0; y < height; y++) {
    for(int x = 0; x < width; x++) {
      size_t n = size_t(y) * width + x;
      if(n >= picture.size() || !where(x, y)) continue;
      found.seen++;
      found.count += picture[n] != expected(x, y, n);
    }
  }
  return found;
}

// Where the game's picture is drawn in a viewport of that size: one colour
// inside it, black around it, its edges left out (a smoothing shader blends
// them).
struct GameArea {
  int left, top, width, height;
  GameArea(const Output& output, int areaWidth, int areaHeight) {
    auto size = outputSize(output, areaWidth, areaHeight);
    width = int(size.width), height = int(size.height);
    left = (areaWidth - width) / 2, top = (areaHeight - height) / 2;
  }
  auto inside(int x, int y) const -> bool { return x >= left && x < left + width && y >= top && y < top + height; }
  auto edge(int x, int y) const -> bool {
    return std::abs(x - left) < 2 || std::abs(x - left - width) < 2 || std::abs(y - top) < 2 || std::abs(y - top - height) < 2;
  }
};

struct ScreenDrivers : OnScreen, ::testing::WithParamInterface<Driver> {
  ScreenDrivers() { driver = GetParam(); }

  auto moveOverViewport(HWND other) -> void {
    RECT area{};
    GetWindowRect(viewport(), &area);
    SetWindowPos(other, nullptr, area.left + 20, area.top + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Sleep(500);
  }
  // Another window of the program over the viewport is on top there: the
  // points of its client area's corners and middle are its own, and the
  // screen shows none of the game's picture in it. (Without a window manager
  // Wine draws no frame: only the client area is on the screen.)
  auto expectOnTop(HWND other) -> void {
    RECT client{};
    GetClientRect(other, &client);
    POINT origin{0, 0};
    ClientToScreen(other, &origin);
    RECT area{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    for(POINT point : {POINT{area.left + 4, area.top + 4}, POINT{area.right - 4, area.top + 4},
                       POINT{area.left + 4, area.bottom - 4}, POINT{area.right - 4, area.bottom - 4},
                       POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2}}) {
      HWND found = GetAncestor(WindowFromPoint(point), GA_ROOT);
      wchar_t name[64] = {};
      GetClassNameW(found, name, 64);
      EXPECT_EQ(found, other) << point.x << "," << point.y << " " << std::string(name, name + wcslen(name));
    }
    auto pixels = screenArea(area.left, area.top, client.right, client.bottom);
    EXPECT_EQ(std::count_if(pixels.begin(), pixels.end(), gameColour), 0);
  }
  // The program's dropped-down menus, in no order.
  auto menus() -> std::vector<HWND> {
    struct Found {
      DWORD process;
      std::vector<HWND> windows;
    } found{run.process.dwProcessId, {}};
    EnumWindows(
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto& f = *(Found*)data;
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        wchar_t name[16] = {};
        GetClassNameW(hwnd, name, 16);
        if(owner == f.process && IsWindowVisible(hwnd) && std::wstring(name) == L"#32768") f.windows.push_back(hwnd);
        return TRUE;
      },
      (LPARAM)&found);
    return found.windows;
  }
  // A window's rectangle in the viewport's client coordinates.
  auto inViewportArea(HWND other) -> RECT {
    RECT area{};
    GetWindowRect(other, &area);
    POINT origin{0, 0};
    ClientToScreen(viewport(), &origin);
    OffsetRect(&area, -origin.x, -origin.y);
    return area;
  }
  // The Settings menu dropped down, its Size submenu opened to the right
  // over the viewport and closed again with Left, then the whole viewport
  // invalidated as Windows does where nothing keeps a window's picture:
  // the viewport as the screen shows it with the Settings menu still up,
  // and the areas of the closed submenu and of the menu left open.
  auto closedSubmenu(int& width, int& height, RECT& closed, RECT& open) -> std::vector<uint32_t> {
    foreground();
    pressChord({VK_F10});
    Sleep(200);
    pressChord({VK_DOWN});
    EXPECT_TRUE(waitFor([&] { return menus().size() == 1; }, 3000));
    for(int menu = 0; menu < 2; menu++) {
      Sleep(300);
      pressChord({VK_RIGHT});
    }
    Sleep(300);
    HWND settingsMenu = menus().empty() ? nullptr : menus()[0];
    pressChord({VK_RIGHT});
    HWND submenu = nullptr;
    waitFor([&] {
      for(HWND menu : menus()) if(menu != settingsMenu) submenu = menu;
      return submenu != nullptr;
    }, 3000);
    std::vector<uint32_t> pixels;
    if(settingsMenu && submenu) {
      Sleep(500);
      closed = inViewportArea(submenu);
      open = inViewportArea(settingsMenu);
      pressChord({VK_LEFT});
      EXPECT_TRUE(waitFor([&] { return menus().size() == 1; }, 3000));
      Sleep(500);
      RedrawWindow(viewport(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
      Sleep(800);
      pixels = screenPicture(viewport(), width, height);
    }
    pressChord({VK_ESCAPE});
    pressChord({VK_ESCAPE});
    EXPECT_TRUE(waitFor([&] { return menus().empty(); }, 3000));
    foreground();
    Sleep(500);
    return pixels;
  }
  // File > Open from the menu, a Game Boy image chosen: the open dialog
  // closes over the viewport and the refusal's message box stays up. The
  // viewport is read with the box up; the box's own area is left out.
  auto refusedOpen(int& width, int& height, RECT& box) -> std::vector<uint32_t> {
    writeFile(scratch + "/refused.gb", std::string(0x8000, '\0'));
    foreground();
    pressChord({VK_F10});
    Sleep(200);
    pressChord({VK_DOWN});
    EXPECT_TRUE(waitFor([&] { return windowOf(L"#32768") != nullptr; }, 3000));
    Sleep(200);
    pressChord({VK_RETURN});
    HWND dialog = nullptr;
    if(!waitFor([&] { return (dialog = run.dialog()) != nullptr; }, 10000)) return {};
    Sleep(500);
    auto path = windowsPath(scratch + "/refused.gb");
    SendMessageW(fileNameField(dialog), WM_SETTEXT, 0, (LPARAM)path.c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    HWND message = nullptr;
    if(!waitFor([&] { return (message = run.dialog()) != nullptr && message != dialog; }, 10000)) return {};
    EXPECT_NE(dialogText(message).find(L"Game Boy"), std::wstring::npos);
    Sleep(1000);
    GetWindowRect(message, &box);
    POINT origin{0, 0};
    ClientToScreen(viewport(), &origin);
    OffsetRect(&box, -origin.x, -origin.y);
    auto pixels = screenPicture(viewport(), width, height);
    PostMessageW(message, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(message) || !IsWindowVisible(message); }, 5000));
    foreground();
    Sleep(500);
    return pixels;
  }
};

TEST_P(ScreenDrivers, TheGameShowsInTheWindowAndStaysClearOfMenusAndDialogs) {
  play();
  expectGameInViewport();

  // The File menu drops down over the viewport.
  pressChord({VK_F10});
  Sleep(200);
  pressChord({VK_DOWN});
  EXPECT_TRUE(waitFor([&] { return windowOf(L"#32768") != nullptr; }, 3000));
  Sleep(300);
  // Moved while the menu's loop runs, where no frame is drawn: the picture
  // goes along (a square below the centre, clear of the menu, shows it).
  RECT frame{};
  GetWindowRect(window, &frame);
  SetWindowPos(window, nullptr, frame.left + 300, frame.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Sleep(500);
  {
    RECT client{};
    GetClientRect(viewport(), &client);
    POINT centre{client.right / 2, client.bottom / 2};
    ClientToScreen(viewport(), &centre);
    auto square = screenArea(centre.x, centre.y + 20, 100, 100);
    auto s = shown(square, 100, 100);
    EXPECT_EQ(s.width() * s.height(), 100 * 100) << describe(s);
    EXPECT_TRUE(gameColour(s.colour)) << describe(s);
  }
  pressChord({VK_ESCAPE});
  pressChord({VK_ESCAPE});
  EXPECT_TRUE(waitFor([&] { return windowOf(L"#32768") == nullptr; }, 3000));
  foreground();
  Sleep(500);
  expectGameInViewport();

  // So does the About box of the Help menu's last entry.
  pressChord({VK_F10});
  for(WORD key : {VK_LEFT, VK_DOWN, VK_UP, VK_RETURN}) {
    Sleep(150);
    pressChord({key});
  }
  HWND about = nullptr;
  EXPECT_TRUE(waitFor([&] { return (about = GetForegroundWindow()) != window && about; }, 5000));
  Sleep(500);
  PostMessageW(about, WM_CLOSE, 0, 0);
  EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(about); }, 5000));
  foreground();
  Sleep(500);
  expectGameInViewport();
  quit();
}

TEST_P(ScreenDrivers, FullScreenShowsTheGameAtTheOutputSizeAndComesBack) {
  play();
  expectFullScreen();
  // Escape leaves it: the full-screen window has the keyboard.
  pressChord({VK_ESCAPE});
  EXPECT_TRUE(waitFor([&] { return fullScreenWindow() == nullptr; }, 10000));
  foreground();
  waitForGame();
  {
    SCOPED_TRACE("back in the window");
    expectGameInViewport();
  }
  quit();
}

TEST_P(ScreenDrivers, AStateLoadedWhilePausedShowsItsPicture) {
  play();
  pressChord({VK_PAUSE});
  Sleep(600);
  auto saved = inViewport();
  ASSERT_TRUE(gameColour(saved.colour)) << describe(saved);
  pressKey(0x3c, 200);  // F2
  Sleep(600);
  pressChord({VK_PAUSE});
  Sleep(700);  // between two and three colours later
  pressChord({VK_PAUSE});
  Sleep(600);
  auto later = inViewport();
  ASSERT_NE(later.colour, saved.colour) << describe(later);

  pressKey(0x3e, 200);  // F4
  Sleep(800);
  auto loaded = inViewport();
  RECT client{};
  GetClientRect(viewport(), &client);
  expectGame(loaded, client.right, client.bottom, true);
  EXPECT_EQ(loaded.colour, saved.colour) << describe(loaded);
  quit();
}

// Paused, every menu of the menu bar dropped down over the viewport and
// closed again: the picture comes back whole, as it was.
TEST_P(ScreenDrivers, APausedPictureComesBackWholeAfterEveryMenu) {
  play();
  pressChord({VK_PAUSE});
  Sleep(800);
  int width = 0, height = 0;
  auto before = screenPicture(viewport(), width, height);
  ASSERT_TRUE(gameColour(shown(before, width, height).colour));
  pressChord({VK_F10});
  Sleep(200);
  pressChord({VK_DOWN});
  ASSERT_TRUE(waitFor([&] { return windowOf(L"#32768") != nullptr; }, 3000));
  for(int menu = 0; menu < 8; menu++) {
    Sleep(300);
    pressChord({VK_RIGHT});
  }
  pressChord({VK_ESCAPE});
  pressChord({VK_ESCAPE});
  EXPECT_TRUE(waitFor([&] { return windowOf(L"#32768") == nullptr; }, 3000));
  foreground();
  size_t differing = 0;
  waitFor([&] {
    auto after = screenPicture(viewport(), width, height);
    differing = 0;
    for(size_t n = 0; n < after.size() && n < before.size(); n++) differing += after[n] != before[n];
    return differing == 0;
  }, 3000);
  EXPECT_EQ(differing, 0u);
  quit();
}

// A submenu dropped down over the viewport and closed while its menu stays
// up, and the viewport invalidated: wherever the menu is not, the picture
// is back though the main loop waits for the menu, for a running game's
// last frame and for a paused picture alike.
TEST_P(ScreenDrivers, APictureComesBackWhereASubmenuClosedWhileTheMenuStaysUp) {
  play();
  int width = 0, height = 0;
  RECT closed{}, open{};
  auto uncovered = [&](int x, int y) {
    return !(x >= open.left && x < open.right && y >= open.top && y < open.bottom);
  };
  {
    SCOPED_TRACE("running");
    auto after = closedSubmenu(width, height, closed, open);
    ASSERT_FALSE(after.empty());
    GameArea game(output, width, height);
    // The game's colour at the middle of the uncovered area.
    int middleX = (std::max<int>(closed.left, open.right) + std::min<int>(closed.right, width)) / 2;
    int middleY = (std::max<int>(closed.top, game.top + 2) + std::min<int>(closed.bottom, game.top + game.height - 2)) / 2;
    ASSERT_TRUE(uncovered(middleX, middleY) && game.inside(middleX, middleY));
    uint32_t colour = after[size_t(middleY) * width + middleX];
    EXPECT_TRUE(gameColour(colour)) << std::hex << colour;
    auto found = differing(after, width, height, [&](int x, int y) { return uncovered(x, y) && !game.edge(x, y); },
                           [&](int x, int y, size_t) { return game.inside(x, y) ? colour : 0u; });
    EXPECT_GT(found.seen, 1000u);
    EXPECT_EQ(found.count, 0u);
  }
  {
    SCOPED_TRACE("paused");
    pressChord({VK_PAUSE});
    Sleep(800);
    auto before = screenPicture(viewport(), width, height);
    ASSERT_TRUE(gameColour(shown(before, width, height).colour));
    auto after = closedSubmenu(width, height, closed, open);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(differing(after, width, height, uncovered, [&](int, int, size_t n) { return before[n]; }).count, 0u);
  }
  quit();
}

// Under the message box a refused file brings up, the area the open dialog
// covered shows the picture again though the main loop waits for the box:
// the last frame of a running game, and a paused picture as it was.
TEST_P(ScreenDrivers, APictureUnderAMessageBoxComesBackWhereTheOpenDialogWas) {
  play();
  int width = 0, height = 0;
  RECT box{};
  auto outside = [&](int x, int y) { return x < box.left || x >= box.right || y < box.top || y >= box.bottom; };
  {
    SCOPED_TRACE("running");
    auto under = refusedOpen(width, height, box);
    ASSERT_FALSE(under.empty());
    GameArea game(output, width, height);
    uint32_t colour = under[size_t(game.top + 2) * width + game.left + 2];
    EXPECT_TRUE(gameColour(colour)) << std::hex << colour;
    EXPECT_TRUE(outside(game.left + 2, game.top + 2));
    auto found = differing(under, width, height, [&](int x, int y) { return outside(x, y) && !game.edge(x, y); },
                           [&](int x, int y, size_t) { return game.inside(x, y) ? colour : 0u; });
    EXPECT_EQ(found.count, 0u);
  }
  {
    SCOPED_TRACE("paused");
    pressChord({VK_PAUSE});
    Sleep(800);
    auto before = screenPicture(viewport(), width, height);
    ASSERT_TRUE(gameColour(shown(before, width, height).colour));
    auto under = refusedOpen(width, height, box);
    ASSERT_EQ(under.size(), before.size());
    EXPECT_EQ(differing(under, width, height, outside, [&](int, int, size_t n) { return before[n]; }).count, 0u);
  }
  quit();
}

// The next driver of the list, chosen on the settings window's driver page
// and confirmed: its picture shows at once, and the game goes on.
TEST_P(ScreenDrivers, ADriverChosenInTheSettingsWindowShowsAtOnce) {
  static const std::map<std::string, std::string> next = {
    {"Direct3D 9.0", "OpenGL 3.2"}, {"OpenGL 3.2", "DirectDraw 7.0"}, {"DirectDraw 7.0", "GDI"}, {"GDI", "Direct3D 9.0"}};
  auto target = next.at(GetParam().name);
  play();
  // Settings, its last page entry but one: Drivers.
  pressChord({VK_F10});
  Sleep(200);
  for(WORD key : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_UP, VK_UP, VK_RETURN}) {
    pressChord({key});
    Sleep(150);
  }
  HWND settings = nullptr;
  ASSERT_TRUE(waitFor([&] {
    settings = GetForegroundWindow();
    return settings && settings != window && IsWindowVisible(settings);
  }, 5000));
  Sleep(500);

  // The page's first list is the video driver's, the push button after it
  // its Change button (it paints its own text).
  struct Controls {
    HWND combo = nullptr;
    HWND change = nullptr;
  } controls;
  for(HWND child : childWindows(settings)) {
    if(!IsWindowVisible(child)) continue;
    auto name = className(child);
    if(name == L"ComboBox" && !controls.combo) controls.combo = child;
    if(name == L"Button" && controls.combo && !controls.change) controls.change = child;
  }
  ASSERT_TRUE(controls.combo);
  std::wstring wide(target.begin(), target.end());
  auto index = SendMessageW(controls.combo, CB_FINDSTRINGEXACT, WPARAM(-1), (LPARAM)wide.c_str());
  ASSERT_GE(index, 0);
  SendMessageW(controls.combo, CB_SETCURSEL, index, 0);
  SendMessageW(GetParent(controls.combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(controls.combo), CBN_SELCHANGE),
               (LPARAM)controls.combo);
  HWND change = controls.change;
  ASSERT_TRUE(change);
  PostMessageW(change, BM_CLICK, 0, 0);
  HWND box = nullptr;
  ASSERT_TRUE(waitFor([&] { return (box = run.dialog()) != nullptr; }, 5000));
  PostMessageW(box, WM_COMMAND, IDYES, 0);
  ASSERT_TRUE(waitFor([&] { return run.dialog() == nullptr; }, 5000));
  Sleep(500);

  // The new driver's picture stays below the settings window, moved over
  // the viewport: its driver list opens on a real click, a driver is chosen
  // in it by a click, and the Change button takes one too.
  moveOverViewport(settings);
  expectOnTop(settings);
  clickOnScreen(middleOf(controls.combo));
  HWND list = nullptr;
  ASSERT_TRUE(waitFor([&] { return (list = windowOf(L"ComboLBox")) != nullptr; }, 3000));
  Sleep(200);
  std::string original = GetParam().name;
  auto back = SendMessageW(controls.combo, CB_FINDSTRINGEXACT, WPARAM(-1),
                           (LPARAM)std::wstring(original.begin(), original.end()).c_str());
  ASSERT_GE(back, 0);
  auto itemHeight = int(SendMessageW(controls.combo, CB_GETITEMHEIGHT, 0, 0));
  RECT listArea{};
  GetWindowRect(list, &listArea);
  clickOnScreen({listArea.left + 10, listArea.top + 1 + int(back) * itemHeight + itemHeight / 2});
  EXPECT_TRUE(waitFor([&] { return windowOf(L"ComboLBox") == nullptr; }, 3000));
  EXPECT_EQ(SendMessageW(controls.combo, CB_GETCURSEL, 0, 0), back);
  clickOnScreen(middleOf(change));
  // The question it asks shows over the viewport too; "No" keeps the driver.
  ASSERT_TRUE(waitFor([&] { return (box = run.dialog()) != nullptr; }, 5000));
  Sleep(300);
  moveOverViewport(box);
  expectOnTop(box);
  clickOnScreen(middleOf(GetDlgItem(box, IDNO)));
  EXPECT_TRUE(waitFor([&] { return run.dialog() == nullptr; }, 5000));
  Sleep(300);

  // Closed, it hands the focus back to the program's window by itself (not
  // to the picture's cover, which takes no focus), and the game goes on.
  PostMessageW(settings, WM_CLOSE, 0, 0);
  // (Under Wine without a window manager hiding a window takes 2 s: Wine
  // waits that long for a manager to withdraw it.)
  EXPECT_TRUE(waitFor([&] { return GetForegroundWindow() == window; }, 5000));
  waitForGame();
  auto first = inViewport();
  expectGameInViewport();
  // Still running: the next colour within a second and a half (a window
  // that had lost the focus resumes the game when it takes it back).
  EXPECT_TRUE(waitFor([&] { return inViewport().colour != first.colour; }, 1500));

  // A tool window opened later, the Tools menu's last entry, shows over
  // the viewport as well.
  pressChord({VK_F10});
  Sleep(200);
  for(WORD key : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_UP, VK_RETURN}) {
    pressChord({key});
    Sleep(150);
  }
  HWND tools = nullptr;
  ASSERT_TRUE(waitFor([&] {
    tools = GetForegroundWindow();
    return tools && tools != window && IsWindowVisible(tools);
  }, 5000));
  Sleep(500);
  moveOverViewport(tools);
  expectOnTop(tools);
  PostMessageW(tools, WM_CLOSE, 0, 0);
  EXPECT_TRUE(waitFor([&] { return GetForegroundWindow() == window; }, 5000));
  foreground();
  quit();
}

INSTANTIATE_TEST_SUITE_P(EveryDriver, ScreenDrivers,
  ::testing::Values(Driver{"Direct3D 9.0", "None"}, Driver{"OpenGL 3.2", "None"}, Driver{"OpenGL 3.2", "Blur"},
                    Driver{"DirectDraw 7.0", "None"}, Driver{"GDI", "None"}),
  [](const auto& info) {
    std::string name = std::string(info.param.name) + info.param.shader;
    std::string clean;
    for(char c : name) if(isalnum((unsigned char)c)) clean += c;
    return clean;
  });

}

namespace {

// Each output mode in full screen, with Direct3D: the screen shows the size
// the rules give for the whole screen.
struct FullScreenOutputs : OnScreen, ::testing::WithParamInterface<Output> {
  FullScreenOutputs() { output = GetParam(); }
};

TEST_P(FullScreenOutputs, TheScreenShowsTheGameAtTheModesSize) {
  play();
  expectFullScreen();
  pressChord({VK_ESCAPE});
  EXPECT_TRUE(waitFor([&] { return fullScreenWindow() == nullptr; }, 10000));
  quit();
}

INSTANTIATE_TEST_SUITE_P(EveryMode, FullScreenOutputs,
  ::testing::Values(Output{"Pixel-Perfect", false}, Output{"Center", true}, Output{"Scale", true},
                    Output{"Scale", false}, Output{"Stretch", true}),
  [](const auto& info) {
    std::string name = std::string(info.param.mode) + (info.param.aspect ? "Corrected" : "Square");
    std::string clean;
    for(char c : name) if(isalnum((unsigned char)c)) clean += c;
    return clean;
  });

}
