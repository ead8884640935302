#include "presentation-windows.hpp"

#include <frontend/settings/settings-window.hpp>

#include <chrono>

#include <frontend/settings/settings.hpp>
#include <halvex/extension/browser-dialog.hpp>
#include <halvex/windows/windows-peers.hpp>
#include <shellkit/localisation.hpp>
#include <shellkit/message-box.hpp>
#include <shellkit/system-dialog.hpp>

namespace {

auto text(const std::string& value) -> molv::string { return molv::string{value.c_str()}; }
auto text(const molv::string& value) -> std::string { return std::string(value.data(), value.size()); }

enum class Chooser { Object, Open, Save };

// The native dialogs offer no options: the chosen option stays empty.
auto choose(const halvex::Window& owner, Chooser mode, const molv::string& title, const molv::string& folder,
            const molv::vector<molv::string>& filters, const molv::vector<molv::string>& options,
            molv::string& option, const molv::string& name = {}) -> molv::string {
  option = "";
  if(settings.general.nativeFileDialogs) {
    halvex::BrowserWindow native;
    native.setTitle(title).setPath(folder).setName(name).setFilters(filters).setParent(owner);
    return mode == Chooser::Save ? native.save() : native.open();
  }
  halvex::BrowserDialog browser;
  browser.setTitle(title).setPath(folder).setName(name).setFilters(filters).setOptions(options).setAlignment(owner);
  molv::string path = mode == Chooser::Object ? browser.openObject()
                    : mode == Chooser::Open   ? browser.openFile()
                                              : browser.saveFile();
  option = browser.option();
  return path;
}

}

auto Presentation::createMainWindow() -> void {
  window.create(program);
  // The settings window before any driver starts: each driver's change is
  // reported to its page.
  buildSettingsWindow();
  settingsWindow.create(program, window);
  window.showSettingsPage = [](uint32_t page) { settingsWindow.show(int(page)); };
  tools.create();
  window.showToolsPage = [this](uint32_t tool) { tools.show(int(tool)); };
  // Placed once the menu bar is in the frame, which the frame's margin
  // only then counts.
  window.setVisible(true);
  window.placeWindow();
  focusViewport();
}

auto Presentation::gameMenus(const molv::string& title, bool loaded) -> void {
  halvex::MenuBarHold hold;
  window.setTitle(title);
  window.closeGameItem.setEnabled(loaded);
  window.resetItem.setEnabled(loaded);
  window.toolsMenu.setVisible(loaded);
  window.clearViewport(!loaded);
  window.updateStatusIcon(loaded);
  if(!loaded) return;
  window.updateStateMenus();
  // Every game starts at normal speed; the program applies the audio rate
  // with the output after the open.
  window.speedItems[2].setChecked();
}

auto Presentation::showRunMode(RunMode mode) -> void {
  halvex::MenuRadioItem* items[3] = {&window.runModeNormalItem, &window.runModePauseItem,
                                     &window.runModeFrameAdvanceItem};
  items[uint32_t(mode)]->setChecked();
}

auto Presentation::speedMultiplier() -> molv::string {
  for(auto& item : window.speedItems) {
    if(item->checked()) return item.property("multiplier");
  }
  return "1.0";
}

auto Presentation::movieMenus(uint32_t mode) -> void {
  bool idle = mode == Program::Movie::Idle;
  window.moviePlayItem.setEnabled(idle);
  window.movieRecordItem.setEnabled(idle);
  window.movieStopItem.setEnabled(!idle);
}

auto Presentation::showMessage(const molv::string& text) -> void {
  (void)text;
  program.updateStatus();
}

auto Presentation::showDriverSettings() -> void {
  if(window.showSettingsPage) window.showSettingsPage(9);
}

auto Presentation::openGame(const GameDialog& dialog) -> Choice {
  Choice choice;
  choice.path = choose(window, Chooser::Object, dialog.title, dialog.folder, dialog.filters, dialog.options, choice.option);
  return choice;
}

auto Presentation::openFile(const FileDialog& dialog) -> molv::string {
  molv::string option;
  return choose(window, Chooser::Open, dialog.title, dialog.folder, dialog.filters, {}, option, dialog.name);
}

auto Presentation::saveFile(const FileDialog& dialog) -> molv::string {
  molv::string option;
  return choose(window, Chooser::Save, dialog.title, dialog.folder, dialog.filters, {}, option, dialog.name);
}

auto Presentation::mainWindowActive() -> bool {
  return window->handle() && GetActiveWindow() == (HWND)window->handle();
}

