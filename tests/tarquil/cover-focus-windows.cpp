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

}
