/*
 * Defines the built-in hotkeys page's constructor and create, both with empty bodies.
 */
#include "builtin-hotkeys-settings.hpp"

BuiltinHotkeysSettings::BuiltinHotkeysSettings() {}

auto BuiltinHotkeysSettings::create() -> void {}

