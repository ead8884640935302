/*
 * Connects halvex to the Windows API. WindowsBackend creates the native peers and runs the main
 * loop, which alternates the application's own work with pApplication::processEvents. That empties
 * the message queue, offering keys to routeKey first and leaving the rest to dialog handling and
 * normal dispatch. The native helpers convert text, measure fonts and keep the map from window
 * handles to objects on which key routing depends. pApplication holds the state they share: the
 * windows, the count of nested modal loops and the key message already delivered.
 */
#include <halvex/windows/backend.hpp>

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <unistd.h>

#include <unordered_map>

#include <halvex/windows/control-peers.hpp>
#include <halvex/windows/dialogs-windows.hpp>
#include <halvex/windows/hex-edit-windows.hpp>
#include <halvex/windows/metrics.hpp>
#include <halvex/windows/tab-frame-windows.hpp>
#include <halvex/windows/table-view-windows.hpp>
#include <halvex/windows/windows-peers.hpp>
#include <molv/utf16.hpp>

namespace halvex {

namespace native {

auto utf16(const molv::string& text) -> std::wstring {
  molv::utf16_text wide{text};
  // The converted length includes the closing null, which std::wstring keeps by itself: "ab" has
  // length 3 and gives two characters. The test for zero keeps the subtraction from wrapping
  // around.
  return std::wstring(wide.buffer, wide.length ? wide.length - 1 : 0);
}

auto utf8(const wchar_t* text) -> molv::string {
  molv::utf8_text narrow{text};
  return molv::string(narrow.buffer);
}

namespace {
  // The handles whose user data is a live object of ours. Another window's
  // user data (a tool tip's, the system's, a driver's) is no object, and
  // one whose object went is forgotten with it.
  auto bound() -> std::unordered_map<HWND, mObject*>& {
    // Built on first use and shared by bind and object. There is no lock, so both must be called
    // from one thread.
    static std::unordered_map<HWND, mObject*> handles;
    return handles;
  }
}

// Sets the window's user data and the map together, so the two agree. A null object removes the
// entry, which is how unbind works. An object must be unbound before it is deleted, or the map
// keeps a dangling pointer.
auto bind(HWND hwnd, mObject* object) -> void {
  if(!hwnd) return;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, (LONG_PTR)object);
  if(object) bound()[hwnd] = object;
  else bound().erase(hwnd);
}

auto unbind(HWND hwnd) -> void { bind(hwnd, nullptr); }

// Answers from the map and does not read the window's user data, so a foreign handle simply gives
// null.
auto object(HWND hwnd) -> mObject* {
  if(!hwnd) return nullptr;
  auto& handles = bound();
  auto found = handles.find(hwnd);
  return found != handles.end() ? found->second : nullptr;
}

// The caller owns the font and must release it with DeleteObject, as fontSize does.
auto createFont(const Font& font) -> HFONT {
  // The screen's DPI is read once, at the first call, and used for all later fonts.
  static const float dpi = [] {
    HDC dc = GetDC(nullptr);
    float value = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(nullptr, dc);
    return value;
  }();
  auto face = utf16(metrics::fontFace(font.family()));
  return CreateFontW(metrics::fontHeight(font.size(), dpi), 0, 0, 0, font.bold() ? FW_BOLD : FW_NORMAL, font.italic(),
                     0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, face.c_str());
}

auto textSize(HFONT font, const molv::string& text) -> Size {
  HDC dc = GetDC(nullptr);
  auto old = SelectObject(dc, font);
  auto wide = utf16(text);
  RECT rc{0, 0, 0, 0};
  // DT_CALCRECT measures without drawing. The rectangle starts at 0, 0, so its right and bottom
  // edges are the width and height.
  DrawTextW(dc, wide.c_str(), -1, &rc, DT_CALCRECT);
  // The old font goes back in before the context is released; a font still selected into a context
  // must not be deleted by the caller.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return {float(rc.right), float(rc.bottom)};
}

auto fontSize(const Font& font, const molv::string& text) -> Size {
  HFONT hfont = createFont(font);
  auto size = textSize(hfont, text);
  DeleteObject(hfont);
  return size;
}

// The primary monitor without the taskbar. With a taskbar 40 pixels high at the bottom of a 1920 x
// 1080 screen, the result is 0, 0, 1920, 1040.
auto workArea() -> Geometry {
  RECT rc{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0);
  return {float(rc.left), float(rc.top), float(rc.right - rc.left), float(rc.bottom - rc.top)};
}

namespace {
auto monitorWorkArea(HMONITOR monitor) -> Geometry {
  MONITORINFO info{};
  // GetMonitorInfoW fails unless the size is filled in beforehand. On failure the primary
  // monitor's area is used instead.
  info.cbSize = sizeof(info);
  if(!GetMonitorInfoW(monitor, &info)) return workArea();
  auto& rc = info.rcWork;
  return {float(rc.left), float(rc.top), float(rc.right - rc.left), float(rc.bottom - rc.top)};
}
}

auto workAreaAt(POINT point) -> Geometry { return monitorWorkArea(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST)); }

