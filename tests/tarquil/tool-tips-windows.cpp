// Tool tips on tarquil.exe as the user meets them: the pointer rested on a
// control of each settings page and of the cheat editor until its tip
// shows on the screen, then the pointer moved off (the tip goes), and the
// tip shown again and the window closed with Escape: the program lives on,
// the window and its tip are gone from the screen.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screen-session.hpp"

namespace {

using namespace screen;

// The tip's own fill colour, as the screen shows it.
constexpr uint32_t TipColour = 0xffffe1;

// Where on a window to rest the pointer: the control with that text (check
// and radio labels carry theirs), or else the controls of the row of the
// first control of that class, left to right, until one shows a tip.
struct Target {
  const char* name;
  int menu;     // the menu bar entry: 2 Settings, 3 Tools
  int up;       // the entry counted up from the end of its menu, 1 the last
  const wchar_t* text;
  const wchar_t* rowOf;
};

auto PrintTo(const Target& target, std::ostream* out) -> void { *out << target.name; }

const Target input{"Input", 2, 9, nullptr, L"ComboBox"};

const Target targets[] = {
  {"Video", 2, 11, L"Dim video when idle", nullptr},
  {"Audio", 2, 10, nullptr, L"msctls_trackbar32"},
  input,
  {"Hotkeys", 2, 8, L"AND", nullptr},
  {"Emulator", 2, 5, nullptr, L"ComboBox"},
  {"Enhancements", 2, 4, L"Hotfixes", nullptr},
  {"Compatibility", 2, 3, L"Fast math", nullptr},
  {"Drivers", 2, 2, L"Exclusive mode", nullptr},
  {"Cheat editor", 3, 3, L"Enable Cheats", nullptr},
};

struct Control {
  HWND hwnd;
  RECT area;
};

// The visible controls inside a window, at every depth.
auto controls(HWND window) -> std::vector<Control> {
  std::vector<Control> found;
  for(HWND child : childWindows(window)) {
    if(!IsWindowVisible(child)) continue;
    RECT area{};
    GetWindowRect(child, &area);
    if(area.right > area.left && area.bottom > area.top) found.push_back({child, area});
  }
  return found;
}

auto text(HWND hwnd) -> std::wstring {
  wchar_t buffer[256] = {};
  GetWindowTextW(hwnd, buffer, 256);
  return buffer;
}

struct Tips : OnScreen {
  Tips() { driver = {"GDI", "None"}; }

  // The target's window through the menu bar, by the keyboard.
  auto open(const Target& target) -> HWND {
    HWND opened = openFromMenu(target.menu, target.up);
    Sleep(500);
    return opened;
  }
  auto tip() -> HWND { return windowOf(L"halvexToolTip"); }
  // The pointer brought onto the control's middle and left there.
  auto rest(const Control& control) -> HWND {
    POINT p{(control.area.left + control.area.right) / 2, (control.area.top + control.area.bottom) / 2};
    SetCursorPos(p.x - 2, p.y);
    Sleep(100);
    SetCursorPos(p.x, p.y);
    HWND shown = nullptr;
    waitFor([&] { return (shown = tip()) != nullptr; }, 2500);
    return shown;
  }
  auto candidates(HWND opened, const Target& target) -> std::vector<Control> {
    auto all = controls(opened);
    std::vector<Control> found;
    for(auto& c : all) {
      if(target.text && text(c.hwnd) == target.text) return {c};
    }
    if(target.text) return {};
    auto anchor = std::find_if(all.begin(), all.end(), [&](auto& c) { return className(c.hwnd) == target.rowOf; });
    if(anchor == all.end()) return {};
    int middle = (anchor->area.top + anchor->area.bottom) / 2;
    for(auto& c : all) {
      if(c.area.top <= middle && middle < c.area.bottom && c.area.bottom - c.area.top < 60) found.push_back(c);
    }
    std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.area.left < b.area.left; });
    return found;
  }
  // The first candidate whose tip shows.
  auto showTip(HWND opened, const Target& target, Control& chosen) -> HWND {
    for(auto& c : candidates(opened, target)) {
      if(HWND shown = rest(c)) return chosen = c, shown;
    }
    return nullptr;
  }
  auto tipPixels(HWND shown) -> size_t {
    RECT area{};
    GetWindowRect(shown, &area);
    auto pixels = screenArea(area.left, area.top, area.right - area.left, area.bottom - area.top);
    return size_t(std::count(pixels.begin(), pixels.end(), TipColour));
  }
  // A point of the screen that neither the opened window nor the main one covers.
  auto awayFrom(HWND opened) -> POINT {
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    for(POINT p : {POINT{width - 4, height - 4}, POINT{4, height - 4}, POINT{width - 4, 4}, POINT{4, 4}}) {
      RECT a{}, b{};
      GetWindowRect(opened, &a);
      GetWindowRect(window, &b);
      if(!PtInRect(&a, p) && !PtInRect(&b, p)) return p;
    }
    return {width - 4, height - 4};
  }
};

