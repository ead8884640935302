// Real toolkit windows under the Windows backend: input through SendInput,
// timers, pictures from the screen, native handles released.

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <string>
#include <vector>

#include <halvex/windows/backend.hpp>
#include <halvex/windows/metrics.hpp>
#include <halvex/windows/windows-peers.hpp>

#include "gui.hpp"

using namespace halvex;

namespace {

// A widget with a native window of its own (as canvases have) that counts
// the key-downs its handler sees and notes each size it is given.
struct CountingWidget : wWidget {
  using wWidget::wWidget;
  auto construct() -> void override {
    hwnd = CreateWindowExW(0, L"halvexWidget", L"", WS_CHILD | WS_TABSTOP, 0, 0, 0, 0, parentHandle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    wWidget::construct();
  }
  auto windowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> override {
    if(message == WM_KEYDOWN) keyDowns++;
    if(message == WM_SIZE) sizes.push_back({LOWORD(lParam), HIWORD(lParam)});
    return wWidget::windowProc(h, message, wParam, lParam);
  }
  static inline int keyDowns = 0;
  static inline std::vector<std::pair<int, int>> sizes;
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
  auto keyDown(uint8_t key) const -> bool override { return real.keyDown(key); }
  auto nativeMenu() -> NativeMenu& override { return real.nativeMenu(); }
  auto desktopSize() const -> Size override { return real.desktopSize(); }
  auto mousePosition() const -> Position override { return real.mousePosition(); }
  auto mouseDown(uint32_t b) const -> bool override { return real.mouseDown(b); }
  auto measure(const Font& f, const molv::string& t) const -> Size override { return real.measure(f, t); }
  auto message(uint32_t i, uint32_t b, const molv::string& title, const molv::string& text, uintptr_t parent) -> uint32_t override {
    return real.message(i, b, title, text, parent);
  }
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

// Runs one step per tick of a toolkit timer, 50 ms apart: the ticks come
// through whatever message loop runs, Windows' own menu and move/size loops too.
struct Steps {
  explicit Steps(std::vector<std::function<void()>> steps) : steps(std::move(steps)) {
    timer.onActivate([this] {
      if(next < this->steps.size()) this->steps[next++]();
    });
    timer.setInterval(50);
    timer->setEnabled(true);
  }
  ~Steps() { timer->setEnabled(false); }
  auto done() const -> bool { return next == steps.size(); }

  std::vector<std::function<void()>> steps;
  size_t next = 0;
  Timer timer;
};

// The position of a window's client area on the screen.
auto clientOrigin(HWND hwnd) -> POINT {
  POINT p{0, 0};
  ClientToScreen(hwnd, &p);
  return p;
}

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
  clickOnScreen(p, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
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

// A window with a widget whose tip shows: the pointer rested on the widget.
struct TippedWindow {
  Window window;
  Widget widget;
  TippedWindow() {
    window->append(widget);
    window->setGeometry({220, 200, 200, 120});
    widget->setGeometry({20, 20, 100, 60});
    widget->setToolTip("a tip");
  }
  auto tip() -> pToolTip* { return widgetPeer(widget)->toolTip; }
  auto show() -> bool {
    window->setVisible(true);
    HWND hwnd = bring(window);
    POINT p{60, 50};
    ClientToScreen(hwnd, &p);
    SetCursorPos(p.x - 1, p.y);
    pumpFor(50);
    SetCursorPos(p.x, p.y);
    return tip() && pumpUntil([&] { return IsWindowVisible(tip()->hwnd); }, 3000);
  }
};

// Escape on a window under its tip: the tip goes with the window and takes
// neither the activation nor the rest of the key, and its handle is no
// object's (the tip's user data is the tip itself).
TEST_F(WindowsBackend, EscapeClosesAWindowUnderItsToolTip) {
  Window behind;
  behind->setGeometry({60, 60, 120, 80});
  behind->setVisible(true);
  TippedWindow tipped;
  int closes = 0, releases = 0;
  tipped.window->setDismissable(true);
  tipped.window->onClose([&] { closes++; tipped.window->setVisible(false); });
  tipped.window->onKeyRelease([&](int) { releases++; });
  ASSERT_TRUE(tipped.show());
  HWND tip = tipped.tip()->hwnd;
  EXPECT_EQ(native::object(tip), nullptr);

  tap(VK_ESCAPE);
  ASSERT_TRUE(pumpUntil([&] { return closes > 0; }));
  pumpFor(300);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(IsWindowVisible((HWND)tipped.window->handle()));
  EXPECT_FALSE(IsWindowVisible(tip));
  EXPECT_EQ(pApplication::state().toolTip, nullptr);
  EXPECT_NE(GetForegroundWindow(), tip);
  EXPECT_EQ(releases, 0) << "the Escape's release reached the closed window";

  // Keys go on to work where the activation went.
  tap('A');
  pumpFor(200);
  EXPECT_EQ(releases, 0);
  behind->setVisible(false);
}

// Keys that come while a window's close handler runs (it pumps, as a
// handler that asks something does) reach neither the window nor its
// controls.
TEST_F(WindowsBackend, KeysWhileAWindowClosesGoNowhere) {
  Window window;
  Widget widget;
  window->append(widget);
  window->setGeometry({200, 150, 200, 100});
  widget->setGeometry({10, 10, 50, 50});
  std::string pressed;
  window->setDismissable(true);
  window->onKeyPress([&](int code) { pressed += char(code); });
  window->onClose([&] {
    tap('B');
    pumpFor(200);
    window->setVisible(false);
  });
  window->setVisible(true);
  bring(window);
  SetFocus(widgetPeer(widget)->hwnd);
  CountingWidget::keyDowns = 0;
  tap(VK_ESCAPE);
  ASSERT_TRUE(pumpUntil([&] { return !window->visible(); }));
  pumpFor(200);
  EXPECT_EQ(pressed.find('b'), std::string::npos) << pressed;
  EXPECT_EQ(CountingWidget::keyDowns, 0);
}

// The tip hides as the pointer leaves its widget's window for a place no
// window of ours covers, not only when the pointer moves over its widget.
TEST_F(WindowsBackend, ToolTipHidesWhenThePointerLeavesTheWindow) {
  TippedWindow tipped;
  ASSERT_TRUE(tipped.show());
  HWND tip = tipped.tip()->hwnd;
  // Through the window's empty part, then off it.
  POINT inside{170, 100}, outside{GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5};
  ClientToScreen((HWND)tipped.window->handle(), &inside);
  SetCursorPos(inside.x, inside.y);
  pumpFor(50);
  SetCursorPos(outside.x, outside.y);
  EXPECT_TRUE(pumpUntil([&] { return !IsWindowVisible(tip); }, 1500));

  // Hidden with its window, too, wherever the pointer is.
  ASSERT_TRUE(tipped.show());
  tipped.window->setVisible(false);
  EXPECT_FALSE(IsWindowVisible(tip));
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
  HGLOBAL memory = gui::dropMemory(names);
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

TEST_F(WindowsBackend, AQuestionIsOwnedByItsWindowAndAnswered) {
  Window window;
  window->setGeometry({100, 100, 200, 100});
  window->setVisible(true);
  HWND owner = (HWND)window->handle();
  std::wstring caption;
  bool ownerDisabled = false;
  Timer answer;
  answer.onActivate([&] {
    HWND box = FindWindowW(L"#32770", nullptr);
    if(!box || GetWindow(box, GW_OWNER) != owner) return;
    wchar_t text[64] = {};
    GetWindowTextW(box, text, 64);
    caption = text;
    ownerDisabled = !IsWindowEnabled(owner);
    PostMessageW(box, WM_COMMAND, IDYES, 0);
  });
  answer.setInterval(30);
  answer->setEnabled(true);
  MessageWindow question("Go on?");
  question.setTitle("Question").setParent(window);
  auto response = question.question();
  answer->setEnabled(false);
  EXPECT_EQ(response, MessageWindow::Response::Yes);
  EXPECT_EQ(caption, L"Question");
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

// Keyboard moves and sizes by 8 pixels a key; the first arrow of a sizing
// picks the edge. Return ends the loop and keeps the change.
TEST_F(WindowsBackend, MoveAndSizeLoopsKeepMainRunningAndReportTheUserChange) {
  struct Case { const char* name; WPARAM command; std::vector<WORD> keys; int dx, dy, dw, dh; } cases[] = {
    {"move", SC_MOVE, {VK_RIGHT, VK_RIGHT, VK_DOWN}, 16, 8, 0, 0},
    {"size", SC_SIZE, {VK_RIGHT, VK_RIGHT, VK_RIGHT}, 0, 0, 16, 0},
  };
  for(auto& c : cases) {
    Window window;
    window->setGeometry({200, 150, 240, 160});
    int moves = 0, sizes = 0;
    window->onMove([&] { moves++; });
    window->onSize([&] { sizes++; });
    window->setVisible(true);
    HWND hwnd = bring(window);
    // Placing from code reports nothing.
    window->setGeometry({210, 160, 240, 160});
    EXPECT_EQ(moves + sizes, 0) << c.name;
    auto before = window->geometry();

    int mains = 0;
    bool modalSeen = false;
    Application::onMain([&] { mains++; modalSeen = Application::modal(); });
    std::vector<std::function<void()>> steps{[] {}};
    for(auto key : c.keys) steps.push_back([key] { tap(key); });
    steps.push_back([] {});
    steps.push_back([] { tap(VK_RETURN); });
    Steps driver(steps);
    // The loop runs inside this call; the run loop, which calls onMain
    // itself, is not running here.
    SendMessageW(hwnd, WM_SYSCOMMAND, c.command, 0);
    EXPECT_TRUE(driver.done()) << c.name;
    EXPECT_GT(mains, 5) << c.name;
    EXPECT_TRUE(modalSeen) << c.name;
    EXPECT_FALSE(Application::modal()) << c.name;
    int after = mains;
    pumpFor(100);
    EXPECT_EQ(mains, after) << c.name << ": the modal timer stops with the loop";
    Application::onMain();

    auto g = window->geometry();
    EXPECT_EQ(g, Geometry(before.x() + c.dx, before.y() + c.dy, before.width() + c.dw, before.height() + c.dh)) << c.name;
    auto origin = clientOrigin(hwnd);
    EXPECT_EQ(origin.x, LONG(g.x())) << c.name;
    EXPECT_EQ(origin.y, LONG(g.y())) << c.name;
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, LONG(g.width())) << c.name;
    EXPECT_EQ(moves > 0, c.dx || c.dy) << c.name;
    EXPECT_EQ(sizes > 0, c.dw || c.dh) << c.name;
  }
}

TEST_F(WindowsBackend, AnOpenMenuKeepsMainRunning) {
  Window window;
  MenuBar bar(&window);
  auto menu = Menu(&bar).setText("Menu");
  auto item = MenuItem(&menu).setText("item");
  window->setGeometry({200, 150, 240, 160});
  window->setVisible(true);
  HWND hwnd = bring(window);
  RECT title;
  ASSERT_TRUE(GetMenuItemRect(hwnd, GetMenu(hwnd), 0, &title));

  int mains = 0, mainsWhileOpen = 0;
  bool opened = false, modalSeen = false;
  auto menuShown = [] {
    HWND popup = FindWindowW(L"#32768", nullptr);
    return popup && IsWindowVisible(popup);
  };
  Application::onMain([&] {
    mains++;
    modalSeen = Application::modal();
    if(menuShown()) mainsWhileOpen++;
  });
  // Escape closes the drop-down, a second one leaves the menu line.
  Steps driver({
    [&] { opened = menuShown(); }, [] {}, [] {}, [] { tap(VK_ESCAPE); }, [] { tap(VK_ESCAPE); },
  });
  clickOnScreen({(title.left + title.right) / 2, (title.top + title.bottom) / 2});
  ASSERT_TRUE(pumpUntil([&] { return driver.done() && !Application::modal(); }, 3000));
  EXPECT_TRUE(opened);
  EXPECT_TRUE(modalSeen);
  EXPECT_GT(mainsWhileOpen, 5);
  int after = mains;
  pumpFor(100);
  EXPECT_EQ(mains, after) << "the modal timer stops with the menu";
  EXPECT_FALSE(menuShown());
  Application::onMain();
}

// Full screen: borderless over the whole monitor, the screen showing the
// window's colour to its corners, also once the menu line is hidden; left
// again, the window is back at its place and size with its frame.
TEST_F(WindowsBackend, FullScreenCoversTheMonitorAndLeavingPutsTheWindowBack) {
  Window window;
  MenuBar bar(&window);
  auto menu = Menu(&bar).setText("Menu");
  auto item = MenuItem(&menu).setText("item");
  window->setBackgroundColor({255, 0, 0});
  window->setGeometry({200, 150, 240, 160});
  window->setVisible(true);
  HWND hwnd = bring(window);
  RECT before{};
  GetWindowRect(hwnd, &before);
  auto style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  ASSERT_TRUE(style & WS_CAPTION);

  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  auto covers = [&](const char* step) {
    SCOPED_TRACE(step);
    RECT r{};
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, width);
    EXPECT_EQ(r.bottom, height);
    EXPECT_FALSE(GetWindowLongPtrW(hwnd, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE);
  };
  window->setFullScreen(true);
  covers("entered");
  bar.setVisible(false);
  covers("menu line hidden");
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, width);
  EXPECT_EQ(client.bottom, height);
  EXPECT_EQ(window->geometry(), Geometry(0, 0, float(width), float(height)));
  SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
  pumpFor(300);
  EXPECT_EQ(gui::pixel(hwnd, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(gui::pixel(hwnd, width - 2, height - 2), RGB(255, 0, 0));

  bar.setVisible(true);
  covers("menu line back");
  window->setFullScreen(false);
  RECT after{};
  GetWindowRect(hwnd, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.right, before.right);
  EXPECT_EQ(after.bottom, before.bottom);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE), style);
  EXPECT_EQ(window->geometry(), Geometry(200, 150, 240, 160));
}

// Under a placement hold, full screen and the menu line reach the style and
// the menu at once, but the window moves and its content is sized once, when
// the hold ends, for the frame they leave: never for a popup frame that
// still has its menu line, on the way in or out.
TEST_F(WindowsBackend, AHeldFrameChangeMovesTheWindowAndSizesItsContentOnce) {
  Window window;
  MenuBar bar(&window);
  auto menu = Menu(&bar).setText("Menu");
  auto item = MenuItem(&menu).setText("item");
  Widget widget;
  window->append(widget);
  window->setGeometry({200, 150, 240, 160});
  window->setVisible(true);
  HWND hwnd = bring(window);
  ASSERT_NE(widgetPeer(widget), nullptr);
  RECT before{};
  GetWindowRect(hwnd, &before);
  auto style = GetWindowLongPtrW(hwnd, GWL_STYLE);

  using Sizes = std::vector<std::pair<int, int>>;
  auto heldChange = [&](const std::function<void()>& change) -> Sizes {
    CountingWidget::sizes.clear();
    RECT start{}, held{};
    GetWindowRect(hwnd, &start);
    {
      PlacementHold hold{*window.data()};
      change();
      GetWindowRect(hwnd, &held);
    }
    EXPECT_TRUE(EqualRect(&start, &held)) << "moved to " << held.left << "," << held.top << " " << held.right << "," << held.bottom;
    return CountingWidget::sizes;
  };
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_EQ(heldChange([&] { window->setFullScreen(true), bar.setVisible(false); }), (Sizes{{width, height}}));
  RECT r{}, screen{0, 0, width, height};
  GetWindowRect(hwnd, &r);
  EXPECT_TRUE(EqualRect(&r, &screen));
  EXPECT_EQ(GetMenu(hwnd), nullptr);
  EXPECT_EQ(window->geometry(), Geometry(0, 0, float(width), float(height)));

  EXPECT_EQ(heldChange([&] { bar.setVisible(true), window->setFullScreen(false); }), (Sizes{{240, 160}}));
  GetWindowRect(hwnd, &r);
  EXPECT_TRUE(EqualRect(&r, &before));
  EXPECT_NE(GetMenu(hwnd), nullptr);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE), style);
  EXPECT_EQ(window->geometry(), Geometry(200, 150, 240, 160));
}

TEST_F(WindowsBackend, KeysHeldThroughInputArePressed) {
  Window window;
  window->setGeometry({200, 150, 120, 80});
  window->setVisible(true);
  bring(window);
  // With the scan codes a keyboard sends. Wine reports either shift key as
  // the left one, so only the left one is held here.
  struct Case { WORD vk, scan; DWORD flags; std::vector<const char*> held, free; } cases[] = {
    {'A', 0x1e, 0, {"A"}, {"B", "Shift"}},
    {VK_LSHIFT, 0x2a, 0, {"LeftShift", "Shift"}, {"RightShift", "A"}},
    {VK_LEFT, 0x4b, KEYEVENTF_EXTENDEDKEY, {"Left"}, {"Right", "Up"}},
  };
  for(auto& c : cases) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = c.vk;
    input.ki.wScan = c.scan;
    input.ki.dwFlags = c.flags;
    SendInput(1, &input, sizeof(input));
    pumpFor(50);
    for(auto name : c.held) EXPECT_TRUE(Keyboard::pressed(name)) << name;
    for(auto name : c.free) EXPECT_FALSE(Keyboard::pressed(name)) << name;
    input.ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(input));
    pumpFor(50);
    for(auto name : c.held) EXPECT_FALSE(Keyboard::pressed(name)) << name << " released";
  }

