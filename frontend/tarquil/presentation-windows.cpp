#include "presentation-windows.hpp"

#include <commctrl.h>

#include <chrono>
#include <ctime>

#include <frontend/settings/settings.hpp>
#include <halvex/windows/windows-peers.hpp>
#include <shellkit/localisation.hpp>
#include <shellkit/message-box.hpp>

namespace {

constexpr const wchar_t* ViewportClass = L"tarquilViewport";

auto registerViewport() -> void {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
  wc.lpszClassName = ViewportClass;
  RegisterClassW(&wc);
}

auto text(const std::string& value) -> molv::string { return molv::string{value.c_str()}; }
auto text(const molv::string& value) -> std::string { return std::string(value.data(), value.size()); }

}

auto Presentation::createMainWindow() -> void {
  registerViewport();
  // The "Mute Audio" item's state, until the menus come.
  if(settings.audio.mute) program.mute |= 2;
  window.setTitle(Program::ProductIdentity);
  window.append(statusBar);
  window->setGeometry({128, 128, 512, 448});
  window->onClose([this] { program.quit(); });
  window->onSize([this] { layout(); });
  window.setVisible(true);
  _viewport = CreateWindowExW(0, ViewportClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                              (HWND)window->handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  layout();
  focusViewport();
}

// The viewport fills the client area above the status bar.
auto Presentation::layout() -> void {
  auto hwnd = (HWND)window->handle();
  if(!_viewport || !hwnd) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  int height = client.bottom;
  if(auto bar = FindWindowExW(hwnd, nullptr, STATUSCLASSNAMEW, nullptr); bar && IsWindowVisible(bar)) {
    RECT rect{};
    GetWindowRect(bar, &rect);
    height -= rect.bottom - rect.top;
  }
  MoveWindow(_viewport, 0, 0, client.right, height > 0 ? height : 0, TRUE);
}

auto Presentation::mainWindowActive() -> bool {
  return window->handle() && GetActiveWindow() == (HWND)window->handle();
}

auto Presentation::setPseudoFullScreen(bool fullScreen) -> void {
  window->setFullScreen(fullScreen);
  layout();
}

auto Presentation::focusViewport() -> void {
  if(_viewport) SetFocus(_viewport);
}

auto Presentation::hideMainWindow() -> void {
  window.setVisible(false);
  halvex::Application::processEvents();
}

auto Presentation::exit() -> void { halvex::Application::quit(); }

auto Presentation::modal() -> bool { return halvex::Application::modal(); }
auto Presentation::quitting() -> bool { return halvex::Application::quitting(); }

auto Presentation::focused() -> bool {
  if(program.video->fullScreen()) return true;
  auto hwnd = (HWND)window->handle();
  return hwnd && GetForegroundWindow() == hwnd;
}

auto Presentation::seconds() -> uint64_t { return uint64_t(std::time(nullptr)); }

auto Presentation::milliseconds() -> uint64_t {
  using namespace std::chrono;
  return duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count();
}

auto Presentation::translate(const molv::string& key) -> molv::string { return text(shellkit::translate(text(key))); }

auto Presentation::confirm(const molv::string& key) -> bool { return shellkit::confirm(text(key), owner()); }

auto Presentation::askYesNo(const molv::string& message, const molv::string& caption) -> bool {
  return shellkit::askYesNo(text(message), text(caption), owner());
}

auto Presentation::showError(const molv::string& message, const molv::string& caption) -> void {
  shellkit::showError(text(message), text(caption), owner());
}

auto Presentation::showWarning(const molv::string& message, const molv::string& caption) -> void {
  shellkit::showWarning(text(message), text(caption), owner());
}

// One status bar part: the message on the left, the state after two tabs
// (right-aligned).
auto Presentation::setStatusLeft(const molv::string& message) -> void {
  _left = message;
  statusBar.setText(molv::string{_left, "\t\t", _right});
}

auto Presentation::setStatusRight(const molv::string& state) -> void {
  _right = state;
  statusBar.setText(molv::string{_left, "\t\t", _right});
}
