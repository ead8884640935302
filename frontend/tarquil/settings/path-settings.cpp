/*
 * Defines the path page's constructor and create, both with empty bodies.
 */
#include "path-settings.hpp"

PathSettings::PathSettings() {}

auto PathSettings::create() -> void {}

