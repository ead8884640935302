#pragma once

// The drivers page: the video, audio and input driver by name, each with a
// Change/Reload button, the options of the running video and audio driver,
// and two presets for the synchronisation boxes. What it shows comes from
// the running drivers; a driver changes only through its button, and only
// after the user agrees while a game is loaded.

#include "settings-page.hpp"

struct Program;

struct DriverSettings : SettingsPage {
  DriverSettings();
  auto create() -> void;
  // Each control shows its setting as it is now, no handler running; the
  // window calls it whenever it shows the page.
  auto refresh() -> void;

  // A section rebuilt from its running driver.
  auto videoDriverChanged() -> void;
  auto audioDriverChanged() -> void;
  auto inputDriverChanged() -> void;

  auto videoDriverSelected() -> void;
  auto audioDriverSelected() -> void;
  auto inputDriverSelected() -> void;
  auto changeVideoDriver() -> void;
  auto changeAudioDriver() -> void;
  auto changeInputDriver() -> void;

  auto fillVideoMonitors() -> void;
  auto fillVideoFormats() -> void;
  auto fillAudioDevices() -> void;
  auto fillAudioFrequencies() -> void;
  auto fillAudioLatencies() -> void;
  auto videoMonitorSelected() -> void;
  auto videoFormatSelected() -> void;
  auto audioDeviceSelected() -> void;
  auto audioFrequencySelected() -> void;
  auto audioLatencySelected() -> void;

  auto applyAdaptiveSync() -> void;
  auto applyDynamicRateControl() -> void;

  halvex::Label videoDriverHeading;
  halvex::VerticalLayout videoDriverBlock;
  halvex::HorizontalLayout videoDriverRow;
  halvex::Label videoDriverCaption;
  halvex::ComboButton videoDriverList;
  halvex::Button videoDriverChange;
  halvex::Label videoDriverActive;
  halvex::HorizontalLayout videoPropertyRow;
  halvex::Label videoMonitorCaption;
  halvex::ComboButton videoMonitorList;
  halvex::Label videoFormatCaption;
  halvex::ComboButton videoFormatList;
  halvex::HorizontalLayout videoToggleRow;
  halvex::CheckLabel videoExclusiveBox;
  halvex::CheckLabel videoSyncBox;
  halvex::CheckLabel videoGpuSyncBox;
  halvex::Canvas videoLine;
  halvex::Label audioDriverHeading;
  halvex::VerticalLayout audioDriverBlock;
  halvex::HorizontalLayout audioDriverRow;
  halvex::Label audioDriverCaption;
  halvex::ComboButton audioDriverList;
  halvex::Button audioDriverChange;
  halvex::Label audioDriverActive;
  halvex::HorizontalLayout audioDeviceRow;
  halvex::Label audioDeviceCaption;
  halvex::ComboButton audioDeviceList;
  halvex::HorizontalLayout audioPropertyRow;
  halvex::Label audioFrequencyCaption;
  halvex::ComboButton audioFrequencyList;
  halvex::Label audioLatencyCaption;
  halvex::ComboButton audioLatencyList;
  halvex::HorizontalLayout audioToggleRow;
  halvex::CheckLabel audioExclusiveBox;
  halvex::CheckLabel audioSyncBox;
  halvex::CheckLabel audioDynamicRateBox;
  halvex::Canvas audioLine;
  halvex::Label inputDriverHeading;
  halvex::VerticalLayout inputDriverBlock;
  halvex::HorizontalLayout inputDriverRow;
  halvex::Label inputDriverCaption;
  halvex::ComboButton inputDriverList;
  halvex::Button inputDriverChange;
  halvex::Label inputDriverActive;
  halvex::Canvas inputLine;
  halvex::Widget driverFiller;
  halvex::Label presetHeading;
  halvex::Label presetRequirements;
  halvex::HorizontalLayout presetRow;
  halvex::Button adaptiveSyncButton;
  halvex::Button dynamicRateButton;

private:
  // The steps every driver change shares: the question, saving the game's
  // memory and undo state, starting the driver, saving the settings. False
  // when the user declined.
  auto changeDriver(const halvex::ComboButton& list, molv::string& setting, void (Program::*update)()) -> bool;
  auto syncBoxChanged() -> void;
  // Ticks or clears an enabled box through its own handler.
  static auto setBox(halvex::CheckLabel& box, bool checked) -> void;
  auto owner() -> void*;
};
