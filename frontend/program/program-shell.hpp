#pragma once

// What the program core needs of the windows, the dialogs, the tools and the
// drivers around it. The program object of the finished front end answers
// through the real windows; until then, and in tests, every call has a
// quiet default.

#include <cstdint>

#include <frontend/input/hotkeys.hpp>
#include <frontend/program/runner.hpp>
#include <molv/function.hpp>
#include <molv/hid.hpp>
#include <molv/shared-pointer.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

struct ProgramShell : RunnerShell {

  // A file dialog for a game: title, start folder, "name|pattern:pattern"
  // filters and the options to offer. Returns the chosen path (empty when
  // cancelled) and the chosen option.
  struct GameDialog {
    molv::string title;
    molv::string folder;
    molv::vector<molv::string> filters;
    molv::vector<molv::string> options;
  };
  struct Choice {
    molv::string path;
    molv::string option;
  };
  virtual auto openGame(const GameDialog& dialog) -> Choice { (void)dialog; return {}; }

  // The text of a translation key; empty when the key is missing.
  auto translate(const molv::string& key) -> molv::string override { (void)key; return {}; }
  // Yes/No with No preselected; the caption is key.title.
  virtual auto confirm(const molv::string& key) -> bool { (void)key; return false; }
  // A Yes/No question with its own caption, No preselected.
  virtual auto askYesNo(const molv::string& text, const molv::string& caption) -> bool {
    (void)text, (void)caption;
    return false;
  }
  virtual auto showError(const molv::string& text, const molv::string& caption) -> void { (void)text, (void)caption; }
  // The status bar's message line.
  auto showMessage(const molv::string& text) -> void override { (void)text; }

  // The main window after a game opened (with its window title) or closed.
  virtual auto gameOpened(const molv::string& title) -> void { (void)title; }
  virtual auto gameClosed(const molv::string& title) -> void { (void)title; }
  virtual auto addRecentGame(const molv::string& entry) -> void { (void)entry; }

  // The tools: reload for the opened game; save and hide before a close.
  virtual auto loadTools() -> void {}
  virtual auto closeTools() -> void {}

  // The running game's picture and sound.
  virtual auto blankVideo() -> void {}
  // Palette, blur, volume, balance and output rate for the opened game.
  virtual auto updateOutput() -> void {}
  // Ends a fast forward or rewind held while the game closes.
  virtual auto releaseHeldHotkeys() -> void {}

  // The save-state menus and the state manager after a change.
  virtual auto updateStateMenus() -> void {}
  virtual auto stateEvent(const molv::string& name) -> void { (void)name; }

  // Movie files: a save or open dialog with a title, a start folder and
  // "name|pattern" filters; empty when cancelled. The movie menu items
  // follow the mode (0 idle: Play and Record on, Stop off).
  struct FileDialog {
    molv::string title;
    molv::string folder;
    molv::vector<molv::string> filters;
  };
  virtual auto saveFile(const FileDialog& dialog) -> molv::string { (void)dialog; return {}; }
  virtual auto openFile(const FileDialog& dialog) -> molv::string { (void)dialog; return {}; }
  virtual auto movieMenus(uint32_t mode) -> void { (void)mode; }

  // The video driver: its output area; a frame buffer of width x height
  // pixels (pitch in bytes), false when there is none; the picture's
  // release and its presentation at the output size. The format is "RGB30"
  // when the driver takes 10-bit components.
  virtual auto videoSize(uint32_t& width, uint32_t& height) -> void { width = 0, height = 0; }
  virtual auto videoAcquire(uint32_t*& data, uint32_t& pitch, uint32_t width, uint32_t height) -> bool {
    (void)data, (void)pitch, (void)width, (void)height;
    return false;
  }
  virtual auto videoRelease() -> void {}
  virtual auto videoOutput(uint32_t width, uint32_t height) -> void { (void)width, (void)height; }
  virtual auto videoFormat() -> molv::string { return "ARGB24"; }
  // The picture's size in the viewport for the output modes "Pixel-Perfect",
  // "Center" and "Scale" and for unknown modes (the scaling maths); the
  // default shows the picture at its own size.
  virtual auto outputSize(const molv::string& mode, uint32_t viewportWidth, uint32_t viewportHeight,
                          uint32_t frameWidth, uint32_t frameHeight, uint32_t& width, uint32_t& height) -> void {
    (void)mode, (void)viewportWidth, (void)viewportHeight;
    width = frameWidth, height = frameHeight;
  }
  // The Filter menu's checked item (it mirrors Video/Filter).
  virtual auto checkedFilter() -> molv::string;
  // Once per picture: the input manager's turbo phase.
  virtual auto inputFrame() -> void {}
  // A controller input's mapped value (after the input manager's poll).
  virtual auto inputValue(uint32_t port, uint32_t device, uint32_t input) -> int16_t {
    (void)port, (void)device, (void)input;
    return 0;
  }
  // The "Show Overscan Area" item (it mirrors Video/Overscan).
  virtual auto showOverscan() -> bool;

