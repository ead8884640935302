/*
 * Defines the input page's construction, creation and mapping calls with empty bodies.
 */
#include "input-settings.hpp"

InputSettings::InputSettings() {}

auto InputSettings::create() -> void {}

auto InputSettings::refreshMappings() -> void {}

auto InputSettings::cancelMapping() -> void {}
