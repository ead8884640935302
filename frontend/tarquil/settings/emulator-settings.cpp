/*
 * Defines the emulator page's constructor and create, both with empty bodies.
 */
#include "emulator-settings.hpp"

EmulatorSettings::EmulatorSettings() {}

auto EmulatorSettings::create() -> void {}

