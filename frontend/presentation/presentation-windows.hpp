#pragma once

// The main window as the program core sees it, answering the core's
// questions about windows, dialogs and clocks. The speed is the Tools
// menu's checked item; its run-mode items show the program's mode.

#include <windows.h>

#include <frontend/program/program-shell.hpp>
#include <frontend/program/program.hpp>
#include <halvex/core/halvex.hpp>

#include <frontend/tools/tools.hpp>

#include "main-window.hpp"

struct Presentation : ProgramShell {
  explicit Presentation(Program& program) : program(program) {}

  auto createMainWindow() -> void override;
  auto viewport() -> uintptr_t override { return window.viewport->handle(); }
  auto mainWindowActive() -> bool override;
  auto pseudoFullScreen() -> bool override { return window->fullScreen(); }
  auto setPseudoFullScreen(bool fullScreen) -> void override;
  auto focusViewport() -> void override;
  auto hideMainWindow() -> void override;
  auto exit() -> void override;
  auto onMain(const molv::function<void()>& callback) -> void override { halvex::Application::onMain(callback); }

  auto modal() -> bool override;
  auto dialogsClosed() -> uint64_t override;
  auto quitting() -> bool override;
  auto showRunMode(RunMode mode) -> void override;
  auto speedMultiplier() -> molv::string override;
  auto focused() -> bool override;
  auto sleep(uint32_t microseconds) -> void override { Sleep(microseconds / 1000); }
  auto seconds() -> uint64_t override;
  auto milliseconds() -> uint64_t override;

  auto translate(const molv::string& key) -> molv::string override;
  auto confirm(const molv::string& key) -> bool override;
  auto askYesNo(const molv::string& text, const molv::string& caption) -> bool override;
  auto showError(const molv::string& text, const molv::string& caption) -> void override;
  auto showWarning(const molv::string& text, const molv::string& caption) -> void override;
  // The program keeps the message; its status labels follow at once.
  auto showMessage(const molv::string& text) -> void override;
  auto setStatusLeft(const molv::string& text) -> void override;
  auto setStatusRight(const molv::string& text) -> void override;
  auto messageFits(const molv::string& text) -> bool override { return window.messageFits(text); }
  auto messageHovered() -> bool override;
  auto gameOpened(const molv::string& title) -> void override { gameMenus(title, true); }
  auto gameClosed(const molv::string& title) -> void override { gameMenus(title, false); }
  auto addRecentGame(const molv::string& entry) -> void override { window.addRecentGame(entry); }
  auto movieMenus(uint32_t mode) -> void override;
  auto showDriverSettings() -> void override;

  // The game, movie and file choosers: the system's dialogs when
  // "General/NativeFileDialogs" is on, else the toolkit's browser.
  auto openGame(const GameDialog& dialog) -> Choice override;
  auto openFile(const FileDialog& dialog) -> molv::string override;
  auto saveFile(const FileDialog& dialog) -> molv::string override;
  auto videoDriverChanged() -> void override;
  auto loadTools() -> void override { tools.loadTools(); }
  auto closeTools() -> void override { tools.closeTools(); }
  auto stateEvent(const molv::string& name) -> void override { tools.stateEvent(name); }
  // What the hotkeys flip: the Mute Audio item, the HD Mode 7 page's
  // Supersampling box and scale list, the cheat editor's Enable box.
  auto checked(HotkeyHost::Check widget) -> bool override;
  auto setChecked(HotkeyHost::Check widget, bool checked) -> void override;
  auto hdMode7Index() -> int32_t override;
  auto hdMode7Count() -> int32_t override;
  auto selectHDMode7(int32_t index) -> void override;
  auto audioDriverChanged() -> void override;
  // The settings window's input and hotkey pages, once that window is built.
  auto inputDriverChanged() -> void override;
  auto settingsFocused() -> bool override;
  auto settingsInputEvent(const molv::shared_pointer<molv::HID::Device>& device, uint32_t group, uint32_t input,
                          int16_t oldValue, int16_t newValue) -> void override;
  auto cancelSettingsAssignment() -> void override;
  auto updateStateMenus() -> void override { window.updateStateMenus(); }
  auto showOverscan() -> bool override { return window.showOverscanItem->checked(); }

  Program& program;
  MainWindow window;
  Tools tools{program};

private:
  auto gameMenus(const molv::string& title, bool loaded) -> void;
  auto owner() const -> void* { return (void*)window->handle(); }
};
