#pragma once

// 4-point cubic resampler: each input sample is pushed into a four-sample
// history, and every output position that falls between history[1] and
// history[2] is interpolated into a ring queue that holds 20 ms of output.
//
// A full queue drops new output rather than overwrite samples not yet read,
// and a rate that gives no usable step (zero, negative, not a number) gives
// no output at all, so a bad rate can never turn a write into an endless loop.

#include <cstdint>

#include <molv/serializer.hpp>
#include <molv/vector.hpp>

namespace molv::DSP {

struct CubicResampler {
  // The queue's length is limited so that no rate can ask for an unbounded
  // block (2^16 samples is 20 ms at 3.2 MHz).
  static constexpr uint32_t MaximumCapacity = 0x10000;

  // A ring of doubles; capacity is fixed between resets.
  struct Queue {
    auto reset(uint32_t capacity) -> void;
    auto full() const -> bool { return size >= capacity; }
    auto push(double sample) -> void {
      if(full()) return;
      storage[write] = sample;
      if(++write >= capacity) write = 0;
      size++;
    }
    // The oldest sample; 0 from an empty queue.
    auto pop() -> double {
      if(!size) return 0.0;
      double sample = storage[read];
      if(++read >= capacity) read = 0;
      size--;
      return sample;
    }

    vector<double> storage;
    uint32_t capacity = 0;
    uint32_t size = 0;
    uint32_t read = 0;
    uint32_t write = 0;
  };

  // outputFrequency 0 means the input rate. Clears the history and the
  // queue, which gets room for 20 ms of output.
  auto reset(double inputFrequency, double outputFrequency = 0.0) -> void;
  // Retunes the ratio, keeping the history and the queued output (dynamic
  // rate control).
  auto setInputFrequency(double inputFrequency) -> void;

  auto pending() const -> bool { return samples.size > 0; }
  auto read() -> double { return samples.pop(); }

  auto write(double sample) -> void {
    history[0] = history[1];
    history[1] = history[2];
    history[2] = history[3];
    history[3] = sample;
    if(!(ratio > 0.0)) return;

    double mu = fraction;
    double h0 = history[0], h1 = history[1], h2 = history[2], h3 = history[3];
    double A = h3 - h2 - h0 + h1;
    double B = h0 - h1 - A;
    double C = h2 - h0;
    double D = h1;
    while(mu <= 1.0) {
      if(samples.full()) {
        mu = skip(mu);
        break;
      }
      samples.push(A * mu * mu * mu + B * mu * mu + C * mu + D);
      mu += ratio;
    }
    fraction = mu - 1.0;
  }

  // The history, the queue and the rates, in the serializer's mode. A queue
  // read back with a different capacity or with indexes outside it is
  // emptied instead.
  auto serialize(serializer& s) -> void;

  // The first output position past history[2] that the remaining outputs of
  // a full queue would have reached from mu.
  auto skip(double mu) const -> double;

  double inputFrequency = 0.0;
  double outputFrequency = 0.0;
  double ratio = 0.0;     // input rate / output rate
  double fraction = 0.0;  // position of the next output between history[1] and history[2]
  double history[4] = {};  // oldest first
  Queue samples;
};

}
