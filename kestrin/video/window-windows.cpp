#include <kestrin/video/window.hpp>
#include <kestrin/wine.hpp>

namespace kestrin {

auto CALLBACK VideoWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
  if(message == WM_SYSKEYDOWN && wparam == VK_F4) return 0;
  return DefWindowProcW(window, message, wparam, lparam);
}

namespace {

// Thread timers run in the move and size loop and in menus too, where no
// frame is drawn: the cover follows the main window there as well.
constexpr UINT_PTR FollowTimer = 1;

// Posted to a cover whose click activated its owner.
constexpr UINT AskForKeyboard = WM_APP + 1;
// Posted to the asking thread, the owner in wparam.
constexpr UINT ShowBeacon = WM_APP + 2;

// A click on the picture lands on the cover, which no window manager
// handles: the manager never hears of it and keeps the X keyboard focus on
// the window it focused last, while Wine takes the program for active. This
// Wine asks a manager for nothing when a window is activated. A manager does
// focus a window newly shown, by asking its program to take the focus, and
// Wine hands that on to the window holding the focus in the asking thread's
// input when the asking window cannot take it (disabled, or hidden again).
// So a beacon: a disabled, unpainted window of one pixel, shown and hidden
// at once, on a thread of its own that shares the program thread's input.
// Without a manager Wine waits up to 2 s for one to withdraw a hidden
// window; on that thread the wait holds up no frame and no input.
auto CALLBACK beacon(void* ready) -> DWORD {
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"VideoCover_Beacon";
  RegisterClassW(&windowClass);
  // Unowned and an application window, or the manager does not focus it.
  HWND window = CreateWindowExW(WS_EX_APPWINDOW | WS_EX_TOOLWINDOW, windowClass.lpszClassName, L"",
    WS_POPUP | WS_DISABLED, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetEvent((HANDLE)ready);
  DWORD attached = 0;
  while(GetMessageW(&message, nullptr, 0, 0) > 0) {
    if(message.message != ShowBeacon || message.hwnd) {
      DispatchMessageW(&message);
      continue;
    }
    HWND owner = (HWND)message.wParam;
    DWORD thread = GetWindowThreadProcessId(owner, nullptr);
    if(window && thread && thread != attached) {
      if(attached) AttachThreadInput(GetCurrentThreadId(), attached, FALSE);
      attached = AttachThreadInput(GetCurrentThreadId(), thread, TRUE) ? thread : 0;
    }
    RECT area{};
    if(!attached || !GetWindowRect(owner, &area)) continue;
    // On the owner's corner, clear of the picture and of the pointer.
    SetWindowPos(window, nullptr, area.left, area.top, 1, 1, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    ShowWindow(window, SW_HIDE);
    // Clicks while Wine waited ask for nothing more.
    while(PeekMessageW(&message, (HWND)-1, ShowBeacon, ShowBeacon, PM_REMOVE)) {}
  }
  return 0;
}

auto askForKeyboard(HWND owner) -> void {
  static const DWORD thread = [] {
    DWORD id = 0;
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if(HANDLE handle = CreateThread(nullptr, 0, beacon, ready, 0, &id)) {
      WaitForSingleObject(ready, 5000);
      CloseHandle(handle);
    }
    CloseHandle(ready);
    return id;
  }();
  if(thread && owner) PostThreadMessageW(thread, ShowBeacon, (WPARAM)owner, 0);
}

auto CALLBACK coverProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
  if(message == WM_TIMER && wparam == FollowTimer) {
    VideoWindow::follow(window, (HWND)GetWindowLongPtrW(window, 0));
    return 0;
  }
  // The picture is the program's to present again: an uncovered cover is
  // validated, never blanked, and its child (whose window the program
  // knows) is told to paint, even where the cover hides all of it.
  if(message == WM_ERASEBKGND) return 1;
  if(message == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    EndPaint(window, &ps);
    RedrawWindow((HWND)GetWindowLongPtrW(window, 0), nullptr, nullptr, RDW_INTERNALPAINT);
    return 0;
  }
  if(message == AskForKeyboard) {
    askForKeyboard(GetWindow(window, GW_OWNER));
    return 0;
  }
  if(message == WM_NCHITTEST) return HTTRANSPARENT;
  if(message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  if(message == WM_SYSKEYDOWN && wparam == VK_F4) return 0;
  return DefWindowProcW(window, message, wparam, lparam);
}

auto isCover(HWND window) -> bool { return (WNDPROC)GetWindowLongPtrW(window, GWLP_WNDPROC) == coverProcedure; }

// The visible cover of that owner under the point, if any.
auto coverAt(HWND owner, POINT point) -> HWND {
  struct Search {
    HWND owner;
    POINT point;
    HWND cover = nullptr;
  } search{owner, point};
  EnumThreadWindows(GetCurrentThreadId(), [](HWND window, LPARAM data) -> BOOL {
    auto& s = *(Search*)data;
    RECT area{};
    if(isCover(window) && GetWindow(window, GW_OWNER) == s.owner && IsWindowVisible(window)
    && GetWindowRect(window, &area) && PtInRect(&area, s.point)) {
      s.cover = window;
      return FALSE;
    }
    return TRUE;
  }, (LPARAM)&search);
  return search.cover;
}

// When the active window hides, Wine hands the activation to the next window
// in the order whatever its styles, a cover too, and focuses it. A focused
// cover is a window no window manager handles, so Wine puts the X server's
// keyboard focus on it itself, and without a manager nothing moves it on: a
// window clicked later, of this program or another, is active but hears no
// keys. A hook of the cover's thread refuses the cover both. It also sees a
// click through a cover activate the owner, and has the keyboard asked for
// once the activation is done: the manager's answer goes to the window that
// then holds the focus.
auto CALLBACK refuseCovers(int code, WPARAM wparam, LPARAM lparam) -> LRESULT {
  if((code == HCBT_ACTIVATE || code == HCBT_SETFOCUS) && wparam && isCover((HWND)wparam)) return 1;
  if(code == HCBT_ACTIVATE && wparam && ((CBTACTIVATESTRUCT*)lparam)->fMouse) {
    DWORD position = GetMessagePos();
    if(HWND cover = coverAt((HWND)wparam, {(short)LOWORD(position), (short)HIWORD(position)})) {
      PostMessageW(cover, AskForKeyboard, 0, 0);
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

auto refuseCoversOnThisThread() -> void {
  static thread_local HHOOK hook = SetWindowsHookExW(WH_CBT, refuseCovers, nullptr, GetCurrentThreadId());
  (void)hook;
}

}

auto VideoWindow::registerClass(const wchar_t* name) -> void {
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = procedure;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
  windowClass.lpszMenuName = nullptr;
  windowClass.lpszClassName = name;
  RegisterClassW(&windowClass);
}

}

namespace kestrin {

auto VideoWindow::createFullScreen(const wchar_t* name, const Video::Monitor& monitor) -> HWND {
  return CreateWindowExW(WS_EX_TOPMOST, name, L"", WS_POPUP | WS_VISIBLE,
    monitor.x, monitor.y, monitor.width, monitor.height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

auto VideoWindow::open(const wchar_t* name, const Video::Monitor& monitor, const VideoDriver& driver,
  HWND& window, HWND& outputWindow, bool covered) -> bool {
  if(driver.fullScreen) {
    window = createFullScreen(name, monitor);
    outputWindow = window;
  } else if(covered && needsCover((HWND)driver.context)) {
    window = createCover((HWND)driver.context);
    outputWindow = window;
  } else {
    outputWindow = (HWND)driver.context;
  }
  return outputWindow != nullptr;
}

auto VideoWindow::needsCover(HWND window) -> bool {
  return underWine() && window && IsWindow(window) && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD);
}

auto VideoWindow::createCover(HWND child) -> HWND {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = coverProcedure;
  // The child in the window's own bytes: the toolkit takes any window's
  // user data for one of its objects.
  windowClass.cbWndExtra = sizeof(LONG_PTR);
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
  windowClass.lpszClassName = CoverClass;
  RegisterClassW(&windowClass);
  // Created hidden: a top-level window made visible at once takes the activation.
  HWND cover = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, CoverClass, L"", WS_POPUP | WS_CLIPSIBLINGS,
    0, 0, 0, 0, GetAncestor(child, GA_ROOT), nullptr, GetModuleHandleW(nullptr), nullptr);
  if(!cover) return nullptr;
  refuseCoversOnThisThread();
  SetWindowLongPtrW(cover, 0, (LONG_PTR)child);
  SetTimer(cover, FollowTimer, 15, nullptr);
  follow(cover, child);
  return cover;
}

auto VideoWindow::follow(HWND cover, HWND child, bool ordering) -> void {
  if(!cover || !child) return;
  RECT client{};
  GetClientRect(child, &client);
  POINT origin{0, 0};
  ClientToScreen(child, &origin);
  bool shown = IsWindowVisible(child) && !IsIconic(GetAncestor(child, GA_ROOT)) && client.right > 0 && client.bottom > 0;
  RECT now{};
  GetWindowRect(cover, &now);
  bool placed = now.left == origin.x && now.top == origin.y && now.right - now.left == client.right
             && now.bottom - now.top == client.bottom;
  bool appears = shown && !IsWindowVisible(cover);
  bool moved = bool(IsWindowVisible(cover)) != shown || (shown && !placed);
  if(moved) {
    SetWindowPos(cover, nullptr, origin.x, origin.y, client.right, client.bottom,
      SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
  if(ordering || moved) keepInOrder(cover, appears);
}

namespace {

auto above(HWND upper, HWND lower) -> bool {
  for(HWND window = GetWindow(lower, GW_HWNDPREV); window; window = GetWindow(window, GW_HWNDPREV)) {
    if(window == upper) return true;
  }
  return false;
}

auto topMost(HWND window) -> bool { return GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST; }

auto ours(HWND window) -> bool {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == GetCurrentProcessId();
}

// Wine restacks a window on the X server only when it becomes the first of
// all: one put below another keeps its X place, and a window shown is
// mapped over all. So our windows above the cover are raised again, the
// lowest first, which keeps their order and puts each over the cover there.
auto raiseAbove(HWND cover) -> void {
  HWND windows[64];
  uint32_t count = 0;
  for(HWND window = GetWindow(cover, GW_HWNDPREV); window && count < 64; window = GetWindow(window, GW_HWNDPREV)) {
    if(IsWindowVisible(window) && ours(window)) windows[count++] = window;
  }
  for(uint32_t n = 0; n < count; n++) {
    SetWindowPos(windows[n], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  }
}

}

// A new cover, and the driver brought up on it, raise the owner over the
// window the user works in (the settings window of a driver change), and
// the cover over everything: the owner goes back below the active window,
// the cover directly above its owner and below every other window of ours.
// Placed below a top-most window it would turn top-most itself.
auto VideoWindow::keepInOrder(HWND cover, bool appeared) -> void {
  HWND owner = GetWindow(cover, GW_OWNER);
  if(!owner || !IsWindowVisible(cover)) return;
  HWND active = GetActiveWindow();
  bool moved = false;
  if(active && active != owner && !GetWindow(active, GW_OWNER) && above(owner, active)) {
    SetWindowPos(owner, active, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    moved = true;
  }
  HWND over = GetWindow(owner, GW_HWNDPREV);
  if(over != cover) {
    SetWindowPos(cover, over && !topMost(over) ? over : HWND_TOP, 0, 0, 0, 0,
      SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    moved = true;
  }
  if(moved || appeared) raiseAbove(cover);
}

// The keyboard focus stays on the program's window even when a cover is drawn on.
auto VideoWindow::focused(const VideoDriver& driver, HWND outputWindow) -> bool {
  if(driver.fullScreen && driver.exclusive) return true;
  HWND target = driver.fullScreen ? outputWindow : (HWND)driver.context;
  HWND focus = GetFocus();
  if(!target || !focus) return false;
  return focus == target || IsChild(target, focus);
}

auto VideoWindow::clientSize(HWND window, uint32_t& width, uint32_t& height) -> void {
  RECT rectangle{};
  if(!window || !GetClientRect(window, &rectangle)) rectangle = {};
  width = uint32_t(rectangle.right - rectangle.left);
  height = uint32_t(rectangle.bottom - rectangle.top);
}

}