// Chooses the monitor that shares the largest area with the frame. A frame that lies wholly off
// screen gets the nearest one, so there is always an area to place it in.
auto workAreaOf(Geometry frame) -> Geometry {
  RECT rc{LONG(frame.x()), LONG(frame.y()), LONG(frame.x() + frame.width()), LONG(frame.y() + frame.height())};
  return monitorWorkArea(MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST));
}

}

auto pApplication::state() -> pApplication& {
  static pApplication application;
  return application;
}

// The number of modal windows, which callers also use as a yes or no.
auto pApplication::anyModal() -> uint32_t {
  uint32_t count = 0;
  for(auto window : state().windows) if(window->self().modal()) count++;
  return count;
}

// Without a modal window all windows are enabled; otherwise only the modal ones are. With A modal
// and B and C not, B and C are disabled, and they come back once A is no longer modal and this
// runs again.
auto pApplication::synchronizeModality() -> void {
  auto modal = anyModal();
  for(auto window : state().windows) {
    bool wanted = modal == 0 || window->self().modal();
    // Windows already in the wanted state are left alone.
    if(bool(IsWindowEnabled(window->hwnd)) != wanted) EnableWindow(window->hwnd, wanted);
  }
}

// Calls nest, and the timer runs from the first begin to the last end. Two begins take the count
// to 2, the first end to 1 with the timer still on, and the second to 0, which stops it. Each
// begin therefore needs its own end.
auto pApplication::beginModalLoop() -> void {
  auto& s = state();
  if(s.modalLoops++ == 0 && s.modalTimer) s.modalTimer->setEnabled(true);
}

auto pApplication::endModalLoop() -> void {
  auto& s = state();
  // An end without a begin is ignored, so the unsigned or signed count cannot drop below zero.
  if(s.modalLoops > 0 && --s.modalLoops == 0 && s.modalTimer) s.modalTimer->setEnabled(false);
}

