/*
 * Applies one column's window decision to the layers' pixels and sets the two colour flags,
 * advancing x once per call.
 */
#pragma once

// The window unit's column step, inline for the dot schedule.

#include <superfamicom/ppu/ppu.hpp>

namespace SuperFamicom::Dot {

inline auto Window::run(uint32_t* mains, uint32_t* subs) -> void {
  if(idle) {
    x++;
    // Idle guarantees mode 0 or 3, constant true or false, so comparing with 0 is enough.
    mainVisible = colorWindow.clipMode == 0;
    mathAllowed = colorWindow.preventMode == 0;
    return;
  }
  const uint32_t bits = x < 256 ? columns()[x] : column(x);
  x++;
  for(uint32_t n = 0; n < 4; n++) {
    if(bits & HideMain << n) mains[n] &= ~0xffu;
    if(bits & HideSub << n) subs[n] &= ~0xffu;
  }
  if(bits & HideMain << 4) ppu.obj.above.priority = 0;
  if(bits & HideSub << 4) ppu.obj.below.priority = 0;
  mainVisible = bits & MainVisible;
  mathAllowed = bits & MathAllowed;
}

}
