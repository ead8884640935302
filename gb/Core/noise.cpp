// The core's random source for power-on memory contents, and the host clocks
// (the sleep is in host_sleep-*.cpp).

#include "gb.h"

#include <chrono>

namespace {

// Supplies pseudo-random numbers from one shared 64-bit state and the host's time through two
// replaceable function pointers. The state is built on first use from the system clock and stepped
// 64 times. Setting a seed makes the sequence repeatable.
uint64_t host_seconds() {
  return (uint64_t)std::chrono::duration_cast<std::chrono::seconds>(
    std::chrono::system_clock::now().time_since_epoch()).count();
}

uint64_t host_nanoseconds() {
  return (uint64_t)std::chrono::duration_cast<std::chrono::nanoseconds>(
    std::chrono::steady_clock::now().time_since_epoch()).count();
}

uint64_t (*seconds_source)() = host_seconds;
uint64_t (*nanoseconds_source)() = host_nanoseconds;

struct Noise {
  uint64_t seed;
  bool enabled = true;
  Noise() : seed(host_seconds()) {
    for(int i = 0; i < 64; i++) advance();
  }
  void advance() { seed = seed * 0x27bb2ee687b0b0fdull + 0xb504f32dull; }
};

Noise& noise() {
  static Noise state;
  return state;
}

}

uint8_t GB_noise_byte(void) {
  Noise& n = noise();
  if(!n.enabled) return 0;
  n.advance();
  // The top byte is used because the low bits of such a generator repeat quickly; bit 0 just
  // alternates.
  return (uint8_t)(n.seed >> 56);
}

uint32_t GB_noise_word(void) {
  Noise& n = noise();
  // When disabled, this returns the frozen state's upper half, not 0 as GB_noise_byte does.
  if(n.enabled) n.advance();
  return (uint32_t)(n.seed >> 32);
}

void GB_noise_seed(uint64_t seed) { noise().seed = seed; }
void GB_noise_enable(bool on) { noise().enabled = on; }

uint64_t GB_wall_clock_seconds(void) { return seconds_source(); }
uint64_t GB_wall_clock_nanoseconds(void) { return nanoseconds_source(); }

void GB_wall_clock_override(uint64_t (*seconds)(void), uint64_t (*nanoseconds)(void)) {
  seconds_source = seconds ? seconds : host_seconds;
  nanoseconds_source = nanoseconds ? nanoseconds : host_nanoseconds;
}
