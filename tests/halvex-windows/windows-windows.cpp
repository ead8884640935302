// Real toolkit windows under the Windows backend: input through SendInput,
// timers, pictures from the screen, native handles released.

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>

#include <halvex/windows/backend.hpp>
#include <halvex/windows/metrics.hpp>
#include <halvex/windows/windows-peers.hpp>

#include "gui.hpp"

using namespace halvex;

namespace {

// A widget with a native window of its own (as canvases have) that counts
// the key-downs its handler sees.
struct CountingWidget : wWidget {
  using wWidget::wWidget;
  auto construct() -> void override {
    hwnd = CreateWindowExW(0, L"halvexWidget", L"", WS_CHILD | WS_TABSTOP, 0, 0, 0, 0, parentHandle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    wWidget::construct();
  }
  auto windowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> override {
    if(message == WM_KEYDOWN) keyDowns++;
    return wWidget::windowProc(h, message, wParam, lParam);
  }
  static inline int keyDowns = 0;
};

// The Windows backend with the counting widget peer.
struct TestBackend : Backend {
  Backend& real = windowsBackend();
  auto initialize() -> void override { real.initialize(); }
  auto create(mWindow& o) -> pWindow* override { return real.create(o); }
  auto create(mStatusBar& o) -> pStatusBar* override { return real.create(o); }
  auto create(mTimer& o) -> pTimer* override { return real.create(o); }
  auto create(mWidget& o) -> pWidget* override { return new CountingWidget(o); }
  using Backend::create;
  auto run() -> void override { real.run(); }
  auto processEvents() -> void override { real.processEvents(); }
  auto modal() const -> bool override { return real.modal(); }
  auto workspace() const -> Geometry override { return real.workspace(); }
  auto monitorCount() const -> uint32_t override { return real.monitorCount(); }
  auto monitorPrimary() const -> uint32_t override { return real.monitorPrimary(); }
  auto monitorGeometry(uint32_t i) const -> Geometry override { return real.monitorGeometry(i); }
  auto dpi() const -> Position override { return real.dpi(); }
  auto desktopSize() const -> Size override { return real.desktopSize(); }
  auto mousePosition() const -> Position override { return real.mousePosition(); }
  auto mouseDown(uint32_t b) const -> bool override { return real.mouseDown(b); }
  auto measure(const Font& f, const molv::string& t) const -> Size override { return real.measure(f, t); }
};

TestBackend testBackend;

struct WindowsBackend : ::testing::Test {
  static void SetUpTestSuite() { setBackend(&testBackend); }
};

using gui::pumpUntil;
using gui::pumpFor;
using gui::tap;
using gui::bring;

auto widgetPeer(const Widget& widget) -> CountingWidget* { return (CountingWidget*)widget->peer(); }

}

TEST_F(WindowsBackend, WindowOpensTakesKeysAndCloses) {
  Window window;
  StatusBar bar;
  bar.setText("ready");
  window->append(bar);
  window->setTitle("keys");
  window->setGeometry({200, 150, 320, 200});
  std::string pressed, released;
  int closes = 0;
  window->onKeyPress([&](int code) { pressed += char(code); });
  window->onKeyRelease([&](int code) { released += char(code); });
  window->onClose([&] { closes++; window->setVisible(false); });
  window->setVisible(true);
  HWND hwnd = bring(window);
  ASSERT_TRUE(IsWindowVisible(hwnd));

  // Wine has no extended frame bounds: the frame is the window rectangle,
  // and the measurement is on disk at once.
  auto& frames = FrameSettings::instance();
  EXPECT_EQ(frames.resizable, (FrameBounds{}));
  FrameSettings saved;
  saved.load(FrameSettings::defaultPath());
  EXPECT_EQ(saved.resizable, (FrameBounds{}));
  EXPECT_EQ(saved.fixed, frames.fixed);

  // The client area is the asked-for size plus the status bar along the bottom.
  RECT client, status;
  GetClientRect(hwnd, &client);
  HWND statusWindow = ((wStatusBar*)bar->peer())->hwnd;
  GetWindowRect(statusWindow, &status);
  EXPECT_EQ(client.right, 320);
  EXPECT_EQ(client.bottom - (status.bottom - status.top), 200);
  EXPECT_TRUE(IsWindowVisible(statusWindow));
  wchar_t text[16] = {};
  GetWindowTextW(statusWindow, text, 16);
  EXPECT_STREQ(text, L"ready");

  // Hiding the status bar keeps the client size the layouts see.
  bar->setVisible(false);
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.bottom, 200);
  bar->setVisible(true);

  tap('A');
  tap('5');
  ASSERT_TRUE(pumpUntil([&] { return released.size() == 2; })) << pressed << "/" << released;
  EXPECT_EQ(pressed, "a5");
  EXPECT_EQ(released, "a5");

  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  pumpUntil([&] { return closes > 0; });
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(IsWindowVisible(hwnd));
}

