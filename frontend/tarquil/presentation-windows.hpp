/*
 * Binds the DriverShell interface to the halvex main window and the Windows API. Short answers are
 * given inline from the window's widgets or from the run mode, and longer ones are defined in the
 * source file. The menu items themselves hold choices such as the filter and the overscan option,
 * so these are read from the widgets at each call.
 */
#pragma once

// The main window as the program core sees it, answering the core's
// questions about windows, dialogs and clocks. The run mode lives here
// until the Tools menu comes.

#include <windows.h>

#include <frontend/program/driver-shell.hpp>
#include <halvex/core/halvex.hpp>

#include "main-window.hpp"

// Owns the main window and the run mode. The window object exists from construction, but
// createMainWindow has to run before it is set up and visible.
struct Presentation : DriverShell {
  explicit Presentation(Program& program) : DriverShell(program) {}

  auto createMainWindow() -> void override;
  auto viewport() -> uintptr_t override { return window.viewport->handle(); }
  auto mainWindowActive() -> bool override;
  // Asks the window itself, so no second flag has to be kept in step with setPseudoFullScreen.
  auto pseudoFullScreen() -> bool override { return window->fullScreen(); }
  auto setPseudoFullScreen(bool fullScreen) -> void override;
  auto focusViewport() -> void override;
  auto hideMainWindow() -> void override;
  auto exit() -> void override;
  auto onMain(const molv::function<void()>& callback) -> void override { halvex::Application::onMain(callback); }

  auto modal() -> bool override;
  auto quitting() -> bool override;
  // Pause and frame advance are values of one mode, so at most one of these two reads true, and in
  // Normal neither does.
  auto paused() -> bool override { return _runMode == RunMode::Pause; }
  auto frameAdvance() -> bool override { return _runMode == RunMode::FrameAdvance; }
  auto setRunMode(RunMode mode) -> void override { _runMode = mode; }
  auto focused() -> bool override;
  // Sleep takes whole milliseconds, so the remainder is dropped: 1500 microseconds sleep for 1,
  // and anything under 1000 becomes Sleep(0), which only gives up the rest of the time slice.
  auto sleep(uint32_t microseconds) -> void override { Sleep(microseconds / 1000); }
  auto seconds() -> uint64_t override;
  auto milliseconds() -> uint64_t override;

  auto translate(const molv::string& key) -> molv::string override;
  auto confirm(const molv::string& key) -> bool override;
  auto askYesNo(const molv::string& text, const molv::string& caption) -> bool override;
  auto showError(const molv::string& text, const molv::string& caption) -> void override;
  auto showWarning(const molv::string& text, const molv::string& caption) -> void override;
  auto setStatusLeft(const molv::string& text) -> void override;
  auto setStatusRight(const molv::string& text) -> void override;
  auto gameOpened(const molv::string& title) -> void override { gameMenus(title, true); }
  auto gameClosed(const molv::string& title) -> void override { gameMenus(title, false); }
  auto checkedFilter() -> molv::string override;
  auto videoDriverChanged() -> void override { window.updateShaders(); }
  // The settings window's input and hotkey pages, once that window is built.
  auto inputDriverChanged() -> void override;
  auto settingsFocused() -> bool override;
  auto settingsInputEvent(const molv::shared_pointer<molv::HID::Device>& device, uint32_t group, uint32_t input,
                          int16_t oldValue, int16_t newValue) -> void override;
  auto cancelSettingsAssignment() -> void override;
  auto updateStateMenus() -> void override { window.updateStateMenus(); }
  auto showOverscan() -> bool override { return window.showOverscanItem->checked(); }

  MainWindow window;

private:
  // Sets title, menus, viewport and status icon together for a game that was opened (loaded true)
  // or closed.
  auto gameMenus(const molv::string& title, bool loaded) -> void;
  // Read anew for each dialog, so it follows the window's current handle.
  auto owner() const -> void* { return (void*)window->handle(); }
  RunMode _runMode = RunMode::Normal;
};