  // Polling drives the hotkeys from the same state.
  int presses = 0, releases = 0;
  Hotkey hotkey("Shift+A");
  hotkey.onPress([&] { presses++; }).onRelease([&] { releases++; });
  Keyboard::append(hotkey);
  gui::key(VK_LSHIFT, false);
  gui::key('A', false);
  pumpFor(50);
  Keyboard::poll();
  EXPECT_EQ(presses, 1);
  gui::key('A', true);
  gui::key(VK_LSHIFT, true);
  pumpFor(50);
  Keyboard::poll();
  EXPECT_EQ(releases, 1);
  Keyboard::remove(hotkey);
}

TEST_F(WindowsBackend, TitleAndMaximisedAndMinimisedReachTheNativeWindow) {
  Window window;
  window->setGeometry({200, 150, 240, 160});
  window->setTitle("Fenêtre 1");
  window->setVisible(true);
  HWND hwnd = bring(window);
  EXPECT_EQ(gui::textOf(hwnd), L"Fen\u00eatre 1");
  window->setTitle("");
  EXPECT_EQ(gui::textOf(hwnd), L"");

  int sizes = 0;
  window->onSize([&] { sizes++; });
  window->setMaximized(true);
  EXPECT_TRUE(IsZoomed(hwnd));
  window->setMaximized(false);
  EXPECT_FALSE(IsZoomed(hwnd));
  EXPECT_TRUE(IsWindowVisible(hwnd));

  window->setMinimized(true);
  EXPECT_TRUE(IsIconic(hwnd));
  // Maximising a minimised window does nothing; restoring it then brings
  // it back maximised.
  window->setMaximized(true);
  EXPECT_TRUE(IsIconic(hwnd));
  EXPECT_FALSE(IsZoomed(hwnd));
  window->setMinimized(false);
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_TRUE(IsZoomed(hwnd));
  window->setMaximized(false);
  window->setMinimized(false);
  EXPECT_FALSE(IsZoomed(hwnd));
  EXPECT_EQ(sizes, 0) << "the program's own changes call no handler";
  // The normal frame is kept throughout.
  EXPECT_EQ(window->geometry(), Geometry(200, 150, 240, 160));
}

