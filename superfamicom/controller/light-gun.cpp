/*
 * Moves a light gun's cursor within its limits and draws it, scaled, onto a finished frame.
 */
#include <superfamicom/controller/light-gun.hpp>

#include <cstddef>

namespace SuperFamicom::LightGun {

namespace {
  auto clamp(int32_t value, int32_t low, int32_t high) -> int32_t {
    return value < low ? low : value > high ? high : value;
  }
}

auto move(int32_t& x, int32_t& y, int16_t dx, int16_t dy, uint32_t vblankLine) -> void {
  // Positions stay within these bounds, so adding a 16-bit motion cannot overflow. With the blank
  // line at 225, y runs from -16 to 241.
  x = clamp(x + dx, -16, 272);
  y = clamp(y + dy, -16, int32_t(vblankLine) + 16);
}

auto drawCursor(uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height,
                int32_t x, int32_t y, uint32_t vblankLine, uint16_t colour) -> void {
  // The blank line is a divisor below, so 0 must leave here.
  if(!data || !vblankLine) return;
  size_t stride = pitch / 2;
  // Single precision, as the frame sizes and positions are small.
  int32_t length = int32_t(float(width) / 256.0f * 4.0f);
  // In a frame 512 wide, x = 128 lands on column 256 and each arm is 8 pixels long.
  int32_t cx = int32_t(float(width) / 256.0f * float(x));
  int32_t cy = int32_t(float(height) / float(vblankLine) * float(y));

  auto plot = [&](int32_t px, int32_t py, uint16_t pixel) {
    // The sign is tested before the casts, because the cursor may lie off the picture.
    if(px < 0 || py < 0 || uint32_t(px) >= width || uint32_t(py) >= height) return;
    data[size_t(py) * stride + size_t(px)] = pixel;
  };

  // The outline first; the cross then covers whatever of it it meets.
  for(int32_t px = cx - length - 1; px <= cx + length + 1; px++) {
    plot(px, cy - 1, 0);
    plot(px, cy + 1, 0);
  }
  for(int32_t py = cy - length - 1; py <= cy + length + 1; py++) {
    plot(cx - 1, py, 0);
    plot(cx + 1, py, 0);
  }
  // These four pixels close the outline at the tips of the arms.
  plot(cx - length - 1, cy, 0);
  plot(cx + length + 1, cy, 0);
  plot(cx, cy - length - 1, 0);
  plot(cx, cy + length + 1, 0);

  for(int32_t px = cx - length; px <= cx + length; px++) plot(px, cy, colour);
  for(int32_t py = cy - length; py <= cy + length; py++) plot(cx, py, colour);
}

}
