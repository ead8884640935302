/*
 * Builds the hotkeys page on the main window's own menu items.
 */
#include "builtin-hotkeys-settings.hpp"

#include "settings-window.hpp"

auto BuiltinHotkeysSettings::create() -> void { create(settingsWindow.mainWindow->builtinHotkeyMenus()); }