namespace {

// Whether the focused control takes the key for itself, as a dialog asks
// it: a dropped-down list closes on Escape, and the window stays.
auto wantsKey(HWND focus, MSG& msg) -> bool {
  return SendMessageW(focus, WM_GETDLGCODE, msg.wParam, (LPARAM)&msg) & DLGC_WANTMESSAGE;
}

// Offers a key first to the window's key handlers, then to the Escape rule, and last to the
// focused control. True means the key is used up and processEvents drops it; false lets it go on
// to dialog handling and dispatch.
auto routeKey(MSG& msg) -> bool {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  // Asks for the focus of this thread. A focus on a window that is not in the handle map ends the
  // routing, and the key takes the normal way.
  GetGUIThreadInfo(GetCurrentThreadId(), &info);
  auto focused = native::object(info.hwndFocus);
  if(!focused) return false;
  HWND root = GetAncestor(info.hwndFocus, GA_ROOT);
  auto rootObject = native::object(root);
  if(!rootObject) return false;
  if(auto window = dynamic_cast<mWindow*>(rootObject); window && window->peer()) {
    auto peer = (wWindow*)window->peer();
    // The focus may stay a moment on a window that closes or has closed
    // (the rest of its Escape, say): neither it nor its controls take keys.
    if(peer->closing || !window->visible()) return true;
    // While some window is modal, only modal windows get key events and close on Escape.
    if(!pApplication::anyModal() || window->modal()) {
      // The high bit of GetKeyState tells whether a key is held, the low bit whether a lock key is
      // switched on.
      bool shift = GetKeyState(VK_SHIFT) & 0x8000, caps = GetKeyState(VK_CAPITAL) & 1, num = GetKeyState(VK_NUMLOCK) & 1;
      int code = Keyboard::translate(uint8_t(msg.wParam), shift, caps, num);
      // Zero means the key has no code here, so no handler is called for it.
      if(code) {
        if(msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) window->doKeyPress(code);
        else window->doKeyRelease(code);
        // The handler may have ended the program, in which case the key must not reach anything
        // further.
        if(Application::quitting()) return true;
      }
      if(msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE && window->dismissable() && !wantsKey(info.hwndFocus, msg)) {
        // The close is the Escape's one effect: the key is not dispatched
        // again, so the window's own procedure cannot close it a second time.
        auto result = peer->windowProc(peer->hwnd, WM_CLOSE, VK_ESCAPE, msg.lParam);
        // An empty result means the window's procedure left the close unanswered, and the key goes
        // on below.
        if(result) return true;
      }
    }
  }
  mWindow* owner = focused->parentWindow(true);
  // Controls of a window that another one's modality has disabled are not handed the key directly.
  if(owner && owner->peer() && ((wWindow*)owner->peer())->modalityDisabled()) return false;
  if(msg.message != WM_KEYDOWN) return false;
  if(auto peer = nativeWidget(info.hwndFocus)) {
    auto result = peer->windowProc(peer->hwnd, WM_KEYDOWN, msg.wParam, msg.lParam);
    // An answered key was handled here and goes nowhere else.
    if(result && *result) return true;
    // Otherwise its procedure is not to see this key a second time.
    pApplication::state().delivered = &msg;
  }
  return false;
}

}

