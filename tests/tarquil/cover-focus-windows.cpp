// The X server's keyboard focus as tarquil.exe leaves it with the default
// video driver, which under Wine draws on a cover over the viewport. Clicks
// and keys go through the X server as a user's do, so they reach the window
// the X server gives them to, whichever window Wine takes for the active one.

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "screen-session.hpp"
#include "x-display.hpp"

namespace {

using namespace screen;

// Another program's window with a field to type into, as the file window
// has, in the screen's corner clear of the program's window. Its thread
// runs its messages, so that Wine hears its X events.
struct Elsewhere {
  HWND window = nullptr;
  HWND field = nullptr;
  std::thread thread;

  Elsewhere() {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread = std::thread([this, ready] {
      WNDCLASSW windowClass{};
      windowClass.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
        if(message == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProcW(hwnd, message, wparam, lparam);
      };
      windowClass.hInstance = GetModuleHandleW(nullptr);
      windowClass.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
      windowClass.lpszClassName = L"ElsewhereWindow";
      RegisterClassW(&windowClass);
      int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
      window = CreateWindowExW(0, L"ElsewhereWindow", L"elsewhere", WS_OVERLAPPEDWINDOW | WS_VISIBLE, width - 320, height - 150,
                               300, 120, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
      field = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 260, 28, window,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
      SetEvent(ready);
      MSG message;
      while(GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    });
    WaitForSingleObject(ready, 10000);
    CloseHandle(ready);
  }
  auto text() -> std::string {
    wchar_t buffer[256] = {};
    GetWindowTextW(field, buffer, 256);
    return std::string(buffer, buffer + wcslen(buffer));
  }
  ~Elsewhere() {
    if(IsWindow(window)) PostMessageW(window, WM_CLOSE, 0, 0);
    thread.join();
  }
};

// openbox on the test's display for as long as this lives.
struct WindowManager {
  std::string pid;

  WindowManager() {
    auto answer = xdisplay::run("openbox --sm-disable </dev/null >/dev/null 2>&1 & echo $!");
    if(answer.find_first_not_of("0123456789\n") == std::string::npos) pid = answer.substr(0, answer.find('\n'));
  }
  auto running() -> bool {
    return !pid.empty() && xdisplay::run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
  }
  ~WindowManager() {
    if(pid.empty()) return;
    xdisplay::run("kill " + pid + "; while kill -0 " + pid + " 2>/dev/null; do sleep 0.1; done");
  }
};

struct CoverFocus : OnScreen {
  // The cover's place on the screen: the viewport's client area.
  auto coverArea() -> RECT {
    RECT area{};
    GetClientRect(viewport(), &area);
    MapWindowPoints(viewport(), nullptr, (POINT*)&area, 2);
    return area;
  }
  auto clickPicture() -> void {
    xdisplay::click(middleOf(viewport()));
    EXPECT_TRUE(waitFor([&] { return GetForegroundWindow() == window; }, 5000)) << "the click did not bring the program back";
  }
};

// A window of the program's own that goes while active hands the activation
// on (Wine's choice: the next window in the order, which is the cover, right
// above the main window). Wine sets the X focus on a window that no window
// manager handles itself, and without a manager nothing moves it on: keys
// typed into a window clicked afterwards went to the cover.
TEST_F(CoverFocus, KeysTypedIntoAnotherWindowReachItAfterASettingsWindowClosed) {
  ASSERT_NO_FATAL_FAILURE(play());
  clickPicture();
  ASSERT_TRUE(openFromMenu(2, 11)) << "no settings window";
  ASSERT_TRUE(waitFor([&] { return xdisplay::shows(" Settings$"); }, 10000)) << "the settings window is not on the X screen";
  pressChord({VK_ESCAPE});
  // Without a window manager Wine takes it off the X screen up to 2 s
  // later, and only then passes the activation on.
  ASSERT_TRUE(waitFor([&] { return !xdisplay::shows(" Settings$"); }, 10000)) << "the settings window stayed";
  ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == window; }, 5000));
  clickPicture();

  Elsewhere other;
  ASSERT_TRUE(other.field);
  ASSERT_TRUE(waitFor([&] { return xdisplay::shows("^elsewhere$"); }, 10000));
  xdisplay::click(middleOf(other.field));
  ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == other.window; }, 5000));
  auto focus = xdisplay::focused();
  RECT cover = coverArea();
  EXPECT_FALSE(focus.found && EqualRect(&focus.area, &cover)) << "the X focus is on the cover:\n" << focus.description;

  xdisplay::type("typedelsewhere");
  EXPECT_TRUE(waitFor([&] { return other.text() == "typedelsewhere"; }, 10000))
    << "the field holds \"" << other.text() << "\"; the X focus:\n" << focus.description;
  xdisplay::key("alt+F4");
  EXPECT_TRUE(waitFor([&] { return !IsWindow(other.window); }, 10000)) << "Alt+F4 left the other window open";
  quit();
}

// A window manager gives the X keyboard focus to the window clicked; a
// click on the picture lands on the cover, which no manager handles, and
// the keys stayed with the program clicked before while Wine took ours for
// active.
TEST_F(CoverFocus, AClickOnThePictureTakesTheKeysBackFromAnotherWindowUnderAWindowManager) {
  ASSERT_NO_FATAL_FAILURE(play());
  WindowManager manager;
  ASSERT_TRUE(waitFor([&] { return manager.running(); }, 10000)) << "openbox did not start";
  Elsewhere other;
  ASSERT_TRUE(other.field);
  ASSERT_TRUE(waitFor([&] { return xdisplay::shows("^elsewhere$"); }, 10000));
  xdisplay::click(middleOf(other.field));
  ASSERT_TRUE(waitFor([&] { return xdisplay::focused().description.find("\"elsewhere\"") != std::string::npos; }, 10000))
    << "the manager did not focus the other window";

  clickPicture();
  xdisplay::key("F11");
  EXPECT_TRUE(waitFor([&] { return fullScreenWindow() != nullptr; }, 10000))
    << "F11 did not reach the program; the X focus:\n" << xdisplay::focused().description;
  if(fullScreenWindow()) {
    xdisplay::key("Escape");
    EXPECT_TRUE(waitFor([&] { return fullScreenWindow() == nullptr; }, 10000));
  }
  quit();
}

}