// Borderless over the monitor without the menu line; leaving puts the
// window back where and as large as it was. Style, menu line and place
// change under one hold, and the window is moved and laid out once: the
// viewport, whose size the drivers draw the next picture for, never takes
// that of a frame still half changed.
auto Presentation::setPseudoFullScreen(bool fullScreen) -> void {
  halvex::PlacementHold hold{*window.data()};
  if(fullScreen) {
    window->setFullScreen(true);
    window.menuBar.setVisible(false);
  } else {
    window.menuBar.setVisible(true);
    window->setFullScreen(false);
  }
}

auto Presentation::focusViewport() -> void {
  if(auto handle = window.viewport->handle()) SetFocus((HWND)handle);
}

auto Presentation::hideMainWindow() -> void {
  window.setVisible(false);
  halvex::Application::processEvents();
}

auto Presentation::exit() -> void { halvex::Application::quit(); }

// The system's dialogs run loops of their own that the toolkit does not
// count; one shown by other code than ours still disables its owner.
auto Presentation::modal() -> bool {
  if(halvex::Application::modal() || shellkit::systemDialogOpen()) return true;
  auto main = (HWND)window->handle();
  return main && !IsWindowEnabled(main);
}

auto Presentation::dialogsClosed() -> uint64_t { return shellkit::systemDialogsClosed(); }
auto Presentation::quitting() -> bool { return halvex::Application::quitting(); }

auto Presentation::focused() -> bool {
  if(program.video->fullScreen()) return true;
  auto hwnd = (HWND)window->handle();
  return hwnd && GetForegroundWindow() == hwnd;
}

// Seconds since 1970 from the system's clock: the C library's time() asks
// for the time zone as well, which under Wine reads the zone file each call.
auto Presentation::seconds() -> uint64_t {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  uint64_t ticks = uint64_t(now.dwHighDateTime) << 32 | now.dwLowDateTime;  // 100 ns since 1601
  constexpr uint64_t From1601To1970 = 116444736000000000ull;
  return ticks >= From1601To1970 ? (ticks - From1601To1970) / 10000000 : 0;
}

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

auto Presentation::setStatusLeft(const molv::string& message) -> void { window.setStatusMessage(message); }

auto Presentation::messageHovered() -> bool {
  auto peer = static_cast<halvex::pWidget*>(window.statusMessage->peer());
  auto label = peer ? (HWND)peer->handle() : nullptr;
  POINT cursor{};
  return label && IsWindowVisible(label) && GetCursorPos(&cursor) && WindowFromPoint(cursor) == label;
}

auto Presentation::setStatusRight(const molv::string& state) -> void { window.statusInfo.setText(state); }

auto Presentation::videoDriverChanged() -> void {
  window.updateShaders();
  if(settingsWindowBuilt()) settingsWindow.drivers.videoDriverChanged();
}

auto Presentation::audioDriverChanged() -> void {
  if(settingsWindowBuilt()) settingsWindow.drivers.audioDriverChanged();
}

auto Presentation::checked(HotkeyHost::Check widget) -> bool {
  if(widget == HotkeyHost::Check::MuteAudio) return window.muteAudioItem->checked();
  if(widget == HotkeyHost::Check::CheatCodes) return tools.cheatEditor.enableCheatsBox->checked();
  if(widget == HotkeyHost::Check::Supersampling && settingsWindowBuilt()) {
    return settingsWindow.enhancements.supersampleBox->checked();
  }
  return false;
}

auto Presentation::setChecked(HotkeyHost::Check widget, bool checked) -> void {
  if(widget == HotkeyHost::Check::CheatCodes && this->checked(widget) != checked) tools.cheatEditor.toggleCheats();
  if(widget == HotkeyHost::Check::MuteAudio) {
    window.muteAudioItem.setChecked(checked);
    window.muteAudioItem->doToggle();
  }
  if(widget == HotkeyHost::Check::Supersampling && settingsWindowBuilt()) {
    auto& box = settingsWindow.enhancements.supersampleBox;
    box.setChecked(checked);
    box->doToggle();
  }
}

auto Presentation::hdMode7Index() -> int32_t {
  if(!settingsWindowBuilt()) return 0;
  auto item = settingsWindow.enhancements.hdMode7ScaleList->selected();
  return item ? item->offset() : 0;
}

auto Presentation::hdMode7Count() -> int32_t {
  return settingsWindowBuilt() ? int32_t(settingsWindow.enhancements.hdMode7ScaleList->itemCount()) : 0;
}

auto Presentation::selectHDMode7(int32_t index) -> void {
  if(!settingsWindowBuilt() || index < 0 || index >= hdMode7Count()) return;
  auto& list = settingsWindow.enhancements.hdMode7ScaleList;
  list->item(uint32_t(index)).setSelected();
  list->doChange();
}
