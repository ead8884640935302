#pragma once

// What the program core asks of the windows around it: dialogs, messages,
// the status bar, the menus' state, the main window and the tools. The
// main window answers every call; the drivers are the program's own.

#include <cstdint>

#include <frontend/input/hotkeys.hpp>
#include <frontend/input/window-state.hpp>
#include <molv/function.hpp>
#include <molv/hid.hpp>
#include <molv/shared-pointer.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

// Its focus is the window's own; the program takes it when starting and
// when full screen begins or ends, and the window tells it every other change.
struct ProgramShell : WindowState {
  virtual ~ProgramShell() = default;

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
  virtual auto openGame(const GameDialog& dialog) -> Choice = 0;

  // The text of a translation key; empty when the key is missing.
  virtual auto translate(const molv::string& key) -> molv::string = 0;
  // Yes/No with No preselected; the caption is key.title.
  virtual auto confirm(const molv::string& key) -> bool = 0;
  // A Yes/No question with its own caption, No preselected.
  virtual auto askYesNo(const molv::string& text, const molv::string& caption) -> bool = 0;
  virtual auto showError(const molv::string& text, const molv::string& caption) -> void = 0;
  virtual auto showWarning(const molv::string& text, const molv::string& caption) -> void = 0;
  // A new status-bar message; the program keeps it for the left label.
  virtual auto showMessage(const molv::string& text) -> void = 0;
  // The status bar's left (message) and right (state) labels. A left text
  // that the label cannot show whole is its tool tip as well.
  virtual auto setStatusLeft(const molv::string& text) -> void = 0;
  // The message label shows the text whole at its present width (a hidden
  // status bar counts as showing it); the pointer rests on that label.
  virtual auto messageFits(const molv::string& text) -> bool = 0;
  virtual auto messageHovered() -> bool = 0;
  virtual auto setStatusRight(const molv::string& text) -> void = 0;

  // The main window after a game opened (with its window title) or closed.
  virtual auto gameOpened(const molv::string& title) -> void = 0;
  virtual auto gameClosed(const molv::string& title) -> void = 0;
  virtual auto addRecentGame(const molv::string& entry) -> void = 0;

  // The tools: reload for the opened game; save and hide before a close.
  virtual auto loadTools() -> void = 0;
  virtual auto closeTools() -> void = 0;

  // The save-state menus and the state manager after a change.
  virtual auto updateStateMenus() -> void = 0;
  virtual auto stateEvent(const molv::string& name) -> void = 0;

  // Movie files: a save or open dialog with a title, a start folder,
  // "name|pattern" filters and the file name it offers (empty: none);
  // empty when cancelled. The movie menu items follow the program's
  // Movie::Mode (idle: Play and Record on, Stop off).
  struct FileDialog {
    molv::string title;
    molv::string folder;
    molv::vector<molv::string> filters;
    molv::string name;
  };
  virtual auto saveFile(const FileDialog& dialog) -> molv::string = 0;
  virtual auto openFile(const FileDialog& dialog) -> molv::string = 0;
  virtual auto movieMenus(uint32_t mode) -> void = 0;

  // The "Show Overscan Area" item (it mirrors Video/Overscan).
  virtual auto showOverscan() -> bool = 0;

  // The main window: built and shown with the viewport focused; the native
  // handle of its viewport (the drivers' window); whether it is the
  // thread's active window; its borderless full screen, with the menu bar
  // hidden while it is on; hidden at once.
  virtual auto createMainWindow() -> void = 0;
  virtual auto viewport() -> uintptr_t = 0;
  virtual auto mainWindowActive() -> bool = 0;
  virtual auto pseudoFullScreen() -> bool = 0;
  virtual auto setPseudoFullScreen(bool fullScreen) -> void = 0;
  virtual auto focusViewport() -> void = 0;
  virtual auto hideMainWindow() -> void = 0;
  // How many system dialogs have closed so far.
  virtual auto dialogsClosed() -> uint64_t { return 0; }
  // The toolkit is quitting.
  virtual auto quitting() -> bool = 0;

  // The run-mode items check the program's mode; picking one sets it
  // through the program.
  virtual auto showRunMode(RunMode mode) -> void = 0;
  // The check widgets the hotkeys flip (the cheat editor's "Enable Cheats",
  // "Mute Audio", the HD Mode 7 "Supersampling"): setting one runs its
  // toggle action as a click would.
  virtual auto checked(HotkeyHost::Check widget) -> bool = 0;
  virtual auto setChecked(HotkeyHost::Check widget, bool checked) -> void = 0;
  // The HD Mode 7 scale list: its selection, its size, and a selection
  // that runs its change action.
  virtual auto hdMode7Index() -> int32_t = 0;
  virtual auto hdMode7Count() -> int32_t = 0;
  virtual auto selectHDMode7(int32_t index) -> void = 0;
  // The "multiplier" text of the Tools menu's checked speed item.
  virtual auto speedMultiplier() -> molv::string = 0;
  // After a driver change: the shader menu and the settings pages that show
  // the drivers and the input devices.
  virtual auto videoDriverChanged() -> void = 0;
  virtual auto audioDriverChanged() -> void = 0;
  virtual auto inputDriverChanged() -> void = 0;
  // The settings window's mapping pages: whether the window has the
  // keyboard focus; a host input event for a pending assignment; the end of
  // any pending assignment, before the mappings it points to go.
  virtual auto settingsFocused() -> bool = 0;
  virtual auto settingsInputEvent(const molv::shared_pointer<molv::HID::Device>& device, uint32_t group,
                                  uint32_t input, int16_t oldValue, int16_t newValue) -> void = 0;
  virtual auto cancelSettingsAssignment() -> void = 0;
  // The settings window on its Drivers panel.
  virtual auto showDriverSettings() -> void = 0;

  // The clocks: monotonic milliseconds, wall-clock seconds since 1970; a
  // pause of the main loop.
  virtual auto milliseconds() -> uint64_t = 0;
  virtual auto seconds() -> uint64_t = 0;
  virtual auto sleep(uint32_t microseconds) -> void = 0;
  // The run loop's callback, called on every pass.
  virtual auto onMain(const molv::function<void()>& callback) -> void = 0;
  // Ends the run loop; the program's main then finishes.
  virtual auto exit() -> void = 0;
};
