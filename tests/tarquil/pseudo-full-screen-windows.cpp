// Pseudo full screen on tarquil.exe, by Shift+Enter and by the Settings
// menu's Size entry: the main window borderless over the whole monitor
// without its menu line, the game's picture over the screen at the output
// rules' size; left again (Escape, Shift+Enter), the window is back at its
// place and size with its frame and menu. Pictures are read from the screen.

#include <gtest/gtest.h>

#include <windows.h>

#include "screen-session.hpp"

namespace {

using namespace screen;

struct PseudoFullScreen : OnScreen {
  PseudoFullScreen() { driver = {"GDI", "None"}; }

  RECT before{};

  auto remember() -> void { GetWindowRect(window, &before); }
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
  // Borderless over the screen, no menu line, the viewport at the screen's
  // top left and the game on the screen there as the output rules place it.
  auto expectCovering() -> void {
    ASSERT_TRUE(waitFor([&] { return covers(); }, 5000));
    EXPECT_FALSE(GetWindowLongPtrW(window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_EQ(GetMenu(window), nullptr);
    POINT origin{0, 0};
    ClientToScreen(viewport(), &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    RECT client{};
    GetClientRect(viewport(), &client);
    EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN));
    waitForGame();
    auto pixels = screenArea(0, 0, client.right, client.bottom);
    expectGame(shown(pixels, client.right, client.bottom), client.right, client.bottom);
    ASSERT_EQ(run.finish(0), DWORD(STILL_ACTIVE));
  }
  auto expectWindowed() -> void {
    ASSERT_TRUE(waitFor([&] { return back(); }, 5000));
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION);
    EXPECT_NE(GetMenu(window), nullptr);
    waitForGame();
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
