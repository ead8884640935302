// The control peers on real native controls under the Windows backend:
// messages as Windows sends them, input through SendInput, pictures read
// back from the screen.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <halvex/windows/backend.hpp>
#include <halvex/windows/control-peers.hpp>

#include "gui.hpp"

using namespace halvex;
using gui::pumpFor;
using gui::pumpUntil;

namespace {

struct Controls : ::testing::Test {
  static void SetUpTestSuite() { setBackend(&windowsBackend()); }

  // A shown window on top of everything, so that the screen shows its controls.
  auto show(Geometry geometry = {200, 150, 320, 200}) -> HWND {
    window->setGeometry(geometry);
    window->setVisible(true);
    HWND hwnd = gui::bring(window);
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return hwnd;
  }
  auto repaintNow() -> void {
    RedrawWindow((HWND)window->handle(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pumpFor(100);
  }
  // Layouts place nothing themselves here: each widget is placed by hand.
  template<typename W> auto add(W& widget, Geometry geometry) -> void {
    layout->append(widget, geometry);
    widget->setGeometry(geometry);
  }
  template<typename W> static auto control(const W& widget) -> HWND { return (HWND)((pWidget*)widget->peer())->handle(); }

  Window window;
  FixedLayout layout;
  Controls() { window->append(layout); }
};

auto rgb(COLORREF c) -> std::vector<int> { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

}

TEST_F(Controls, CanvasGradientReachesTheScreen) {
  Canvas canvas;
  add(canvas, {10, 10, 100, 50});
  canvas->setGradient({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}});
  show();
  repaintNow();
  HWND hwnd = control(canvas);
  struct Case { int x, y; std::vector<int> color; } corners[] = {
    {0, 0, {255, 0, 0}}, {99, 0, {2, 252, 0}}, {0, 49, {5, 0, 249}}, {99, 49, {247, 252, 249}},
  };
  for(auto& c : corners) EXPECT_EQ(rgb(gui::pixel(hwnd, c.x, c.y)), c.color) << c.x << "," << c.y;

  // A transparent colour shows the window behind it.
  window->setBackgroundColor({0, 128, 255});
  canvas->setColor({255, 0, 0, 0});
  repaintNow();
  EXPECT_EQ(rgb(gui::pixel(hwnd, 50, 25)), (std::vector<int>{0, 128, 255}));
}

TEST_F(Controls, CanvasIconIsCutByTheAlignmentAndFocusSwallowsKeys) {
  Canvas canvas;
  add(canvas, {10, 10, 20, 20});
  // 40 x 40: the left half red, the right half blue, all opaque.
  molv::image icon;
  icon.allocate(40, 40);
  auto pixels = (uint32_t*)icon.data();
  for(int y = 0; y < 40; y++) for(int x = 0; x < 40; x++) pixels[y * 40 + x] = x < 20 ? 0xffff0000 : 0xff0000ff;
  canvas->setIcon(icon).setAlignment({1, 1});
  EXPECT_EQ(canvas->minimumSize(), Size(40, 40));
  HWND hwnd = show();
  repaintNow();
  EXPECT_EQ(rgb(gui::pixel(control(canvas), 10, 10)), (std::vector<int>{0, 0, 255}));
  canvas->setAlignment({0, 0});
  repaintNow();
  EXPECT_EQ(rgb(gui::pixel(control(canvas), 10, 10)), (std::vector<int>{255, 0, 0}));

  int presses = 0;
  window->onKeyPress([&](int) { presses++; });
  canvas->setFocusable(true);
  gui::click(hwnd, 20, 20);
  ASSERT_TRUE(pumpUntil([&] { return GetFocus() == control(canvas); }));
  EXPECT_EQ(SendMessageW(control(canvas), WM_KEYDOWN, 'A', 0), 1);
  EXPECT_EQ(SendMessageW(control(canvas), WM_GETDLGCODE, 0, 0), DLGC_STATIC | DLGC_WANTCHARS);
  canvas->setFocusable(false);
  EXPECT_EQ(SendMessageW(control(canvas), WM_KEYDOWN, 'A', 0), 0);
}

TEST_F(Controls, ViewportNeverErasesAndPaintsBlack) {
  Viewport viewport;
  add(viewport, {10, 10, 80, 60});
  window->setBackgroundColor({255, 255, 0});
  show();
  HWND hwnd = control(viewport);
  EXPECT_NE(viewport->handle(), 0u);
  EXPECT_TRUE(IsWindowEnabled(hwnd));
  EXPECT_EQ(SendMessageW(hwnd, WM_ERASEBKGND, (WPARAM)GetDC(hwnd), 0), 0);
  repaintNow();
  EXPECT_EQ(rgb(gui::pixel(hwnd, 40, 30)), (std::vector<int>{0, 0, 0}));
}

TEST_F(Controls, MenuBarEntriesMarksAndCommands) {
  MenuBar bar(&window);
  auto menu = Menu(&bar).setText("Menu");
  int activated = 0, toggled = 0, picked = 0;
  auto item = MenuItem(&menu).setText("item").onActivate([&] { activated++; });
  auto check = MenuCheckItem(&menu).setText("check").onToggle([&] { toggled++; });
  auto group = Group();
  molv::vector<MenuRadioItem> radios;
  for(auto name : {"r0", "r1", "r2"}) {
    radios.append(MenuRadioItem(&menu).setText(name).onActivate([&] { picked++; }));
    group->append(Object(radios.last().shared()));
  }
  HWND hwnd = show();
  RECT client;
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.bottom, 200) << "the menu line takes no room from the client area";
  HMENU native = GetMenu(hwnd);
  ASSERT_NE(native, nullptr);
  HMENU popup = GetSubMenu(native, 0);
  ASSERT_EQ(GetMenuItemCount(popup), 5);
  auto state = [&](int position) { return GetMenuState(popup, position, MF_BYPOSITION) & MF_CHECKED ? 1 : 0; };
  EXPECT_EQ((std::vector<int>{state(2), state(3), state(4)}), (std::vector<int>{1, 0, 0}));
  radios[1].setChecked();
  EXPECT_EQ((std::vector<int>{state(2), state(3), state(4)}), (std::vector<int>{0, 1, 0}));

