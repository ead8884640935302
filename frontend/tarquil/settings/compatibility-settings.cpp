/*
 * Defines the compatibility page's constructor and create, both with empty bodies.
 */
#include "compatibility-settings.hpp"

CompatibilitySettings::CompatibilitySettings() {}

auto CompatibilitySettings::create() -> void {}

