// Pseudo full screen on tarquil.exe, by Shift+Enter and by the Settings
// menu's Size entry: the main window borderless over the whole monitor
// without its menu line, the game's picture over the screen at the output
// rules' size; left again (Escape, Shift+Enter), the window is back at its
// place and size with its frame and menu. Pictures are read from the screen.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "screen-session.hpp"

namespace {

using namespace screen;

struct PseudoFullScreen : OnScreen {
  PseudoFullScreen() { driver = {"GDI", "None"}; }

  RECT before{}, viewportBefore{};
  // The status row under the viewport, as tall in both modes.
  int statusRows = 0;

  auto remember() -> void {
    GetWindowRect(window, &before);
    RECT client{};
    GetClientRect(window, &client);
    viewportBefore = viewportArea();
    statusRows = client.bottom - viewportBefore.bottom;
  }
  auto viewportArea() -> RECT {
    RECT area{};
    GetClientRect(viewport(), &area);
    return area;
  }
  auto viewportOrigin() -> POINT {
    POINT origin{0, 0};
    ClientToScreen(viewport(), &origin);
    return origin;
  }
  auto covers() -> bool {
    RECT r{};
    GetWindowRect(window, &r);
    return r.left == 0 && r.top == 0 && r.right == GetSystemMetrics(SM_CXSCREEN) && r.bottom == GetSystemMetrics(SM_CYSCREEN);
  }
  auto back() -> bool {
    RECT r{};
    GetWindowRect(window, &r);
    return EqualRect(&r, &before);
  }
  // Borderless over the screen without its menu line, the viewport at the
  // screen's top left over all of it but the status row.
  auto covering() -> bool {
    auto origin = viewportOrigin();
    auto area = viewportArea();
    return covers() && !(GetWindowLongPtrW(window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME)) && !GetMenu(window)
        && origin.x == 0 && origin.y == 0 && area.right == GetSystemMetrics(SM_CXSCREEN)
        && area.bottom == GetSystemMetrics(SM_CYSCREEN) - statusRows;
  }
  // At its place with its frame and menu line, the viewport as large as before.
  auto windowed() -> bool {
    auto area = viewportArea();
    return back() && (GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) && GetMenu(window)
        && EqualRect(&area, &viewportBefore);
  }
  // The frame and the viewport as they are, for a failure's message.
  auto frame() -> std::string {
    RECT r{};
    GetWindowRect(window, &r);
    auto origin = viewportOrigin();
    auto area = viewportArea();
    char text[160];
    snprintf(text, sizeof(text), "window %ld,%ld %ldx%ld%s%s, viewport %ld,%ld %ldx%ld", r.left, r.top,
             r.right - r.left, r.bottom - r.top, GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION ? " with caption" : "",
             GetMenu(window) ? " with menu" : "", origin.x, origin.y, area.right, area.bottom);
    return text;
  }
  // The screen's top left as large as the viewport.
  auto atScreenCorner() -> Shown {
    auto area = viewportArea();
    return shown(screenArea(0, 0, area.right, area.bottom), area.right, area.bottom);
  }
  // Style, menu line, place and the viewport's size settle first, then the
  // game is drawn for the viewport's new size: the checks wait for the last.
  auto expectCovering() -> void {
    waitFor([&] {
      auto area = viewportArea();
      return covering() && laidOut(atScreenCorner(), area.right, area.bottom);
    }, 15000);
    ASSERT_TRUE(covering()) << frame();
    auto area = viewportArea();
    expectGame(atScreenCorner(), area.right, area.bottom);
    ASSERT_EQ(run.finish(0), DWORD(STILL_ACTIVE));
  }
  auto expectWindowed() -> void {
    waitFor([&] { return windowed() && laidOut(inViewport(), viewportBefore.right, viewportBefore.bottom); }, 15000);
    ASSERT_TRUE(windowed()) << frame();
    expectGameInViewport();
    EXPECT_TRUE(running());
  }
  auto shiftEnter() -> void {
    foreground();
    pressChord({VK_SHIFT, VK_RETURN});
  }
};

TEST_F(PseudoFullScreen, ShiftEnterCoversTheScreenAndEscapeOrShiftEnterPutTheWindowBack) {
  ASSERT_NO_FATAL_FAILURE(play());
  remember();
  ASSERT_FALSE(covers());
  for(bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "left with Escape" : "left with Shift+Enter");
    shiftEnter();
    ASSERT_NO_FATAL_FAILURE(expectCovering());
    EXPECT_TRUE(running());
    if(escape) foreground(), pressChord({VK_ESCAPE});
    else shiftEnter();
    ASSERT_NO_FATAL_FAILURE(expectWindowed());
  }
  quit();
}

// Settings, Size, its last entry: Pseudo-Full-Screen Mode.
TEST_F(PseudoFullScreen, TheSizeMenuEntryCoversTheScreen) {
  ASSERT_NO_FATAL_FAILURE(play());
  remember();
  foreground();
  pressChord({VK_F10});
  Sleep(200);
  for(WORD key : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RIGHT, VK_UP, VK_RETURN}) {
    pressChord({key});
    Sleep(200);
  }
  ASSERT_NO_FATAL_FAILURE(expectCovering());
  shiftEnter();
  ASSERT_NO_FATAL_FAILURE(expectWindowed());
  quit();
}

}
