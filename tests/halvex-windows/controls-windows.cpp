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
