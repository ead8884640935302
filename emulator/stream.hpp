#pragma once

// Emulator::Stream: one sound source's samples at its own rate. Each channel
// runs its own filter chain, then the anti-alias low-pass that a high input
// rate needs, then the cubic resampler whose queue the mixer reads at the
// output rate. Streams are shared between the mixer and the producing chip.

#include <cstdint>

#include <molv/dsp.hpp>
#include <molv/maybe.hpp>
#include <molv/serializer.hpp>
#include <molv/vector.hpp>

namespace Emulator {

struct Stream {
  // More channels than this are not kept: a mixed frame lives on the stack.
  static constexpr uint32_t MaximumChannels = 8;

  // One stage of a channel's chain; mode picks which of the three states is used.
  struct Filter {
    enum class Mode : uint32_t { DCRemoval = 0, OnePole = 1, Biquad = 2 };  // any other: pass through
    enum class Type : uint32_t { LowPass = 1, HighPass = 2 };
    enum class Order : uint32_t { First = 1, Second = 2 };

    auto process(double sample) -> double;

    Mode mode = Mode::DCRemoval;
    Type type{};    // recorded only
    Order order{};  // recorded only
    molv::DSP::DCRemoval dcRemoval;
    molv::DSP::OnePole onePole;
    molv::DSP::Biquad biquad;
  };

  struct Channel {
    molv::vector<Filter> filters;
    molv::vector<molv::DSP::Biquad> antiAlias;
    molv::DSP::CubicResampler resampler;
  };

  // Fresh channels (at most MaximumChannels) tuned to the two rates.
  auto reset(uint32_t channels, double inputFrequency, double outputFrequency) -> void;
  auto frequency() const -> double { return inputFrequency; }
  // Retunes every channel: queued output, resampler history and anti-alias
  // state are lost, the channels' own filters keep theirs. Without an output
  // rate the stored one stays.
  auto setFrequency(double inputFrequency, molv::maybe<double> outputFrequency = molv::nothing) -> void;

  // passes stages per channel: order 1 one-pole, order 2 Butterworth biquads.
  auto addLowPassFilter(double cutoffFrequency, uint32_t order, uint32_t passes = 1) -> void;
  auto addHighPassFilter(double cutoffFrequency, uint32_t order, uint32_t passes = 1) -> void;

  auto pending() const -> bool { return channels.size() && channels[0].resampler.pending(); }
  // The oldest output sample of every channel into samples; the channel count.
  auto read(double samples[]) -> uint32_t;
  // One input frame, one sample per channel; then the mixer mixes what it can.
  auto write(const double samples[]) -> void;

  auto serialize(molv::serializer& s) -> void;

  molv::vector<Channel> channels;
  double inputFrequency = 0.0;
  double outputFrequency = 0.0;

private:
  auto addFilter(Filter::Type type, double cutoffFrequency, uint32_t order, uint32_t passes) -> void;
};

}
