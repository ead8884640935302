/*
 * Animates snow over a 32-bit picture. Every flake starts in row 0, which draw skips, so it shows
 * only after move has carried it down. move uses up the steps counted in pending; draw changes
 * nothing but the picture.
 */
#include <frontend/program/snow.hpp>

SnowField::SnowField() {
  static constexpr Flake first[3] = {{57, 92, 161, 251}, {100, 19, 115, 211}, {100, 184, 249, 87}};
  // The others from a fixed linear congruential sequence, so every run
  // snows alike.
  uint32_t seed = 0x2545f491;
  auto next = [&] {
    seed = seed * 1103515245 + 12345;
    return uint8_t(seed >> 16);
  };
  for(uint32_t n = 0; n < Flakes; n++) {
    if(n < 3) {
      flakes[n] = first[n];
      continue;
    }
    flakes[n].shade = next();
    flakes[n].fall = next();
    flakes[n].x = next();
    flakes[n].y = next();
  }
}

auto SnowField::draw(uint32_t* buffer, uint32_t pitch, uint32_t width, uint32_t height) const -> void {
  float columnScale = float(width) * (1.0f / 256.0f);
  float rowScale = float(height) * (1.0f / 256.0f);
  uint32_t stride = pitch / 4;
  for(auto& flake : flakes) {
    if(!(flake.shade & 8)) continue;
    auto row = uint32_t(float(flake.y >> 8) * rowScale);
    auto column = uint32_t(float(flake.x >> 8) * columnScale);
    if(row == 0 || row >= height || column >= width) continue;
    uint32_t& pixel = buffer[row * stride + column];
    // Shade is the share of the picture kept, the rest being white: at 255 the pixel stays, at 8
    // it is almost white.
    float f = float(flake.shade / 255.0);
    float w = (1.0f - f) * 255.0f;
    auto blend = [&](uint32_t shift) { return (uint32_t(float((pixel >> shift) & 0xff) * f + w) & 0xff) << shift; };
    pixel = 0xff000000 | blend(16) | blend(8) | blend(0);
  }
}

auto SnowField::move() -> void {
  for(; pending; pending--) {
    // One more flake starts every 18 steps, so all 200 move after 3600.
    if(--countdown == 0) {
      countdown = SpawnInterval;
      if(moving < Flakes) moving++;
    }
    for(uint32_t n = 0; n < moving; n++) {
      auto& flake = flakes[n];
      flake.x = uint16_t(flake.x + 200 + flake.shade);
      flake.y = uint16_t(flake.y + 256 + flake.fall);
      // A step is 511 at most, so a flake wrapping past 65535 lands at 510 or less and always
      // meets this test.
      if(flake.y <= 512) flake.shade |= 8;
    }
  }
}
