/*
 * Sums the streams into output frames on demand. Each Stream::write ends in process, which takes
 * one sample per channel from every stream for each frame until one of them runs dry; what the
 * others still hold stays queued.
 */
#include <emulator/audio.hpp>
#include <emulator/platform.hpp>

#include <algorithm>

namespace Emulator {

Audio audio;

Audio::~Audio() {
  owner = nullptr;
  streams.reset();
  channels = 0;
}

auto Audio::reset(Interface* owner) -> void {
  this->owner = owner;
  streams.reset();
  channels = 0;
}

auto Audio::setFrequency(double frequency) -> void {
  this->frequency = frequency;
  for(auto& stream : streams) stream->setFrequency(stream->inputFrequency, frequency);
}

auto Audio::createStream(uint32_t channels, double frequency) -> molv::shared_pointer<Stream> {
  // The count only grows: mono after stereo leaves 2, and a request for 12 counts as 8, the size
  // of process's frame.
  this->channels = std::max(this->channels, std::min(channels, Stream::MaximumChannels));
  molv::shared_pointer<Stream> stream{new Stream};
  stream->reset(channels, frequency, this->frequency);
  streams.append(stream);
  return stream;
}

auto Audio::process() -> void {
  while(true) {
    // With no streams the check below would find nothing missing and the loop would never end.
    if(streams.empty()) return;
    for(auto& stream : streams) {
      if(!stream->pending()) return;
    }

    double frame[Stream::MaximumChannels] = {};
    for(auto& stream : streams) {
      double samples[Stream::MaximumChannels];
      // Never 0 here, as pending is false without channels, so the modulo below is defined.
      uint32_t count = stream->read(samples);
      // A mono stream feeds every channel, a stereo one channels 0 and 1.
      for(uint32_t c = 0; c < channels; c++) frame[c] += samples[c % count];
    }

    for(uint32_t c = 0; c < channels; c++) frame[c] = std::clamp(frame[c] * volume, -1.0, 1.0);

    if(channels == 2) {
      // A balance of -0.25 keeps channel 0 and scales channel 1 by 0.75.
      if(balance < 0.0) frame[1] *= 1.0 + balance;
      if(balance > 0.0) frame[0] *= 1.0 - balance;
    }

    platform->audioFrame(frame, channels);
  }
}

}
