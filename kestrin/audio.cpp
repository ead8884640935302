/*
 * Passes audio settings and frames from the program to one replaceable driver. Frames go straight
 * to it, or first through one resampler per channel when rate control or steering is on, so that
 * the driver's fill level sets the rate. Changes of frequency, blocking or steering restart the
 * resamplers, and a new channel count rebuilds them.
 */
#include <kestrin/audio.hpp>
#include <kestrin/setter.hpp>

#include <algorithm>

namespace kestrin {

auto Audio::hasDrivers() -> molv::vector<molv::string> {
  return {"WASAPI", "XAudio 2.1", "DirectSound 7.0", "waveOut", "None"};
}

// The base driver stands in from the start, so the accessors can dereference _driver without a
// null check.
Audio::Audio() : _driver(new AudioDriver(*this)) {}

Audio::~Audio() = default;

auto Audio::construct(const molv::string& name) -> AudioDriver* {
  return constructAudioDriver(*this, name);
}

auto Audio::create(molv::string name) -> bool {
  // The old driver goes before the next is made, so a driver's constructor must not reach back
  // through the owner's accessors: _driver is null then.
  _driver.reset();
  if(!name.size()) name = preferredDriver();
  AudioDriver* driver = construct(name);
  // The base create returns true, so an unknown name still reports success.
  if(!driver) driver = new AudioDriver(*this);
  _driver = driver;
  bool created = _driver->create();
  updateSteering();
  return created;
}

// The wish is stored apart from its effect, so create can weigh it again for a new driver.
auto Audio::setSteering(bool steering) -> void {
  if(steering == _steer) return;
  _steer = steering;
  updateSteering();
}

auto Audio::updateSteering() -> void {
  // A driver without a real level is not steered by the fixed half-full answer.
  bool steering = _steer && _driver->hasLevel();
  if(steering == _steering) return;
  _steering = steering;
  resetResamplers();
}

auto Audio::setExclusive(bool exclusive) -> bool {
  auto& d = *_driver;
  return setter::apply(d, &AudioDriver::exclusive, exclusive, [&] { return d.hasExclusive(); }, &AudioDriver::setExclusive);
}

auto Audio::setContext(uintptr_t context) -> bool {
  auto& d = *_driver;
  return setter::apply(d, &AudioDriver::context, context, [&] { return d.hasContext(); }, &AudioDriver::setContext);
}

auto Audio::setDevice(molv::string device) -> bool {
  auto& d = *_driver;
  return setter::apply(d, &AudioDriver::device, device, [&] { return setter::listed(d.hasDevices(), device); }, &AudioDriver::setDevice);
}

auto Audio::setBlocking(bool blocking) -> bool {
  auto& d = *_driver;
  // An unchanged value must not restart the resamplers in mid-stream.
  if(d.blocking == blocking) return true;
  if(!setter::apply(d, &AudioDriver::blocking, blocking, [&] { return d.hasBlocking(); }, &AudioDriver::setBlocking)) return false;
  resetResamplers();
  return true;
}

auto Audio::setDynamic(bool dynamic) -> bool {
  auto& d = *_driver;
  return setter::apply(d, &AudioDriver::dynamic, dynamic, [&] { return d.hasDynamic(); }, &AudioDriver::setDynamic);
}

auto Audio::setChannels(uint32_t channels) -> bool {
  auto& d = *_driver;
  bool accepted = setter::apply(d, &AudioDriver::channels, channels, [&] { return setter::listed(d.hasChannels(), channels); }, &AudioDriver::setChannels);
  // The list follows only a count the driver took, and keeps its state while
  // the count stays the same.
  if(accepted && _resamplers.size() != channels) {
    _resamplers.reset();
    _resamplers.resize(channels);
    resetResamplers();
  }
  return accepted;
}

auto Audio::setFrequency(uint32_t frequency) -> bool {
  auto& d = *_driver;
  if(d.frequency == frequency) return true;
  if(!setter::apply(d, &AudioDriver::frequency, frequency, [&] { return setter::listed(d.hasFrequencies(), frequency); }, &AudioDriver::setFrequency)) return false;
  resetResamplers();
  return true;
}

auto Audio::setLatency(uint32_t latency) -> bool {
  auto& d = *_driver;
  return setter::apply(d, &AudioDriver::latency, latency, [&] { return setter::listed(d.hasLatencies(), latency); }, &AudioDriver::setLatency);
}

auto Audio::resetResamplers() -> void {
  double frequency = _driver->frequency;
  for(auto& resampler : _resamplers) resampler.reset(frequency);
}

auto Audio::clear() -> void {
  resetResamplers();
  _driver->clear();
}

auto Audio::output(const double frame[], uint32_t count) -> void {
  auto& d = *_driver;
  if(!d.dynamic && !_steering) return d.output(frame);

  // An emptier buffer gets up to 0.5% more samples, a fuller one fewer.
  double level = d.level();
  // Only NaN differs from itself, and clamp would let it through.
  if(level != level) level = 0.5;
  level = std::clamp(level, 0.0, 1.0);
  double frequency = d.frequency;
  // At 48000 Hz an empty buffer gives 47760, half full 48000 and full 48240; a lower input rate
  // yields more output samples.
  double input = ((level + level) * 0.005 + 0.995) * frequency;

  uint32_t outputs = std::min(d.channels, MaximumChannels);
  uint32_t used = std::min({(uint32_t)_resamplers.size(), outputs, count});
  // Also guards _resamplers[0] below while the list is empty.
  if(!used) return;
  for(uint32_t n = 0; n < used; n++) {
    auto& resampler = _resamplers[n];
    resampler.setInputFrequency(input);
    resampler.write(frame[n]);
  }

  // Channels past those used stay silent, as the second does for a mono frame.
  double samples[MaximumChannels] = {};
  // One write may yield no frame or several. The first resampler speaks for the rest, which relies
  // on all being reset, set and written in step.
  while(_resamplers[0].pending()) {
    for(uint32_t n = 0; n < used; n++) samples[n] = _resamplers[n].read();
    d.output(samples);
  }
}

}
