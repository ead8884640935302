/*
 * Carries a chip's samples from its own rate to the mixer's. write sends each channel's sample
 * through its filters, the anti-alias sections and the resampler, then calls the global mixer,
 * which comes back through pending and read for the finished output. reset has to come before the
 * filters are added, since it replaces the channels that hold them.
 */
#include <emulator/audio.hpp>

#include <algorithm>
#include <bit>

namespace Emulator {

using molv::DSP::Biquad;
using molv::DSP::OnePole;

auto Stream::Filter::process(double sample) -> double {
  switch(mode) {
  case Mode::DCRemoval: return dcRemoval.process(sample);
  case Mode::OnePole: return onePole.process(sample);
  case Mode::Biquad: return biquad.process(sample);
  }
  return sample;
}

auto Stream::reset(uint32_t channels, double inputFrequency, double outputFrequency) -> void {
  this->channels.reset();
  this->channels.resize(std::min(channels, MaximumChannels));
  setFrequency(inputFrequency, outputFrequency);
}

auto Stream::setFrequency(double inputFrequency, molv::maybe<double> outputFrequency) -> void {
  this->inputFrequency = inputFrequency;
  if(outputFrequency) this->outputFrequency = *outputFrequency;

  for(auto& channel : channels) {
    // Emptied on every retune, or the sections appended below would pile up on the old ones.
    channel.antiAlias.reset();
    channel.resampler.reset(this->inputFrequency, this->outputFrequency);
  }

  // A 6th-order Butterworth low-pass ahead of the resampler when the input
  // holds frequencies the output rate cannot carry. Below 8 kHz of output the
  // fixed 2 kHz margin would push the cutoff to zero or below (a filter that
  // mutes or blows up), so a quarter of the output rate is used instead.
  double output = this->outputFrequency;
  // An output rate of 0 would pass the ratio test for any input rate, hence the separate check.
  if(output > 0.0 && this->inputFrequency >= output * 2.0) {
    // 48000 Hz of output gives 22000, 96000 Hz is capped at 25000, and 6000 Hz gives 1000, which
    // the next line raises to 1500.
    double cutoff = std::min(25000.0, output * 0.5 - 2000.0);
    cutoff = std::max(cutoff, output * 0.25);
    for(auto& channel : channels) {
      // Three second-order sections in series make the 6th order, each with the Q of its own
      // phase.
      for(uint32_t phase = 0; phase < 3; phase++) {
        Biquad section;
        section.reset(Biquad::Type::LowPass, cutoff, this->inputFrequency, Biquad::butterworth(6, phase), 0.0);
        channel.antiAlias.append(section);
      }
    }
  }
}

auto Stream::addLowPassFilter(double cutoffFrequency, uint32_t order, uint32_t passes) -> void {
  addFilter(Filter::Type::LowPass, cutoffFrequency, order, passes);
}

auto Stream::addHighPassFilter(double cutoffFrequency, uint32_t order, uint32_t passes) -> void {
  addFilter(Filter::Type::HighPass, cutoffFrequency, order, passes);
}

auto Stream::addFilter(Filter::Type type, double cutoffFrequency, uint32_t order, uint32_t passes) -> void {
  if(channels.empty() || passes == 0) return;
  if(order != 1 && order != 2) return;
  bool low = type == Filter::Type::LowPass;
  // Coefficients are worked out from the input rate at the time of the call, so that rate must be
  // set first.
  for(auto& channel : channels) {
    for(uint32_t pass = 0; pass < passes; pass++) {
      Filter filter;
      filter.type = type;
      if(order == 1) {
        filter.mode = Filter::Mode::OnePole;
        filter.order = Filter::Order::First;
        filter.onePole.reset(low ? OnePole::Type::LowPass : OnePole::Type::HighPass, cutoffFrequency, inputFrequency);
      } else {
        filter.mode = Filter::Mode::Biquad;
        filter.order = Filter::Order::Second;
        // The passes together form one Butterworth filter of order passes * 2: two passes give a
        // 4th-order one from phases 0 and 1. First-order passes are identical stages instead.
        filter.biquad.reset(low ? Biquad::Type::LowPass : Biquad::Type::HighPass, cutoffFrequency, inputFrequency,
                            Biquad::butterworth(passes * 2, pass), 0.0);
      }
      channel.filters.append(filter);
    }
  }
}

// Call only after pending has returned true; samples needs room for every channel, at most
// MaximumChannels.
auto Stream::read(double samples[]) -> uint32_t {
  uint32_t count = (uint32_t)channels.size();
  for(uint32_t c = 0; c < count; c++) samples[c] = channels[c].resampler.read();
  return count;
}

auto Stream::write(const double samples[]) -> void {
  uint32_t count = (uint32_t)channels.size();
  for(uint32_t c = 0; c < count; c++) {
    auto& channel = channels[c];
    // Keeps the recursive filters out of denormal numbers.
    double sample = samples[c] + 1e-25;
    for(auto& filter : channel.filters) sample = filter.process(sample);
    for(auto& section : channel.antiAlias) sample = section.process(sample);
    channel.resampler.write(sample);
  }
  // Only once all channels have their sample: pending looks at channel 0 alone, so mixing inside
  // the loop could read a channel that has not been fed yet.
  audio.process();
}

// Neither the channel count nor any filter state is stored, so a state must be loaded into a
// stream already set up with the same channels.
auto Stream::serialize(molv::serializer& s) -> void {
  for(auto& channel : channels) channel.resampler.serialize(s);
  for(double* value : {&inputFrequency, &outputFrequency}) {
    // The rates travel as their 64-bit patterns, which restores them exactly; they are written
    // back only on loading.
    uint64_t bits = std::bit_cast<uint64_t>(*value);
    s.integer(bits);
    if(s.mode() == molv::serializer::Load) *value = std::bit_cast<double>(bits);
  }
}

}
