/*
 * Stands in for the user interface so that the program core can run with no real window, dialog or
 * clock behind it. Control goes one way, from the core into the shell: requests to show or change
 * something are dropped, and questions get a neutral answer at once. Nothing is remembered between
 * calls, so checked() still says false after setChecked(..., true); a derived shell that needs
 * memory or a record of messages has to add it.
 */
#pragma once

// A shell whose windows answer nothing: no dialog is chosen, no question
// is agreed to, the window is focused and the clocks stand still. Tests
// override what they look at; the fuzz targets use it as it is.

#include <frontend/program/program-shell.hpp>
#include <frontend/settings/settings.hpp>

namespace tarquil::test {

// Adds no fields; the one answer that can vary is showOverscan(), which reads the global settings.
// onMain() drops its function without running it, so work handed over that way never happens here.
// sleep() returns at once and milliseconds() stays 0, so a loop waiting for time to pass would not
// end, and a message with a life of 2000 ms never reaches it. translate() gives an empty string,
// even for a known key, so a test that compares message texts must override it. hdMode7Index() is
// 0 while hdMode7Count() is 0 too: that index names no entry.
struct QuietShell : ProgramShell {
  auto openGame(const GameDialog&) -> Choice override { return {}; }
  auto translate(const molv::string&) -> molv::string override { return {}; }
  auto confirm(const molv::string&) -> bool override { return false; }
  auto askYesNo(const molv::string&, const molv::string&) -> bool override { return false; }
  auto showError(const molv::string&, const molv::string&) -> void override {}
  auto showWarning(const molv::string&, const molv::string&) -> void override {}
  auto showMessage(const molv::string&) -> void override {}
  auto setStatusLeft(const molv::string&) -> void override {}
  auto setStatusRight(const molv::string&) -> void override {}
  auto messageFits(const molv::string&) -> bool override { return true; }
  auto messageHovered() -> bool override { return false; }
  auto gameOpened(const molv::string&) -> void override {}
  auto gameClosed(const molv::string&) -> void override {}
  auto addRecentGame(const molv::string&) -> void override {}
  auto loadTools() -> void override {}
  auto closeTools() -> void override {}
  auto updateStateMenus() -> void override {}
  auto stateEvent(const molv::string&) -> void override {}
  auto saveFile(const FileDialog&) -> molv::string override { return {}; }
  auto openFile(const FileDialog&) -> molv::string override { return {}; }
  auto movieMenus(uint32_t) -> void override {}
  auto showOverscan() -> bool override { return settings.video.overscan; }
  auto createMainWindow() -> void override {}
  auto viewport() -> uintptr_t override { return 0; }
  auto mainWindowActive() -> bool override { return false; }
  auto pseudoFullScreen() -> bool override { return false; }
  auto setPseudoFullScreen(bool) -> void override {}
  auto focusViewport() -> void override {}
  auto hideMainWindow() -> void override {}
  auto focused() -> bool override { return true; }
  auto modal() -> bool override { return false; }
  auto quitting() -> bool override { return false; }
  auto showRunMode(RunMode) -> void override {}
  auto checked(HotkeyHost::Check) -> bool override { return false; }
  auto setChecked(HotkeyHost::Check, bool) -> void override {}
  auto hdMode7Index() -> int32_t override { return 0; }
  auto hdMode7Count() -> int32_t override { return 0; }
  auto selectHDMode7(int32_t) -> void override {}
  auto speedMultiplier() -> molv::string override { return "1.0"; }
  auto videoDriverChanged() -> void override {}
  auto audioDriverChanged() -> void override {}
  auto inputDriverChanged() -> void override {}
  auto settingsFocused() -> bool override { return false; }
  auto settingsInputEvent(const molv::shared_pointer<molv::HID::Device>&, uint32_t, uint32_t, int16_t, int16_t)
    -> void override {}
  auto cancelSettingsAssignment() -> void override {}
  auto showDriverSettings() -> void override {}
  auto milliseconds() -> uint64_t override { return 0; }
  auto seconds() -> uint64_t override { return 0; }
  auto sleep(uint32_t) -> void override {}
  auto onMain(const molv::function<void()>&) -> void override {}
  auto exit() -> void override {}
};

}