// Each activation change is told once, with the new state, whether another
// window is brought to the front or a click brings this one back.
TEST_F(WindowsBackend, ActivationChangesAreToldToTheWindow) {
  Window first, second;
  first->setGeometry({100, 100, 200, 150});
  second->setGeometry({400, 100, 200, 150});
  std::vector<bool> told;
  first->onFocusChange([&](bool focused) { told.push_back(focused); });
  first->setVisible(true);
  second->setVisible(true);
  HWND hwnd = bring(first);
  ASSERT_TRUE(pumpUntil([&] { return !told.empty() && told.back(); })) << told.size();
  told.clear();

  bring(second);
  pumpFor(200);
  EXPECT_EQ(told, std::vector<bool>{false});
  gui::click(hwnd, 50, 50);
  ASSERT_TRUE(pumpUntil([&] { return told.size() == 2; })) << told.size();
  EXPECT_TRUE(told.back());
  EXPECT_EQ(GetForegroundWindow(), hwnd);
  pumpFor(200);
  EXPECT_EQ(told.size(), 2u);
  first->onFocusChange();
}

// A window closed while it is the active one leaves the activation with the
// program's window beneath it, not with the hidden window, nor with a window
// that takes none kept just above that one (a video driver's cover).
TEST_F(WindowsBackend, HidingTheActiveWindowHandsTheActivationToTheWindowBeneath) {
  Window main, dialog;
  main->setGeometry({100, 100, 300, 200});
  dialog->setGeometry({150, 150, 200, 150});
  std::vector<bool> told;
  main->onFocusChange([&](bool focused) { told.push_back(focused); });
  main->setVisible(true);
  HWND hwnd = bring(main);
  HWND cover = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 120, 120, 100, 80, hwnd,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(cover);
  SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  for(int round = 0; round < 2; round++) {
    dialog->setVisible(true);
    HWND shown = bring(dialog);
    ASSERT_EQ(GetForegroundWindow(), shown) << round;
    ASSERT_TRUE(pumpUntil([&] { return !told.empty() && !told.back(); })) << round;
    dialog->setVisible(false);
    EXPECT_TRUE(pumpUntil([&] { return GetForegroundWindow() == hwnd; }, 5000)) << round;
    EXPECT_TRUE(!told.empty() && told.back()) << "told focused again, round " << round;
  }
  // Hidden while another window is the active one, it takes nothing from it.
  dialog->setVisible(true);
  bring(main);
  dialog->setVisible(false);
  pumpFor(200);
  EXPECT_EQ(GetForegroundWindow(), hwnd);
  main->onFocusChange();
  DestroyWindow(cover);
}

