#pragma once

// What the two light guns share: the aiming cursor in console pixels (x
// 0-255 across the picture, y from 0 to the first vertical-blank line down
// it), which the host moves by relative motion once a frame and which may
// leave the picture by up to 16 pixels on every side, and the cross drawn
// at it so the user can aim.

#include <cstdint>

namespace SuperFamicom::LightGun {

// Colours of the cursor, 15-bit with red in bits 10-14.
inline constexpr uint16_t Green = 0x03e0;
inline constexpr uint16_t Red = 0x7c00;

// Adds one frame's motion and keeps the cursor within 16 pixels of the picture.
auto move(int32_t& x, int32_t& y, int16_t dx, int16_t dy, uint32_t vblankLine) -> void;

// Whether the gun sees the picture at (x, y), so the beam can be caught there.
inline auto onPicture(int32_t x, int32_t y, uint32_t vblankLine) -> bool {
  return x >= 0 && x <= 255 && y >= 0 && y < int32_t(vblankLine);
}

// A black-outlined cross at the cursor, scaled from 256 x vblankLine to the
// frame's size and clipped at its edges; pitch in bytes.
auto drawCursor(uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height,
                int32_t x, int32_t y, uint32_t vblankLine, uint16_t colour) -> void;

}