  // The sound driver: one frame of two samples.
  virtual auto audioOutput(const double* samples) -> void { (void)samples; }

  // The status texts are the program's own.
  auto updateStatus() -> void override;
  // A monotonic clock in milliseconds.
  virtual auto milliseconds() -> uint64_t { return 0; }
  // The status bar's left (message) and right (state) labels.
  virtual auto setStatusLeft(const molv::string& text) -> void { (void)text; }
  virtual auto setStatusRight(const molv::string& text) -> void { (void)text; }
  virtual auto showWarning(const molv::string& text, const molv::string& caption) -> void { (void)text, (void)caption; }

  // The main window: built and shown with the viewport focused; the native
  // handle of its viewport (the drivers' window); whether it is the
  // thread's active window; its borderless full screen, with the menu bar
  // hidden while it is on; hidden at once.
  virtual auto createMainWindow() -> void {}
  virtual auto viewport() -> uintptr_t { return 0; }
  virtual auto mainWindowActive() -> bool { return false; }
  virtual auto pseudoFullScreen() -> bool { return false; }
  virtual auto setPseudoFullScreen(bool fullScreen) -> void { (void)fullScreen; }
  virtual auto focusViewport() -> void {}
  virtual auto hideMainWindow() -> void {}
  // The run-mode items: check one and run its action.
  enum class RunMode : uint32_t { Normal, Pause, FrameAdvance };
  virtual auto setRunMode(RunMode mode) -> void { (void)mode; }
  // The check widgets the hotkeys flip (the cheat editor's "Enable Cheats",
  // "Mute Audio", the HD Mode 7 "Supersampling"): setting one runs its
  // toggle action as a click would.
  virtual auto checked(HotkeyHost::Check widget) -> bool { (void)widget; return false; }
  virtual auto setChecked(HotkeyHost::Check widget, bool checked) -> void { (void)widget, (void)checked; }
  // The HD Mode 7 scale list: its selection, its size, and a selection
  // that runs its change action.
  virtual auto hdMode7Index() -> int32_t { return 0; }
  virtual auto hdMode7Count() -> int32_t { return 0; }
  virtual auto selectHDMode7(int32_t index) -> void { (void)index; }
  // The "multiplier" text of the Tools menu's checked speed item.
  virtual auto speedMultiplier() -> molv::string { return "1.0"; }
  // After a driver change: the shader menu and the settings pages that show
  // the drivers and the input devices.
  virtual auto videoDriverChanged() -> void {}
  virtual auto audioDriverChanged() -> void {}
  virtual auto inputDriverChanged() -> void {}
  // The settings window's mapping pages: whether the window has the
  // keyboard focus; a host input event for a pending assignment; the end of
  // any pending assignment, before the mappings it points to go.
  virtual auto settingsFocused() -> bool { return false; }
  virtual auto settingsInputEvent(const molv::shared_pointer<molv::HID::Device>& device, uint32_t group,
                                  uint32_t input, int16_t oldValue, int16_t newValue) -> void {
    (void)device, (void)group, (void)input, (void)oldValue, (void)newValue;
  }
  virtual auto cancelSettingsAssignment() -> void {}
  // The run loop's callback, called on every pass.
  virtual auto onMain(const molv::function<void()>& callback) -> void { (void)callback; }
  // The settings window on its Drivers panel.
  virtual auto showDriverSettings() -> void {}
  // Ends the run loop; the program's main then finishes.
  virtual auto exit() -> void {}
};