TEST_F(WindowsBackend, FocusedWidgetSeesEachKeyOnceAndEscapeClosesOnce) {
  Window window;
  Widget widget;
  window->append(widget);
  window->setGeometry({200, 150, 200, 100});
  widget->setGeometry({10, 10, 50, 50});
  int closes = 0;
  window->setDismissable(true);
  window->onClose([&] { closes++; });
  window->setVisible(true);
  bring(window);
  auto peer = widgetPeer(widget);
  ASSERT_NE(peer, nullptr);
  EXPECT_FALSE(peer->placeholder);
  SetFocus(peer->hwnd);
  ASSERT_EQ(GetFocus(), peer->hwnd);

  CountingWidget::keyDowns = 0;
  tap('A');
  tap('5');
  pumpFor(300);
  EXPECT_EQ(CountingWidget::keyDowns, 2);

  // The window stays (its close handler does not hide it), but closes once.
  tap(VK_ESCAPE);
  pumpUntil([&] { return closes > 0; });
  pumpFor(100);
  EXPECT_EQ(closes, 1);

  // With the window itself focused, too.
  SetFocus((HWND)window->handle());
  tap(VK_ESCAPE);
  pumpUntil([&] { return closes > 1; });
  pumpFor(100);
  EXPECT_EQ(closes, 2);
}

TEST_F(WindowsBackend, MouseButtonsReachTheWidget) {
  Window window;
  Widget widget;
  window->append(widget);
  window->setGeometry({200, 150, 200, 100});
  widget->setGeometry({20, 20, 60, 40});
  std::string log;
  widget->onMousePress([&](Mouse::Button b) { log += "p" + std::to_string(int(b)); });
  widget->onMouseRelease([&](Mouse::Button b) { log += "r" + std::to_string(int(b)); });
  window->setVisible(true);
  bring(window);
  POINT p{40, 40};
  ClientToScreen((HWND)window->handle(), &p);
  SetCursorPos(p.x, p.y);
  INPUT clicks[2] = {};
  clicks[0].type = clicks[1].type = INPUT_MOUSE;
  clicks[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  clicks[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  SendInput(2, clicks, sizeof(INPUT));
  ASSERT_TRUE(pumpUntil([&] { return log.size() == 4; })) << log;
  EXPECT_EQ(log, "p2r2");
  EXPECT_EQ(Mouse::position(), Position(float(p.x), float(p.y)));
  EXPECT_FALSE(Mouse::pressed(Mouse::Button(3)));
}

TEST_F(WindowsBackend, TimersRunStopAndRestart) {
  Timer timer;
  int ticks = 0;
  timer.onActivate([&] { ticks++; });
  timer.setInterval(10);
  pumpFor(100);
  EXPECT_EQ(ticks, 0) << "a disabled timer starts nothing when its interval is set";
  timer->setEnabled(true);
  ASSERT_TRUE(pumpUntil([&] { return ticks >= 3; }));
  timer->setEnabled(false);
  int stopped = ticks;
  timer.setInterval(20);
  pumpFor(150);
  EXPECT_EQ(ticks, stopped);
}

TEST_F(WindowsBackend, ModalWindowRunsMainAndDisablesOthers) {
  Window other, dialog;
  other->setGeometry({50, 50, 100, 100});
  dialog->setGeometry({300, 50, 100, 100});
  other->setVisible(true);
  dialog->setVisible(true);
  int mains = 0;
  bool modalSeen = false, otherDisabled = false;
  Timer end;
  end.onActivate([&] {
    modalSeen = Application::modal();
    otherDisabled = !IsWindowEnabled((HWND)other->handle());
    dialog->setModal(false);
  });
  end.setInterval(50);
  end->setEnabled(true);
  Application::onMain([&] { mains++; Sleep(1); });
  dialog->setModal(true);
  Application::onMain();
  end->setEnabled(false);
  EXPECT_TRUE(modalSeen);
  EXPECT_TRUE(otherDisabled);
  EXPECT_GT(mains, 0);
  EXPECT_FALSE(Application::modal());
  EXPECT_TRUE(IsWindowEnabled((HWND)other->handle()));

  // Closing a modal window without a close handler hides it and ends the loop.
  Timer closer;
  closer.onActivate([&] { PostMessageW((HWND)dialog->handle(), WM_CLOSE, 0, 0); });
  closer.setInterval(30);
  closer->setEnabled(true);
  dialog->setModal(true);
  closer->setEnabled(false);
  EXPECT_FALSE(dialog->modal());
  EXPECT_FALSE(dialog->visible());
}

TEST_F(WindowsBackend, TheMinimumSizeLimitsTheFrame) {
  Window window;
  window->setMinimumSize({320, 240});
  window->setGeometry({100, 100, 400, 300});
  window->setVisible(true);
  MINMAXINFO info{};
  SendMessageW((HWND)window->handle(), WM_GETMINMAXINFO, 0, (LPARAM)&info);
  auto m = window->frameGeometry();
  auto g = window->geometry();
  EXPECT_EQ(info.ptMinTrackSize.x, LONG(320 + (m.width() - g.width())));
  EXPECT_EQ(info.ptMinTrackSize.y, LONG(240 + (m.height() - g.height())));
}

TEST_F(WindowsBackend, BackgroundColourIsPainted) {
  Window window;
  window->setGeometry({150, 150, 120, 80});
  window->setBackgroundColor({255, 0, 0});
  window->setVisible(true);
  HWND hwnd = bring(window);
  SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
  pumpFor(200);
  COLORREF pixel = gui::pixel(hwnd, 60, 40);
  EXPECT_EQ(pixel, RGB(255, 0, 0));

  // Black with only alpha set still makes a brush; colour 0 removes it.
  window->setBackgroundColor({0, 0, 0, 255});
  EXPECT_NE(((wWindow*)window->peer())->brush, nullptr);
  window->setBackgroundColor({});
  EXPECT_EQ(((wWindow*)window->peer())->brush, nullptr);
}

TEST_F(WindowsBackend, ToolTipShowsOnHoverAndHidesOnMove) {
  Window window;
  Widget widget;
  window->append(widget);
  window->setGeometry({200, 200, 200, 120});
  widget->setGeometry({20, 20, 100, 60});
  widget->setToolTip("hello tip");
  window->setVisible(true);
  HWND hwnd = bring(window);
  auto tip = widgetPeer(widget)->toolTip;
  ASSERT_NE(tip, nullptr);
  POINT p{60, 50};
  ClientToScreen(hwnd, &p);
  SetCursorPos(p.x - 1, p.y);
  pumpFor(50);
  SetCursorPos(p.x, p.y);
  ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(tip->hwnd); }, 3000));
  RECT rc;
  GetWindowRect(tip->hwnd, &rc);
  EXPECT_EQ(rc.left, p.x);
  EXPECT_EQ(rc.top, p.y + 18);
  auto text = native::fontSize({}, "hello tip");
  EXPECT_EQ(rc.right - rc.left, LONG(text.width() + 12));
  EXPECT_EQ(rc.bottom - rc.top, LONG(text.height() + 12));
  SetCursorPos(p.x + 3, p.y + 2);
  ASSERT_TRUE(pumpUntil([&] { return !IsWindowVisible(tip->hwnd); }));
  EXPECT_EQ(pApplication::state().toolTip, nullptr);
}