  // A choice arrives by position; hiding an entry shifts the others up.
  item.setVisible(false);
  popup = GetSubMenu(GetMenu(hwnd), 0);
  ASSERT_EQ(GetMenuItemCount(popup), 4);
  SendMessageW(hwnd, WM_MENUCOMMAND, 0, (LPARAM)popup);
  EXPECT_EQ(toggled, 1);
  EXPECT_TRUE(check->checked());
  EXPECT_TRUE(GetMenuState(popup, 0, MF_BYPOSITION) & MF_CHECKED);
  SendMessageW(hwnd, WM_MENUCOMMAND, 2, (LPARAM)popup);
  EXPECT_EQ(picked, 0) << "the checked radio item calls nothing";
  SendMessageW(hwnd, WM_MENUCOMMAND, 3, (LPARAM)popup);
  EXPECT_EQ(picked, 1);
  EXPECT_TRUE(radios[2]->checked());
  EXPECT_EQ((std::vector<int>{state(1), state(2), state(3)}), (std::vector<int>{0, 0, 1}));
  item.setVisible(true);
  popup = GetSubMenu(GetMenu(hwnd), 0);
  SendMessageW(hwnd, WM_MENUCOMMAND, 0, (LPARAM)popup);
  EXPECT_EQ(activated, 1);

  // Disabled entries are grayed; a hidden bar leaves the window without a
  // menu and its client size as it was.
  check.setEnabled(false);
  popup = GetSubMenu(GetMenu(hwnd), 0);
  EXPECT_TRUE(GetMenuState(popup, 1, MF_BYPOSITION) & MF_GRAYED);
  RECT before, after;
  GetClientRect(hwnd, &before);
  bar.setVisible(false);
  EXPECT_EQ(GetMenu(hwnd), nullptr);
  GetClientRect(hwnd, &after);
  EXPECT_EQ(after.bottom, before.bottom);
  bar.setVisible(true);
  EXPECT_NE(GetMenu(hwnd), nullptr);
}

TEST_F(Controls, MenuIconsBecomeCheckMarkBitmaps) {
  MenuBar bar(&window);
  auto menu = Menu(&bar).setText("Menu");
  auto item = MenuItem(&menu).setText("icon");
  HWND hwnd = show();
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_CHECKMARKS;
  GetMenuItemInfoW(GetSubMenu(GetMenu(hwnd), 0), 0, TRUE, &info);
  EXPECT_EQ(info.hbmpUnchecked, nullptr);
  molv::image icon;
  icon.allocate(32, 32);
  auto pixels = (uint32_t*)icon.data();
  for(int n = 0; n < 32 * 32; n++) pixels[n] = 0x80ff0000;
  item.setIcon(icon);
  GetMenuItemInfoW(GetSubMenu(GetMenu(hwnd), 0), 0, TRUE, &info);
  ASSERT_NE(info.hbmpUnchecked, nullptr);
  BITMAP bitmap{};
  GetObjectW(info.hbmpUnchecked, sizeof(bitmap), &bitmap);
  EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(SM_CXMENUCHECK));
  EXPECT_EQ(bitmap.bmHeight, GetSystemMetrics(SM_CYMENUCHECK));
  // Half red over the menu colour, opaque.
  auto bits = (const uint32_t*)bitmap.bmBits;
  COLORREF menuColor = GetSysColor(COLOR_MENU);
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(bits[0] >> 24, 0xffu);
  EXPECT_NEAR(int(bits[0] >> 16 & 0xff), (255 * 128 + GetRValue(menuColor) * 127) / 255, 2);
  EXPECT_NEAR(int(bits[0] & 0xff), GetBValue(menuColor) * 127 / 255, 2);
}

TEST_F(Controls, PopupMenuShowsMarksAndReportsTheChoice) {
  PopupMenu popupMenu;
  int toggled = 0;
  auto check = MenuCheckItem().setText("hidden files").onToggle([&] { toggled++; });
  popupMenu.append(check);
  check.setChecked(true);
  show();
  bool marked = false;
  Timer timer;
  timer.onActivate([&] {
    timer->setEnabled(false);
    auto handle = (HMENU)((pPopupMenu*)popupMenu->peer())->handle;
    marked = GetMenuState(handle, 0, MF_BYPOSITION) & MF_CHECKED;
    // The choice as the open menu reports it to its owner.
    PostMessageW(((wPopupMenu*)popupMenu->peer())->hwnd, WM_MENUCOMMAND, 0, (LPARAM)handle);
    EndMenu();
  });
  timer.setInterval(50);
  timer->setEnabled(true);
  popupMenu.setVisible(true);
  pumpUntil([&] { return toggled > 0; });
  EXPECT_TRUE(marked);
  EXPECT_EQ(toggled, 1);
  EXPECT_FALSE(check->checked());
}
