#pragma once

// The settings window: the page list on the left, the chosen page (or the
// home panel) on the right, a status bar for the pages' prompts. The window
// owns its ten pages; show() switches between them.

#include <halvex/core/halvex.hpp>

#include "audio-settings.hpp"
#include "builtin-hotkeys-settings.hpp"
#include "compatibility-settings.hpp"
#include "driver-settings.hpp"
#include "emulator-settings.hpp"
#include "enhancement-settings.hpp"
#include "hotkey-settings.hpp"
#include "input-settings.hpp"
#include "path-settings.hpp"
#include "settings-pages.hpp"
#include "settings-home-panel.hpp"
#include "settings-window-host.hpp"
#include "video-settings.hpp"

struct Program;

struct SettingsWindow {
  static constexpr int PageCount = settingsPageCount;
  // The rows of settingsPages by name.
  enum Page : int { Home = -1, Video, Audio, Input, Hotkeys, BuiltinHotkeys, Paths, Emulator, Enhancements,
                    Compatibility, Drivers };
  static_assert(Drivers + 1 == PageCount, "a page without a name, or a name without a row");

  SettingsWindow();
  // Texts, list items, pages, size and place; then every page's create, in
  // list order. The pages reach the program and the main window through the
  // two members below.
  auto create(Program& program, SettingsWindowHost& mainWindow) -> void;
  // Shows the window at page 0-9 or at the home panel (-1); any other index
  // shows no page and keeps the title; the page shows its settings as they
  // are now. Ends a pending host-input assignment.
  auto show(int index) -> void;
  // "<page> ← Settings"; "Settings" alone for an empty key.
  auto setPageTitle(const molv::string& key) -> void;
  // The page at list index 0-9; null otherwise.
  auto page(int index) -> halvex::VerticalLayout*;
  // Each control of the page at list index 0-9 shows its setting as it is
  // now (a list closed without a choice, a setting changed elsewhere).
  auto refresh(int index) -> void;

  halvex::Window window;
  halvex::VerticalLayout layout{&window};
  halvex::HorizontalLayout panelRow;
  halvex::ListView pageList;
  halvex::VerticalLayout pageContainer;
  halvex::StatusBar statusBar{&window};

  SettingsHomePanel home;
  VideoSettings video;
  AudioSettings audio;
  InputSettings input;
  HotkeySettings hotkeys;
  BuiltinHotkeysSettings builtinHotkeys;
  PathSettings paths;
  EmulatorSettings emulator;
  EnhancementSettings enhancements;
  CompatibilitySettings compatibility;
  DriverSettings drivers;

  Program* program = nullptr;
  SettingsWindowHost* mainWindow = nullptr;
};

// The one settings window. Its storage exists from start-up; it is built
// once the toolkit's backend is set (the scaled sizes need the screen) and
// destroyed at exit, if it was built.
extern SettingsWindow& settingsWindow;
auto buildSettingsWindow() -> void;
auto settingsWindowBuilt() -> bool;
auto destroySettingsWindow() -> void;
