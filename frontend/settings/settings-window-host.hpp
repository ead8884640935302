#pragma once

#include <cstdint>

#include <molv/image/image.hpp>

#include "builtin-hotkeys-settings.hpp"
#include "settings-pages.hpp"

// What the pages ask of the main window, which answers them: the settings
// window knows no more of it than this.
struct SettingsWindowHost {
  virtual ~SettingsWindowHost() = default;
  // The menu items whose shortcut texts the built-in hotkeys page keeps in step.
  virtual auto builtinHotkeyMenus() -> BuiltinHotkeyMenus = 0;
  // The viewport repainted; idle: with the idle picture.
  virtual auto clearViewport(bool idle) -> void = 0;
  virtual auto updateSpeedMenu(bool videoSync, bool audioSync) -> void = 0;
  // The main window's menu picture n (1-28), which the page list shows too.
  virtual auto settingsPagePicture(uint32_t n) -> molv::image = 0;
  // The home panel's picture, the idle viewport's.
  virtual auto homePicture() -> molv::image = 0;
};
