// The console's colours as 16-bit channels, optionally through the curve
// that the picture of a real console follows (dark shades lifted, bright
// ones compressed).

#include <superfamicom/interface/interface.hpp>
#include <superfamicom/system/configuration.hpp>

namespace SuperFamicom {

namespace {
  constexpr uint8_t ramp[32] = {
    0, 1, 3, 6, 10, 15, 21, 28, 36, 45, 55, 66, 78, 91, 105, 120,
    136, 144, 152, 160, 168, 176, 184, 192, 200, 208, 216, 224, 232, 240, 248, 255,
  };
}

auto Interface::color(uint32_t index) -> uint64_t {
  uint32_t brightness = index >> 15 & 15;
  // Brightness 0 is not black: a quarter of brightness 1.
  double light = brightness ? (brightness + 1) / 16.0 : 1.0 / 64.0;
  bool emulate = SuperFamicom::configuration.video.colorEmulation;

  auto channel = [&](uint32_t shift) -> uint64_t {
    uint32_t c = index >> shift & 31;
    if(emulate) return uint64_t(ramp[c] * light * 257.0);
    uint32_t wide = c << 11 | c << 6 | c << 1 | c >> 4;
    return uint64_t(wide * light);
  };
  return channel(0) << 32 | channel(5) << 16 | channel(10);
}

}
