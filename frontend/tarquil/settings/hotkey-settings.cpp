/*
 * Defines the hotkey page's construction, creation and mapping calls with empty bodies.
 */
#include "hotkey-settings.hpp"

HotkeySettings::HotkeySettings() {}

auto HotkeySettings::create() -> void {}

auto HotkeySettings::refreshMappings() -> void {}

auto HotkeySettings::cancelMapping() -> void {}
