#include <windows.h>
#include <commctrl.h>

#include <halvex/windows/windows-peers.hpp>

namespace halvex {

auto wStatusBar::construct() -> void {
  auto window = windowPeer(reference);
  if(!window) return;
  hwnd = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD, 0, 0, 0, 0, window->hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
  native::bind(hwnd, &self());
  setFont(self().font(true));
  setText(self().text());
  setVisible(self().visible(true));
}

// The frame margin counts the status bar only while it shows: keep the
// client area its size.
auto wStatusBar::refit() -> void {
  if(auto window = windowPeer(reference)) window->refit();
}

auto wStatusBar::destruct() -> void {
  if(font) DeleteObject(font), font = nullptr;
  if(hwnd) native::unbind(hwnd), DestroyWindow(hwnd), hwnd = nullptr;
  refit();
}

auto wStatusBar::setFont(const Font&) -> void {
  if(!hwnd) return;
  if(font) DeleteObject(font);
  font = native::createFont(self().font(true));
  SendMessageW(hwnd, WM_SETFONT, (WPARAM)font, 0);
  auto text = self().text();
  auto size = native::textSize(font, text.size() ? text : molv::string(" "));
  SendMessageW(hwnd, SB_SETMINHEIGHT, WPARAM(size.height()), 0);
  refit();
}

auto wStatusBar::setText(const molv::string& text) -> void {
  if(hwnd) SendMessageW(hwnd, WM_SETTEXT, 0, (LPARAM)native::utf16(text).c_str());
}

auto wStatusBar::setVisible(bool visible) -> void {
  if(!hwnd) return;
  ShowWindow(hwnd, visible ? SW_SHOWNORMAL : SW_HIDE);
  refit();
}

namespace {
auto timers() -> molv::vector<wTimer*>& {
  static molv::vector<wTimer*> list;
  return list;
}
}

auto wTimer::construct() -> void { timers().append(this); }

auto wTimer::destruct() -> void {
  if(id) KillTimer(nullptr, id), id = 0;
  auto& list = timers();
  for(uint32_t i = 0; i < list.size(); i++) if(list[i] == this) { list.remove(i); break; }
}

auto wTimer::setEnabled(bool enabled) -> void {
  if(id) KillTimer(nullptr, id), id = 0;
  if(enabled) id = SetTimer(nullptr, 0, self().interval(), timerProc);
}

auto CALLBACK wTimer::timerProc(HWND, UINT, UINT_PTR id, DWORD) -> void {
  if(Application::quitting()) return;
  for(auto timer : timers()) {
    if(timer->id == id) { timer->self().doActivate(); return; }
  }
}

}
