/*
 * Draws each input row through the palette and, under it, the same row darkened or black.
 * Darkening works on the 15-bit colour, by a table built once per factor, and the palette is
 * applied afterwards, so both rows get the same colour conversion. Input beyond the limits keeps
 * its size and goes to None::render.
 */
#include <frontend/filter/scanlines.hpp>
#include <frontend/filter/rows.hpp>

#include <array>

namespace Filter::Scanlines {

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
    // The shift binds before the mask, so each field is cut out, scaled and put back alone: 0x7fff
    // at 0.666 gives 20 in each field, 0x5294.
    for(uint32_t shift : {0u, 5u, 10u}) value |= uint32_t(double(c >> shift & 31) * factor) << shift;
    table[c] = uint16_t(value);
  }
  return table;
}

}

auto size(uint32_t& width, uint32_t& height) -> void {
  if(fits(width, height, MaximumWidth, MaximumHeight)) height *= 2;
}

template<uint32_t thousandths>
auto darkening() -> const uint16_t* {
  // thousandths / 1000.0 is the double nearest the decimal factor, as the literal would be.
  static const Darkening table = buildDarkening(thousandths / 1000.0);
  return table.data();
}

template<uint32_t thousandths>
auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void {
  if(!fits(width, height, MaximumWidth, MaximumHeight)) {
    return None::render(palette, output, outputPitch, input, inputPitch, width, height);
  }
  const uint16_t* dark = nullptr;
  // Fetched once per render, outside the pixel loop; factor 0 needs no table and leaves the
  // pointer null.
  if constexpr(thousandths != 0) dark = darkening<thousandths>();
  doubledRows(output, outputPitch, input, inputPitch, height, [=](const RowPair& row) {
    for(uint32_t x = 0; x < width; x++) {
      row.top[x] = palette[row.in[x] & 0x7fff];
      if constexpr(thousandths != 0) row.bottom[x] = palette[dark[row.in[x] & 0x7fff]];
      else row.bottom[x] = 0;
    }
  });
}

// The header only declares these templates, so a new factor needs its instantiations here.
template auto darkening<666>() -> const uint16_t*;
template auto darkening<333>() -> const uint16_t*;
template auto render<666>(const uint32_t*, uint32_t*, uint32_t, const uint16_t*, uint32_t, uint32_t, uint32_t) -> void;
template auto render<333>(const uint32_t*, uint32_t*, uint32_t, const uint16_t*, uint32_t, uint32_t, uint32_t) -> void;
template auto render<0>(const uint32_t*, uint32_t*, uint32_t, const uint16_t*, uint32_t, uint32_t, uint32_t) -> void;

}