struct ToolTips : Tips, ::testing::WithParamInterface<Target> {};

TEST_P(ToolTips, ATipGoesWhenThePointerLeavesAndEscapeClosesItsWindow) {
  ASSERT_NO_FATAL_FAILURE(play());
  HWND opened = open(GetParam());
  ASSERT_TRUE(opened);
  Control control{};
  HWND shown = showTip(opened, GetParam(), control);
  ASSERT_TRUE(shown) << "no tip on the page";
  EXPECT_TRUE(waitFor([&] { return tipPixels(shown) > 100; }, 2000));

  // Off the window: the tip is gone from the screen within a moment.
  auto away = awayFrom(opened);
  SetCursorPos(away.x, away.y);
  EXPECT_TRUE(waitFor([&] { return tip() == nullptr; }, 1500));
  // (Without a window manager Wine takes up to 2 s to take a hidden
  // window off the screen.)
  EXPECT_TRUE(waitFor([&] { return tipPixels(shown) == 0; }, 3000));

  // Shown again, then Escape on the window under it.
  SetForegroundWindow(opened);
  ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == opened; }, 3000));
  shown = rest(control);
  ASSERT_TRUE(shown);
  pressChord({VK_ESCAPE});
  EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(opened); }, 3000));
  EXPECT_TRUE(waitFor([&] { return tipPixels(shown) == 0; }, 3000));
  Sleep(500);
  ASSERT_EQ(run.finish(0), DWORD(STILL_ACTIVE)) << "the program ended";
  EXPECT_EQ(tip(), nullptr);
  EXPECT_TRUE(waitFor([&] { return GetForegroundWindow() == window; }, 3000));
  // The main window's keys work again: a letter, then the quit.
  pressChord({'A'});
  Sleep(300);
  EXPECT_EQ(run.finish(0), DWORD(STILL_ACTIVE));
  quit();
}

INSTANTIATE_TEST_SUITE_P(Windows, ToolTips, ::testing::ValuesIn(targets),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                           return name;
                         });

}

namespace {

// The Input page's turbo rate list, the last list of its top row, dropped
// down with a click on it while its tip shows: the tip goes and stays away
// as long as the list is down, the pointer resting on the box.
TEST_F(Tips, NoTipWhileAListIsDroppedDown) {
  ASSERT_NO_FATAL_FAILURE(play());
  HWND opened = open(input);
  ASSERT_TRUE(opened);
  Control turbo{};
  for(auto& c : candidates(opened, input)) {
    if(className(c.hwnd) == L"ComboBox") turbo = c;
  }
  ASSERT_TRUE(turbo.hwnd) << "no list on the page";
  HWND shown = rest(turbo);
  ASSERT_TRUE(shown) << "the list shows no tip";
  RECT place{};
  GetWindowRect(shown, &place);
  EXPECT_TRUE(waitFor([&] { return tipPixels(shown) > 100; }, 2000));

  POINT p{};
  GetCursorPos(&p);
  clickOnScreen(p);
  ASSERT_TRUE(waitFor([&] { return SendMessageW(turbo.hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 5000));
  auto tipOnScreen = [&] {
    auto pixels = screenArea(place.left, place.top, place.right - place.left, place.bottom - place.top);
    return std::count(pixels.begin(), pixels.end(), TipColour) > 0;
  };
  // Hidden at once, and off the screen once Wine has taken it off (up to
  // 2 s without a window manager).
  EXPECT_TRUE(waitFor([&] { return tip() == nullptr; }, 1500));
  EXPECT_TRUE(waitFor([&] { return !tipOnScreen(); }, 3000));
  // Longer than the hover time that shows a tip, the list still down.
  bool stayedAway = !waitFor([&] { return tip() != nullptr || tipOnScreen(); }, 3000);
  EXPECT_TRUE(stayedAway) << "a tip over the dropped list";
  EXPECT_NE(SendMessageW(turbo.hwnd, CB_GETDROPPEDSTATE, 0, 0), 0) << "the list closed by itself";

  pressChord({VK_ESCAPE});
  EXPECT_TRUE(waitFor([&] { return SendMessageW(turbo.hwnd, CB_GETDROPPEDSTATE, 0, 0) == 0; }, 3000));
  pressChord({VK_ESCAPE});
  EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(opened); }, 3000));
  ASSERT_EQ(run.finish(0), DWORD(STILL_ACTIVE)) << "the program ended";
  quit();
}

}
