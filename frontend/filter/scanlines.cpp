#include <frontend/filter/scanlines.hpp>

#include <array>

namespace Filter {

namespace {

constexpr uint32_t MaximumWidth = 512;
constexpr uint32_t MaximumHeight = 240;

using Darkening = std::array<uint16_t, 32768>;

// Each 5-bit field scaled in double precision and truncated: 31 -> 20 at
// 0.666, 31 -> 10 at 0.333, 1 -> 0 at both.
auto buildDarkening(double factor) -> Darkening {
  Darkening table;
  for(uint32_t c = 0; c < 32768; c++) {
    uint32_t value = 0;
    for(uint32_t shift : {0u, 5u, 10u}) value |= uint32_t(double(c >> shift & 31) * factor) << shift;
    table[c] = uint16_t(value);
  }
  return table;
}

auto sizeDoubled(uint32_t& width, uint32_t& height) -> void {
  if(fits(width, height, MaximumWidth, MaximumHeight)) height *= 2;
}

// The odd rows through `darkening`, or black without one.
auto renderLines(const uint16_t* darkening, const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
                 const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void {
  if(!fits(width, height, MaximumWidth, MaximumHeight)) {
    return None::render(palette, output, outputPitch, input, inputPitch, width, height);
  }
  outputPitch /= 4;
  inputPitch /= 2;
  for(uint32_t y = 0; y < height; y++) {
    auto in = input + uint64_t(y) * inputPitch;
    auto even = output + uint64_t(2 * y) * outputPitch;
    auto odd = even + outputPitch;
    for(uint32_t x = 0; x < width; x++) {
      even[x] = palette[in[x] & 0x7fff];
      odd[x] = darkening ? palette[darkening[in[x] & 0x7fff]] : 0;
    }
  }
}

}

namespace Scanlines66 {
auto size(uint32_t& width, uint32_t& height) -> void { sizeDoubled(width, height); }
auto darkening() -> const uint16_t* {
  static const Darkening table = buildDarkening(0.666);
  return table.data();
}
auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void {
  renderLines(darkening(), palette, output, outputPitch, input, inputPitch, width, height);
}
}

namespace Scanlines33 {
auto size(uint32_t& width, uint32_t& height) -> void { sizeDoubled(width, height); }
auto darkening() -> const uint16_t* {
  static const Darkening table = buildDarkening(0.333);
  return table.data();
}
auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void {
  renderLines(darkening(), palette, output, outputPitch, input, inputPitch, width, height);
}
}

namespace Scanlines0 {
auto size(uint32_t& width, uint32_t& height) -> void { sizeDoubled(width, height); }
auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void {
  renderLines(nullptr, palette, output, outputPitch, input, inputPitch, width, height);
}
}

}
