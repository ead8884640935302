/*
 * Creates the video, audio and input drivers and applies the settings to them. Values that depend
 * on the driver pass through offered, which writes the driver's current value back into a setting
 * it doesn't list. A driver that isn't ready is reported, its setting becomes "None" and the
 * update runs again. Audio frequency changes also reach the mixer through mixingRate.
 */
#include <frontend/program/program.hpp>

#include <cmath>
#include <cstdlib>

#include <frontend/input/input-manager.hpp>
#include <frontend/settings/settings.hpp>

using molv::string;

// Keeps the setting if the list contains it and otherwise takes the current value: 96000 against a
// list of 44100 and 48000 becomes whatever the driver has now. An empty list also gives the
// current value.
template<typename T> auto Program::offered(T& setting, const molv::vector<T>& list, const T& current) -> void {
  for(auto& value : list) {
    if(value == setting) return;
  }
  setting = current;
}

auto Program::driverError(const char* key, const string& name) -> void {
  string text = translate(key);
  text.replace("|", name);
  ui().showError(text, "");
}

auto Program::updateVideoDriver() -> void {
  // True when a driver was already in use. At first start it is "None", so the saved format is
  // kept.
  bool changed = video->driver() != "None";
  // Must be read before create replaces the driver.
  bool wasFullScreen = video->fullScreen();
  video->create(settings.video.driver);
  // A new driver starts in a window.
  if(wasFullScreen) setFocused(ui().focused());
  video->setContext(ui().viewport());
  // A format chosen for the previous driver means nothing to this one.
  if(changed) settings.video.format = video->format();
  video->setExclusive(settings.video.exclusive);
  video->setBlocking(settings.video.blocking);
  video->setFlush(settings.video.flush);
  updateVideoMonitor();
  updateVideoFormat();
  updateVideoShader();
  if(video->ready()) {
    video->clear();
    updateVideoShader();
    ui().videoDriverChanged();
    return;
  }
  driverError("Settings.Drivers.Video.failedToInitialize", settings.video.driver);
  // The setting itself is changed, so the second pass creates "None". The recursion ends when a
  // driver reports ready.
  settings.video.driver = "None";
  updateVideoDriver();
}

auto Program::updateAudioDriver() -> void {
  bool changed = audio->driver() != "None";
  audio->create(settings.audio.driver);
  audio->setContext(ui().viewport());
  audio->setChannels(2);
  // Replacing a running driver takes over the new one's device, frequency and latency. At first
  // start the saved values stay and are only checked against the driver's lists below.
  if(changed) {
    settings.audio.device = audio->device();
    settings.audio.frequency = audio->frequency();
    settings.audio.latency = audio->latency();
  }
  audio->setExclusive(settings.audio.exclusive);
  updateAudioFrequency();
  updateAudioLatency();
  updateAudioDevice();
  audio->clear();
  audio->setBlocking(settings.audio.blocking);
  audio->setDynamic(settings.audio.dynamic);
  if(audio->ready()) return ui().audioDriverChanged();
  driverError("Settings.Drivers.Audio.failedToInitialize", settings.audio.driver);
  settings.audio.driver = "None";
  updateAudioDriver();
}

auto Program::updateInputDriver() -> void {
  input->create(settings.input.driver);
  input->setContext(ui().viewport());
  // The input manager is set up again before the shell is told of the new driver.
  inputManager.initialize();
  ui().inputDriverChanged();
  if(input->ready()) return;
  driverError("Settings.Drivers.Input.failedToInitialize", settings.input.driver);
  settings.input.driver = "None";
  updateInputDriver();
}

auto Program::updateVideoExclusive() -> void { video->setExclusive(settings.video.exclusive); }
auto Program::updateVideoBlocking() -> void { video->setBlocking(settings.video.blocking); }
auto Program::updateVideoFlush() -> void { video->setFlush(settings.video.flush); }
auto Program::updateVideoShader() -> void { video->setShader(settings.video.shader); }

auto Program::updateVideoMonitor() -> void {
  molv::vector<string> names;
  for(auto& monitor : kestrin::Video::hasMonitors()) names.append(monitor.name);
  offered(settings.video.monitor, names, video->monitor());
  video->setMonitor(settings.video.monitor);
}

auto Program::updateVideoFormat() -> void {
  offered(settings.video.format, video->hasFormats(), video->format());
  video->setFormat(settings.video.format);
}

auto Program::updateAudioExclusive() -> void {
  audio->setExclusive(settings.audio.exclusive);
  // Frequency and latency are checked and applied again after the mode changes.
  updateAudioFrequency();
  updateAudioLatency();
}

auto Program::updateAudioDevice() -> void {
  audio->clear();
  offered(settings.audio.device, audio->hasDevices(), audio->device());
  // The device is set first, so that frequency and latency are checked against what the driver
  // then offers.
  audio->setDevice(settings.audio.device);
  updateAudioFrequency();
  updateAudioLatency();
}

auto Program::updateAudioFrequency() -> void {
  audio->clear();
  offered(settings.audio.frequency, audio->hasFrequencies(), audio->frequency());
  audio->setFrequency(settings.audio.frequency);
  // Comes after setFrequency because mixingRate reads back the rate the driver really uses.
  mixer->setFrequency(mixingRate());
}

auto Program::mixingRate() -> double {
  // The rate the driver plays at: a device may refuse the one asked for.
  uint32_t playing = audio->frequency();
  // A driver that reports 0 falls back to the setting. With 48000, no skew and a multiplier of 2,
  // the result is 96000 samples per emulated second, which take two seconds to play.
  double rate = double(playing ? playing : settings.audio.frequency) + settings.audio.skew;
  if(!settings.video.blocking && settings.audio.blocking) {
    // The audio driver paces the emulation: more samples per emulated
    // second than it plays slow the game down.
    string text = ui().speedMultiplier();
    char* end = nullptr;
    double multiplier = text.size() ? std::strtod(text.data(), &end) : 0.0;
    // Empty text leaves end null, and "2x" leaves it at the "x"; both count as 1. The negated
    // comparison also catches NaN, which a plain "<= 0" would let through.
    if(!end || *end || !(multiplier > 0.0) || !std::isfinite(multiplier)) multiplier = 1.0;
    rate *= multiplier;
  }
  // A skew below minus the frequency must still leave a working rate.
  return rate < MinimumMixingRate ? MinimumMixingRate : rate;
}

auto Program::updateAudioLatency() -> void {
  audio->clear();
  offered(settings.audio.latency, audio->hasLatencies(), audio->latency());
  audio->setLatency(settings.audio.latency);
}

auto Program::updateAudioBlocking() -> void {
  audio->clear();
  audio->setBlocking(settings.audio.blocking);
}

auto Program::updateAudioDynamic() -> void { audio->setDynamic(settings.audio.dynamic); }

auto Program::updateAudioEffects() -> void {
  // The volume is a percentage, so 50 becomes 0.5.
  mixer->setVolume(settings.audio.volume * 0.01);
  // Maps 0 to 100 onto -1 to 1 with 50 as the centre: 75 gives 0.5. Values outside that range are
  // clamped.
  double balance = (double(settings.audio.balance) - 50.0) / 50.0;
  mixer->setBalance(balance < -1.0 ? -1.0 : balance > 1.0 ? 1.0 : balance);
}
