// The program's windows on a small screen (the script starts an 800x600
// display): each opens wholly inside the work area, and a window keeps the
// place it had only while that place is still on a monitor.

#include "main-window-fixture.hpp"

#include <frontend/settings/settings-window.hpp>

namespace {

using namespace mainwindow;

struct SmallScreen : MainWindowFixture {
  static auto SetUpTestSuite() -> void {
    start("tarquil-window-placement-test", [] {});
  }

  static auto workArea() -> RECT {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
  }
  static auto frame(HWND window) -> RECT {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
  }
  static auto inside(HWND window) -> ::testing::AssertionResult {
    auto area = workArea();
    auto rect = frame(window);
    if(rect.left >= area.left && rect.top >= area.top && rect.right <= area.right && rect.bottom <= area.bottom) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "frame (" << rect.left << ", " << rect.top << ") - (" << rect.right << ", "
                                         << rect.bottom << ") outside the work area (" << area.left << ", " << area.top
                                         << ") - (" << area.right << ", " << area.bottom << ")";
  }
  auto settings() -> HWND { return (HWND)settingsWindow.window->handle(); }
  auto tools() -> HWND { return (HWND)presentation->tools.toolsWindow->handle(); }
  // The window put somewhere by hand, as the user or a lost monitor left it,
  // then closed and opened again.
  auto reopenAt(HWND window, int x, int y, const std::function<void()>& open) -> void {
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump(100);
    ShowWindow(window, SW_HIDE);
    SendMessageW(window, WM_CLOSE, 0, 0);
    pump(100);
    open();
    pump(200);
  }
};

TEST_F(SmallScreen, TheScreenIsSmall) {
  auto area = workArea();
  ASSERT_LE(area.right - area.left, 800) << "the script gives the program an 800x600 screen";
  ASSERT_LE(area.bottom - area.top, 600);
}

TEST_F(SmallScreen, EveryWindowOpensInsideTheWorkArea) {
  EXPECT_TRUE(inside(window())) << "main window";
  for(int page = -1; page < 10; page++) {
    SCOPED_TRACE(page);
    presentation->window.showSettingsPage(uint32_t(page));
    pump(100);
    ASSERT_TRUE(IsWindowVisible(settings()));
    EXPECT_TRUE(inside(settings())) << "settings window";
  }
  SendMessageW(settings(), WM_CLOSE, 0, 0);
  for(uint32_t tool = 0; tool < 4; tool++) {
    SCOPED_TRACE(tool);
    presentation->window.showToolsPage(tool);
    pump(100);
    ASSERT_TRUE(IsWindowVisible(tools()));
    EXPECT_TRUE(inside(tools())) << "tools window";
  }
  SendMessageW(tools(), WM_CLOSE, 0, 0);
  pump(100);
}

TEST_F(SmallScreen, APlaceIsKeptOnlyWhileItIsOnAMonitor) {
  auto openSettings = [&] { presentation->window.showSettingsPage(1); };
  struct Case {
    const char* name;
    int x, y;
    bool kept;
  } cases[] = {
    {"inside: kept", 20, 30, true},
    {"past the bottom right", 700, 500, false},
    {"left of the screen", -300, 40, false},
    {"where no monitor is any more", 5000, 4000, false},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.name);
    reopenAt(settings(), item.x, item.y, openSettings);
    ASSERT_TRUE(IsWindowVisible(settings()));
    EXPECT_TRUE(inside(settings()));
    auto rect = frame(settings());
    EXPECT_EQ(rect.left == item.x && rect.top == item.y, item.kept) << rect.left << ", " << rect.top;
  }
  // Off every monitor, it comes back in the middle of the work area.
  auto area = workArea();
  auto rect = frame(settings());
  EXPECT_NEAR((rect.left + rect.right) / 2, (area.left + area.right) / 2, 1);
  EXPECT_NEAR((rect.top + rect.bottom) / 2, (area.top + area.bottom) / 2, 1);
  SendMessageW(settings(), WM_CLOSE, 0, 0);

  // The main window too, when it is shown again.
  reopenAt(window(), 600, 450, [&] { presentation->window.setVisible(true); });
  EXPECT_TRUE(inside(window()));
}

}
