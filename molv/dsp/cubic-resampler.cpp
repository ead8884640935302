/*
 * Sets up, retunes and saves the resampler whose per-sample work is in the header's write() and
 * read(). reset fixes the ratio and the queue's capacity, which later calls leave alone.
 */
#include <molv/dsp/cubic-resampler.hpp>

#include <bit>
#include <cmath>

namespace molv::DSP {

namespace {
  auto real(serializer& s, double& value) -> void {
    // Doubles travel as their 64-bit patterns, so a saved value returns exactly.
    uint64_t bits = std::bit_cast<uint64_t>(value);
    s.integer(bits);
    if(s.mode() == serializer::Load) value = std::bit_cast<double>(bits);
  }
}

auto CubicResampler::Queue::reset(uint32_t capacity) -> void {
  storage.reset();
  storage.resize(capacity, 0.0);
  this->capacity = capacity;
  size = read = write = 0;
}

auto CubicResampler::reset(double inputFrequency, double outputFrequency) -> void {
  this->inputFrequency = inputFrequency;
  this->outputFrequency = outputFrequency == 0.0 ? inputFrequency : outputFrequency;
  ratio = inputFrequency / this->outputFrequency;
  fraction = 0.0;
  for(auto& sample : history) sample = 0.0;

  // 20 ms of output, truncated; rates below 50 Hz get no room at all.
  double length = this->outputFrequency * 0.02;
  uint32_t capacity = 0;
  // Range checks come before the cast, which is undefined for values that do not fit; NaN fails
  // both and leaves 0. 48000 Hz gives 960.
  if(length >= (double)MaximumCapacity) capacity = MaximumCapacity;
  else if(length >= 1.0) capacity = (uint32_t)length;
  samples.reset(capacity);
}

auto CubicResampler::setInputFrequency(double inputFrequency) -> void {
  this->inputFrequency = inputFrequency;
  ratio = inputFrequency / outputFrequency;
}

auto CubicResampler::skip(double mu) const -> double {
  // Equals stepping mu by ratio until it passes 1, without the loop: mu 0.25 and ratio 0.5 give
  // 1.5 - 0.25 = 1.25.
  return 1.0 + ratio - std::fmod(1.0 - mu, ratio);
}

auto CubicResampler::serialize(serializer& s) -> void {
  real(s, inputFrequency);
  real(s, outputFrequency);
  real(s, ratio);
  real(s, fraction);
  for(auto& sample : history) real(s, sample);
  for(auto& sample : samples.storage) real(s, sample);

  // Loaded into locals, so the queue takes them only after the check below. With capacity 960,
  // read 950 and size 20, write must be 10.
  uint32_t capacity = samples.capacity, size = samples.size, read = samples.read, write = samples.write;
  s.integer(capacity).integer(size).integer(read).integer(write);
  if(s.mode() != serializer::Load) return;
  bool sound = capacity == samples.capacity && size <= capacity
            && (capacity ? read < capacity && write < capacity && (read + size) % capacity == write
                         : !read && !write && !size);
  if(sound) {
    samples.size = size;
    samples.read = read;
    samples.write = write;
  } else {
    samples.size = samples.read = samples.write = 0;
  }
}

}
