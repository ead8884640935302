#pragma once

// The idle snow effect: 200 flakes falling over the picture shown while the
// emulation does not run. Positions are in 1/256 units of a 256 x 256
// field; a flake becomes visible once it has re-entered the field's top.

#include <cstdint>

struct SnowField {
  struct Flake {
    uint8_t shade = 0;  // bit 3: visible; the whole byte: opacity and drift
    uint8_t fall = 0;   // extra falling speed
    uint16_t x = 0;
    uint16_t y = 0;
  };
  static constexpr uint32_t Flakes = 200;
  static constexpr uint32_t SpawnInterval = 18;

  SnowField();

  // Blends the visible flakes into a 32-bit picture (pitch in bytes).
  auto draw(uint32_t* buffer, uint32_t pitch, uint32_t width, uint32_t height) const -> void;
  // Moves the field once per pending step and clears the steps.
  auto move() -> void;

  Flake flakes[Flakes];
  uint32_t countdown = SpawnInterval;
  uint32_t moving = 0;
  uint32_t pending = 0;
};
