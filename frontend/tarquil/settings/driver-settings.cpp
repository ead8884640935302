/*
 * Defines the driver page's constructor and create, both with empty bodies.
 */
#include "driver-settings.hpp"

DriverSettings::DriverSettings() {}

auto DriverSettings::create() -> void {}

