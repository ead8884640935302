// The output windows' class keeps Alt+F4 from closing the window; every other
// message goes to the default procedure. The cover the drivers draw on under
// Wine never becomes the active or the focused window. Also the desktop's
// monitor list.

#include <gtest/gtest.h>

#include <kestrin/video.hpp>
#include <kestrin/video/window.hpp>

namespace {
auto pump() -> void {
  MSG message;
  while(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}
}

TEST(VideoWindow, AltF4DoesNotCloseAnOutputWindow) {
  using kestrin::VideoWindow;
  const wchar_t* GDIWindowClass = VideoWindow::GDIClass;
  VideoWindow::registerClass(GDIWindowClass);
  VideoWindow::registerClass(GDIWindowClass);  // again: the class stays usable

  WNDCLASSW plain{};
  plain.lpfnWndProc = DefWindowProcW;
  plain.hInstance = GetModuleHandleW(nullptr);
  plain.lpszClassName = L"PlainTestWindow";
  RegisterClassW(&plain);

  WNDCLASSW registered{};
  ASSERT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), GDIWindowClass, &registered));
  EXPECT_EQ(registered.style, (UINT)(CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(registered.hbrBackground, (HBRUSH)GetStockObject(BLACK_BRUSH));

  HWND output = CreateWindowW(GDIWindowClass, L"", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  HWND other = CreateWindowW(L"PlainTestWindow", L"", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(output);
  ASSERT_TRUE(other);
  LPARAM altDown = 1 | (0x3e << 16) | (1 << 29);
  EXPECT_EQ(SendMessageW(output, WM_SYSKEYDOWN, VK_F4, altDown), 0);
  SendMessageW(other, WM_SYSKEYDOWN, VK_F4, altDown);
  pump();
  EXPECT_TRUE(IsWindow(output));
  EXPECT_FALSE(IsWindow(other)) << "the default procedure closes a window on Alt+F4";

  // Other messages reach the default procedure: a new title is stored.
  SetWindowTextW(output, L"tarquil");
  wchar_t title[16] = {};
  GetWindowTextW(output, title, 16);
  EXPECT_STREQ(title, L"tarquil");
  DestroyWindow(output);
}

// Hiding the active window lets Wine activate the next window in the order,
// here the cover, right above the program's window; a focused cover would
// take the X server's keyboard focus. Nor does the cover take the focus
// when asked for it.
TEST(VideoCover, NeverBecomesTheActiveOrTheFocusedWindow) {
  using kestrin::VideoWindow;
  WNDCLASSW plain{};
  plain.lpfnWndProc = DefWindowProcW;
  plain.hInstance = GetModuleHandleW(nullptr);
  plain.lpszClassName = L"PlainCoverTestWindow";
  RegisterClassW(&plain);
  auto create = [](DWORD style, HWND parent, int x, int y) {
    return CreateWindowW(L"PlainCoverTestWindow", L"", style, x, y, 200, 150, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  };
  HWND program = create(WS_POPUP | WS_VISIBLE, nullptr, 0, 0);
  HWND viewport = create(WS_CHILD | WS_VISIBLE, program, 0, 0);
  ASSERT_TRUE(VideoWindow::needsCover(viewport)) << "covers are drawn on under Wine only";
  HWND cover = VideoWindow::createCover(viewport);
  ASSERT_TRUE(cover);
  pump();
  ASSERT_TRUE(IsWindowVisible(cover));

  HWND settings = create(WS_POPUP | WS_VISIBLE, nullptr, 300, 0);
  SetForegroundWindow(settings);
  pump();
  ASSERT_EQ(GetActiveWindow(), settings);
  ShowWindow(settings, SW_HIDE);
  pump();
  EXPECT_NE(GetActiveWindow(), cover);
  EXPECT_NE(GetFocus(), cover);
  SetFocus(cover);
  EXPECT_NE(GetFocus(), cover);

  DestroyWindow(settings);
  DestroyWindow(cover);
  DestroyWindow(program);
}

TEST(VideoMonitors, TheDesktopsMonitorIsListedAndChosen) {
  auto monitors = kestrin::Video::hasMonitors();
  ASSERT_GE(monitors.size(), 1u);
  EXPECT_TRUE(monitors[0].primary);
  EXPECT_TRUE(monitors[0].name.beginsWith("1: ")) << monitors[0].name.data();
  EXPECT_GT(monitors[0].width, 0);
  EXPECT_GT(monitors[0].height, 0);
  auto chosen = kestrin::Video::monitor("Primary");
  EXPECT_EQ(chosen.name, monitors[0].name);
  EXPECT_EQ(kestrin::Video::monitor(monitors[0].name).width, monitors[0].width);
}
