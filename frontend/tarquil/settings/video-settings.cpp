/*
 * Defines the video page's constructor and create, both with empty bodies.
 */
#include "video-settings.hpp"

VideoSettings::VideoSettings() {}

auto VideoSettings::create() -> void {}

