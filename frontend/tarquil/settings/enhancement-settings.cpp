/*
 * Defines the enhancement page's constructor and create, both with empty bodies.
 */
#include "enhancement-settings.hpp"

EnhancementSettings::EnhancementSettings() {}

auto EnhancementSettings::create() -> void {}