TEST_F(WindowsBackend, ScreenSaverRequestsAreSwallowedUnlessAllowed) {
  Window window;
  window->setVisible(true);
  HWND hwnd = (HWND)window->handle();
  auto peer = (wWindow*)window->peer();
  struct Case { WPARAM command; bool allowed; bool swallowed; } cases[] = {
    {SC_SCREENSAVE, false, true}, {SC_MONITORPOWER, false, true},
    {SC_SCREENSAVE, true, false}, {SC_MONITORPOWER, true, false},
    // Only the command itself, not one with other bits set.
    {SC_SCREENSAVE | 1, false, false},
  };
  for(auto& c : cases) {
    Application::setScreenSaver(c.allowed);
    auto answer = peer->windowProc(hwnd, WM_SYSCOMMAND, c.command, 0);
    EXPECT_EQ(answer.has_value(), c.swallowed) << std::hex << c.command << " allowed " << c.allowed;
    if(c.swallowed) {
      EXPECT_EQ(*answer, 0);
      EXPECT_EQ(SendMessageW(hwnd, WM_SYSCOMMAND, c.command, 0), 0);
    }
  }
  Application::setScreenSaver(true);
}

// Positions near the left edge or left of the primary monitor are real
// places: the client area lands where it is asked to, each time.
TEST_F(WindowsBackend, SetGeometryKeepsTheGivenPosition) {
  Window window;
  window->setVisible(true);
  HWND hwnd = (HWND)window->handle();
  Geometry places[] = {{0, 40, 200, 100}, {0, 40, 200, 100}, {-300, 60, 200, 100}, {2, 0, 180, 90}, {400, 300, 200, 100}};
  for(auto& g : places) {
    window->setGeometry(g);
    auto origin = clientOrigin(hwnd);
    EXPECT_EQ(origin.x, LONG(g.x())) << g.x() << "," << g.y();
    EXPECT_EQ(origin.y, LONG(g.y())) << g.x() << "," << g.y();
    EXPECT_EQ(window->geometry(), g);
  }
}
