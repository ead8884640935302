#include <shellkit/message-box.hpp>

#include <windows.h>

#include <algorithm>

#include <shellkit/system-dialog.hpp>
#include <shellkit/text.hpp>

namespace shellkit {

static_assert(box::Ok == MB_OK && box::YesNo == MB_YESNO && box::IconError == MB_ICONERROR &&
              box::IconQuestion == MB_ICONQUESTION && box::IconWarning == MB_ICONWARNING &&
              box::IconInformation == MB_ICONINFORMATION && box::DefaultButton2 == MB_DEFBUTTON2 &&
              box::TopMost == MB_TOPMOST);
static_assert(box::OkPressed == IDOK && box::YesPressed == IDYES && box::NoPressed == IDNO);

namespace {

// The box of the innermost messageBox call, once placed.
thread_local HWND placedBox = nullptr;

// Wine centres every message box on the work area, whatever its owner: the
// box is placed over its owner when it first becomes active, once shown at
// its final size; later activations leave it where the user put it.
LRESULT CALLBACK placingTheBox(int code, WPARAM wParam, LPARAM lParam) {
  HWND window = HWND(wParam);
  if(code == HCBT_ACTIVATE && window != placedBox) {
    wchar_t name[8] = {};
    if(GetClassNameW(window, name, 8) && std::wstring(name) == L"#32770") {
      placedBox = window;
      centreOverOwner(window);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}

auto messageBox(const std::string& text, const std::string& caption, uint32_t type, WindowHandle owner) -> int {
  SystemDialog dialog;
  HWND outer = placedBox;
  placedBox = nullptr;
  HHOOK hook = SetWindowsHookExW(WH_CBT, placingTheBox, nullptr, GetCurrentThreadId());
  int result = MessageBoxW(HWND(owner), toUtf16(text).c_str(), toUtf16(caption).c_str(), type);
  if(hook) UnhookWindowsHookEx(hook);
  placedBox = outer;
  return result;
}

auto centreOverOwner(WindowHandle box) -> void {
  HWND window = HWND(box);
  HWND owner = GetWindow(window, GW_OWNER);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if(!GetMonitorInfoW(MonitorFromWindow(owner ? owner : window, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  RECT own{}, over = monitor.rcWork;
  if(!GetWindowRect(window, &own)) return;
  if(owner && !IsIconic(owner)) GetWindowRect(owner, &over);
  const RECT& work = monitor.rcWork;
  LONG width = own.right - own.left, height = own.bottom - own.top;
  LONG x = over.left + (over.right - over.left - width) / 2;
  LONG y = over.top + (over.bottom - over.top - height) / 2;
  x = std::max(work.left, std::min(x, work.right - width));
  y = std::max(work.top, std::min(y, work.bottom - height));
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

auto workAreaSize() -> WorkArea {
  RECT area = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return {area.right - area.left, area.bottom - area.top};
}

auto isRootWindow(WindowHandle window) -> bool { return window && GetAncestor(HWND(window), GA_ROOT) == HWND(window); }

}