TEST_F(WindowsBackend, ControlsReleaseTheirFontAndHandle) {
  Window window;
  window->setVisible(true);
  HFONT font;
  HWND control;
  {
    Widget widget;
    window->append(widget);
    auto peer = widgetPeer(widget);
    font = peer->hfont;
    control = peer->hwnd;
    ASSERT_NE(GetObjectType(font), 0u);
    window->remove(widget);
  }
  EXPECT_EQ(GetObjectType(font), 0u);
  EXPECT_FALSE(IsWindow(control));

  // The font asked for has the height the rule gives for the screen.
  HFONT made = native::createFont({});
  LOGFONTW logfont{};
  GetObjectW(made, sizeof(logfont), &logfont);
  EXPECT_EQ(logfont.lfHeight, metrics::fontHeight(0, Monitor::dpi().x()));
  EXPECT_STREQ(logfont.lfFaceName, L"Tahoma");
  DeleteObject(made);
}

TEST_F(WindowsBackend, DroppedPathsUseSlashesAndMarkFolders) {
  wchar_t folder[MAX_PATH], file[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  std::wstring dir = folder;
  if(dir.back() == L'\\') dir.pop_back();
  wcscpy(file, (dir + L"\\halvex-drop.txt").c_str());
  HANDLE h = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  CloseHandle(h);
  std::wstring names = dir + L'\0' + file + L'\0' + L'\0';
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
  auto drop = (DROPFILES*)GlobalLock(memory);
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  memcpy((char*)drop + sizeof(DROPFILES), names.data(), names.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  auto paths = dropPaths((HDROP)memory);
  ASSERT_EQ(paths.size(), 2u);
  std::string first(paths[0].data()), second(paths[1].data());
  EXPECT_EQ(first.back(), '/');
  EXPECT_EQ(first.find('\\'), std::string::npos);
  EXPECT_EQ(second.substr(second.size() - 16), "/halvex-drop.txt");
  GlobalFree(memory);
  DeleteFileW(file);
}

TEST_F(WindowsBackend, MonitorsComeFromOneEnumeration) {
  Window window;  // starts the backend
  auto count = Monitor::count();
  ASSERT_GE(count, 1u);
  EXPECT_LT(Monitor::primary(), count);
  EXPECT_TRUE(bool(Monitor::geometry(count - 1)));
  EXPECT_FALSE(bool(Monitor::geometry(count + 4)));
  EXPECT_GT(Desktop::size().width(), 0);
}
