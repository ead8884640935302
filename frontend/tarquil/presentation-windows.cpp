/*
 * Carries out the program core's requests on the main window, through halvex for widgets and
 * events, shellkit for dialogs and translations, and the Windows API for focus. Texts cross
 * between molv and standard strings in the two text overloads. Dialogs take the main window as
 * their owner.
 */
#include "presentation-windows.hpp"

#include <chrono>
#include <ctime>

#include <frontend/settings/settings.hpp>
#include <halvex/windows/windows-peers.hpp>
#include <shellkit/localisation.hpp>
#include <shellkit/message-box.hpp>

namespace {

// Copies up to the first zero byte, while the overload below copies by size and keeps such bytes.
auto text(const std::string& value) -> molv::string { return molv::string{value.c_str()}; }
auto text(const molv::string& value) -> std::string { return std::string(value.data(), value.size()); }

}

auto Presentation::createMainWindow() -> void {
  window.create(program);
  window.setVisible(true);
  focusViewport();
}

// gameOpened and gameClosed both end here, so whatever is switched on for a loaded game is
// switched off again when it closes.
auto Presentation::gameMenus(const molv::string& title, bool loaded) -> void {
  window.setTitle(title);
  window.closeGameItem.setEnabled(loaded);
  window.resetItem.setEnabled(loaded);
  window.toolsMenu.setVisible(loaded);
  window.clearViewport(!loaded);
  window.updateStatusIcon(loaded);
  // The state menus are brought up to date only for a loaded game; without one, the Tools menu is
  // hidden anyway.
  if(loaded) window.updateStateMenus();
}

auto Presentation::checkedFilter() -> molv::string {
  for(uint32_t n = 0; n < MainWindow::FilterCount; n++) {
    if(window.filterItems[n]->checked()) return FilterValues[n];
  }
  // With no item checked, the first filter value stands in.
  return FilterValues[0];
}

auto Presentation::mainWindowActive() -> bool {
  // The handle is tested first, since GetActiveWindow may return null and a null handle would then
  // compare equal. It sees only windows of the calling thread, unlike the foreground test in
  // focused.
  return window->handle() && GetActiveWindow() == (HWND)window->handle();
}

auto Presentation::setPseudoFullScreen(bool fullScreen) -> void {
  window->setFullScreen(fullScreen);
}

auto Presentation::focusViewport() -> void {
  // SetFocus with a null handle would take the keyboard focus away from every window of the
  // thread, hence the test.
  if(auto handle = window.viewport->handle()) SetFocus((HWND)handle);
}

auto Presentation::hideMainWindow() -> void {
  window.setVisible(false);
  // Lets the pending window events run before the caller goes on.
  halvex::Application::processEvents();
}

auto Presentation::exit() -> void { halvex::Application::quit(); }

auto Presentation::modal() -> bool { return halvex::Application::modal(); }
auto Presentation::quitting() -> bool { return halvex::Application::quitting(); }

auto Presentation::focused() -> bool {
  // A full-screen video driver counts as focused without asking which window is in front.
  if(program.video->fullScreen()) return true;
  auto hwnd = (HWND)window->handle();
  return hwnd && GetForegroundWindow() == hwnd;
}

auto Presentation::seconds() -> uint64_t { return uint64_t(std::time(nullptr)); }

auto Presentation::milliseconds() -> uint64_t {
  using namespace std::chrono;
  // A steady clock is not moved when the system time is set; its value serves for measuring spans,
  // not for telling the date, which seconds is for.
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

auto Presentation::setStatusLeft(const molv::string& message) -> void { window.statusMessage.setText(message); }

auto Presentation::setStatusRight(const molv::string& state) -> void { window.statusInfo.setText(state); }