// Handles messages until the queue is empty and then returns without waiting for more.
auto pApplication::processEvents() -> void {
  MSG msg;
  // One look per message: under Wine each is a round trip to its server.
  while(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    bool key = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSKEYUP;
    if(key && routeKey(msg)) { state().delivered = nullptr; continue; }
    // A dialog acts on keys alone and dispatches every other message as
    // below; the foreground window is asked only for a key (under Wine a
    // round trip to its server).
    bool keyboard = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
    // IsDialogMessageW gives the foreground window its Tab and arrow key navigation. When it
    // returns true it has already handled the message, and dispatching it again would deliver the
    // key twice.
    if(!keyboard || !IsDialogMessageW(GetForegroundWindow(), &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // The mark is the address of msg, which is the same for each message in this loop. Left in
    // place, it would make the next message look like one already delivered.
    state().delivered = nullptr;
  }
}

namespace {

// Carries the request into the enumeration callback and the answers out. During the enumeration
// count is the index of the monitor at hand; afterwards it is the total.
struct MonitorContext {
  int requested = 0;
  int primary = 0;
  Geometry geometry;
  int count = 0;
};

// Skipped displays do not raise the count, so indices have no gaps: with a virtual display between
// two real ones, the real ones are 0 and 1. Returning TRUE keeps the enumeration going.
auto CALLBACK enumerateMonitor(HMONITOR monitor, HDC, LPRECT rc, LPARAM data) -> BOOL {
  auto& context = *(MonitorContext*)data;
  MONITORINFOEXW info{};
  // The size of the extended structure is what tells Windows to fill in the device name compared
  // below.
  info.cbSize = sizeof(info);
  GetMonitorInfoW(monitor, &info);
  // Virtual displays of remote-desktop mirrors are no monitors.
  if(wcsncmp(info.szDevice, L"\\\\.\\DISPLAYV", 12) == 0) return TRUE;
  if(info.dwFlags & MONITORINFOF_PRIMARY) context.primary = context.count;
  if(context.count == context.requested) context.geometry = {float(rc->left), float(rc->top), float(rc->right - rc->left), float(rc->bottom - rc->top)};
  context.count++;
  return TRUE;
}

auto monitors(int requested) -> MonitorContext {
  MonitorContext context;
  context.requested = requested;
  // The callbacks run before this call returns, so passing the address of a local is fine.
  EnumDisplayMonitors(nullptr, nullptr, enumerateMonitor, (LPARAM)&context);
  return context;
}

auto CALLBACK widgetClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The toolkit's entry to Windows. It holds no data of its own; what lasts between calls is kept in
// pApplication::state().
struct WindowsBackend : Backend {
  // Must run before peers are created, since their windows need the classes registered here.
  auto initialize() -> void override {
    CoInitialize(nullptr);
    InitCommonControls();
    auto instance = GetModuleHandleW(nullptr);
    auto registerClass = [&](const wchar_t* name, WNDPROC proc, HICON icon) {
      WNDCLASSW wc{};
      wc.style = CS_HREDRAW | CS_VREDRAW;
      wc.lpfnWndProc = proc;
      wc.hInstance = instance;
      wc.hIcon = icon;
      wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
      wc.lpszClassName = name;
      RegisterClassW(&wc);
    };
    HICON programIcon = LoadIconW(instance, MAKEINTRESOURCEW(101));
    // The stock application icon stands in when the program carries no icon resource of that
    // number.
    if(!programIcon) programIcon = LoadIconW(nullptr, IDI_APPLICATION);
    registerClass(L"halvexWindow", wWindow::staticWindowProc, programIcon);
    registerClass(L"halvexPopupMenu", wPopupMenu::staticWindowProc, programIcon);
    registerClass(L"halvexToolTip", pToolTip::staticWindowProc, LoadIconW(nullptr, IDI_APPLICATION));
    registerClass(L"halvexWidget", widgetClassProc, LoadIconW(nullptr, IDI_APPLICATION));

    auto& state = pApplication::state();
    state.modalTimer = new Timer;
    // While a native loop such as a menu or a window drag holds up run, that loop still dispatches
    // timer messages, and this keeps the application's main work going. beginModalLoop and
    // endModalLoop switch it on and off.
    state.modalTimer->setInterval(1).onActivate([] { Application::doMain(); });

    // A window that is never shown, made only to give the status bar a parent. The bar chooses its
    // own height, so the way to learn it is to create one and measure it.
    HWND window = CreateWindowExW(0, L"halvexWindow", L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 128, 128, 256, 256, nullptr, nullptr, instance, nullptr);
    HWND bar = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD, 0, 0, 0, 0, window, nullptr, instance, nullptr);
    SetWindowPos(bar, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RECT rc{};
    GetWindowRect(bar, &rc);
    state.statusBarHeight = rc.bottom - rc.top;
    // The measured height stays in the shared state, so both windows can go again, the child
    // before its parent.
    DestroyWindow(bar);
    DestroyWindow(window);
  }

  // The argument's static type picks the overload and with it the peer class. Each call returns a
  // new heap object, and no pointer to it is kept here. A new widget type needs its own line.
  auto create(mWindow& object) -> pWindow* override { return new wWindow(object); }
  auto create(mStatusBar& object) -> pStatusBar* override { return new wStatusBar(object); }
  auto create(mTimer& object) -> pTimer* override { return new wTimer(object); }
  auto create(mWidget& object) -> pWidget* override { return new wWidget(object); }
  auto create(mPopupMenu& object) -> pPopupMenu* override { return new wPopupMenu(object); }
  auto create(mCanvas& object) -> pCanvas* override { return new wCanvas(object); }
  auto create(mViewport& object) -> pViewport* override { return new wViewport(object); }
  auto create(mButton& object) -> pButton* override { return new wButton(object); }
  auto create(mCheckButton& object) -> pCheckButton* override { return new wCheckButton(object); }
  auto create(mRadioButton& object) -> pRadioButton* override { return new wRadioButton(object); }
  auto create(mCheckLabel& object) -> pCheckLabel* override { return new wCheckLabel(object); }
  auto create(mRadioLabel& object) -> pRadioLabel* override { return new wRadioLabel(object); }
  auto create(mLabel& object) -> pLabel* override { return new wLabel(object); }
  auto create(mFrame& object) -> pFrame* override { return new wFrame(object); }
  auto create(mHorizontalSlider& object) -> pHorizontalSlider* override { return new wHorizontalSlider(object); }
  auto create(mVerticalSlider& object) -> pVerticalSlider* override { return new wVerticalSlider(object); }
  auto create(mHorizontalScrollBar& object) -> pHorizontalScrollBar* override { return new wHorizontalScrollBar(object); }
  auto create(mVerticalScrollBar& object) -> pVerticalScrollBar* override { return new wVerticalScrollBar(object); }
  auto create(mProgressBar& object) -> pProgressBar* override { return new wProgressBar(object); }
  auto create(mLineEdit& object) -> pLineEdit* override { return new wLineEdit(object); }
  auto create(mTextEdit& object) -> pTextEdit* override { return new wTextEdit(object); }
  auto create(mComboButton& object) -> pComboButton* override { return new wComboButton(object); }
  auto create(mComboButtonItem& object) -> pComboButtonItem* override { return new wComboButtonItem(object); }
  auto create(mTableView& object) -> pTableView* override { return new wTableView(object); }
  auto create(mTableViewColumn& object) -> pTableViewColumn* override { return new wTableViewColumn(object); }
  auto create(mTableViewItem& object) -> pTableViewItem* override { return new wTableViewItem(object); }
  auto create(mTableViewCell& object) -> pTableViewCell* override { return new wTableViewCell(object); }
  auto create(mTabFrame& object) -> pTabFrame* override { return new wTabFrame(object); }
  auto create(mTabFrameItem& object) -> pTabFrameItem* override { return new wTabFrameItem(object); }
  auto create(mHexEdit& object) -> pHexEdit* override { return new wHexEdit(object); }
  using Backend::create;
  // The using declaration above keeps base overloads visible that these overrides would otherwise
  // hide.
  auto nativeMenu() -> NativeMenu& override { return windowsNativeMenu(); }

  // Each round does the application's work, or sleeps when there is none, and then handles the
  // waiting messages.
  auto run() -> void override {
    while(!Application::quitting()) {
      if(Application::state().onMain) {
        Application::doMain();
        // The main callback may have quit, and no further messages are to be handled then.
        if(Application::quitting()) return;
      } else {
        // 20 milliseconds, which keeps an idle program from using a whole processor core; a
        // message may wait that long before it is seen.
        usleep(20000);
      }
      pApplication::processEvents();
    }
  }
  auto processEvents() -> void override { pApplication::processEvents(); }
  auto pendingEvents() -> bool override {
    MSG msg;
    // PM_NOREMOVE leaves the message in the queue for processEvents.
    return PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }
  // Ends the run loop; main then finishes normally.
  auto quit() -> void override { PostQuitMessage(0); }
  // Reports nested native loops, not modal windows, which anyModal counts.
  auto modal() const -> bool override { return pApplication::state().modalLoops > 0; }

  // The virtual screen is the rectangle around all monitors, so it can include areas that no
  // monitor shows.
  auto desktopSize() const -> Size override { return {float(GetSystemMetrics(SM_CXVIRTUALSCREEN)), float(GetSystemMetrics(SM_CYVIRTUALSCREEN))}; }
  auto workspace() const -> Geometry override { return native::workArea(); }
  auto workspaceOf(Geometry frame) const -> Geometry override { return native::workAreaOf(frame); }
  // One enumeration serves count, primary and geometry, so every index
  // below the count is a monitor that geometry knows.
  auto monitorCount() const -> uint32_t override { return monitors(-1).count; }
  // No index equals -1, so the geometry stays unset and only the count and the primary index are
  // of use. The primary index is 0 if no monitor is marked as primary.
  auto monitorPrimary() const -> uint32_t override { return monitors(-1).primary; }
  // An index at or above the count matches no monitor and gives a default Geometry.
  auto monitorGeometry(uint32_t index) const -> Geometry override { return monitors(int(index)).geometry; }
  auto dpi() const -> Position override {
    HDC dc = GetDC(nullptr);
    Position result{float(GetDeviceCaps(dc, LOGPIXELSX)), float(GetDeviceCaps(dc, LOGPIXELSY))};
    ReleaseDC(nullptr, dc);
    return result;
  }

  // Reads the key's state at this moment, whereas the GetKeyState used in routeKey follows the
  // messages already taken from the queue.
  auto keyDown(uint8_t key) const -> bool override { return GetAsyncKeyState(key) & 0x8000; }
  auto mousePosition() const -> Position override {
    POINT p{};
    GetCursorPos(&p);
    return {float(p.x), float(p.y)};
  }
  auto mouseDown(uint32_t button) const -> bool override {
    static const int keys[] = {VK_LBUTTON, VK_MBUTTON, VK_RBUTTON};
    // Buttons are 0 left, 1 middle and 2 right. Others are turned away before they can index past
    // the table.
    if(button > 2) return false;
    return GetAsyncKeyState(keys[button]) & 0x8000;
  }
  auto measure(const Font& font, const molv::string& text) const -> Size override { return native::fontSize(font, text); }

  auto browseFolder(const molv::string& title, const molv::string& path, uintptr_t parent) -> molv::string override {
    return native::browseFolder(title, path, parent);
  }
  auto browseFile(bool save, const molv::string& title, const molv::string& path, const molv::string& name, const molv::vector<molv::string>& filters, uintptr_t parent) -> molv::string override {
    return native::browseFile(save, title, path, name, filters, parent);
  }
  auto message(uint32_t icon, uint32_t buttons, const molv::string& title, const molv::string& text, uintptr_t parent) -> uint32_t override {
    return native::message(icon, buttons, title, text, parent);
  }
};

}

// One backend for the whole program, built at the first call.
auto windowsBackend() -> Backend& {
  static WindowsBackend backend;
  return backend;
}

// Turns a drop into "/"-separated paths, with folders ending in "/": the folder "C:\Games" becomes
// "C:/Games/", while "C:\" becomes "C:/" and gets no second slash. The drop handle is not released
// here, so DragFinish is left to the caller.
auto dropPaths(HDROP drop) -> molv::vector<molv::string> {
  molv::vector<molv::string> paths;
  // The index ~0u asks for the number of dropped entries instead of a name.
  UINT count = DragQueryFileW(drop, ~0u, nullptr, 0);
  for(UINT i = 0; i < count; i++) {
    UINT length = DragQueryFileW(drop, i, nullptr, 0);
    // The reported length leaves out the closing null, hence one character more.
    std::wstring buffer(length + 1, L'\0');
    // An entry that cannot be read is skipped, so the result may be shorter than the count.
    if(!DragQueryFileW(drop, i, buffer.data(), length + 1)) continue;
    auto path = native::utf8(buffer.c_str());
    std::string text(path.data(), path.size());
    for(auto& c : text) if(c == '\\') c = '/';
    DWORD attributes = GetFileAttributesW(buffer.c_str());
    // The failure value has all bits set, the directory bit too, so it is ruled out first;
    // otherwise a path that cannot be queried would be taken for a folder.
    if(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) && (text.empty() || text.back() != '/')) text += '/';
    paths.append(molv::string(text.c_str()));
  }
  return paths;
}

}
