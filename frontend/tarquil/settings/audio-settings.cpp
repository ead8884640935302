/*
 * Defines the audio page's constructor and create, both with empty bodies.
 */
#include "audio-settings.hpp"

AudioSettings::AudioSettings() {}

auto AudioSettings::create() -> void {}

