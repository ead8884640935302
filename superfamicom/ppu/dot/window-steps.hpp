#pragma once

// The window unit's column step, inline for the dot schedule.

#include <superfamicom/ppu/ppu.hpp>

namespace SuperFamicom::Dot {

inline auto Window::run(uint32_t* mains, uint32_t* subs) -> void {
  if(idle) {
    x++;
    mainVisible = colorWindow.clipMode == 0;
    mathAllowed = colorWindow.preventMode == 0;
    return;
  }
  bool in1 = window1Left <= x && x <= window1Right;
  bool in2 = window2Left <= x && x <= window2Right;
  x++;

  auto hidden = [&](const auto& layer) {
    return combine(layer.window1Enable, in1 != layer.window1Invert, layer.window2Enable, in2 != layer.window2Invert, layer.windowLogic);
  };
  const Layer* layers[4] = {&bg1, &bg2, &bg3, &bg4};
  for(uint32_t n = 0; n < 4; n++) {
    if(!hidden(*layers[n])) continue;
    if(layers[n]->windowMain) mains[n] &= ~0xffu;
    if(layers[n]->windowSub) subs[n] &= ~0xffu;
  }
  if(hidden(obj)) {
    if(obj.windowMain) ppu.obj.above.priority = 0;
    if(obj.windowSub) ppu.obj.below.priority = 0;
  }

  bool inside = hidden(colorWindow);
  bool value[4] = {true, inside, !inside, false};
  mainVisible = value[colorWindow.clipMode & 3];
  mathAllowed = value[colorWindow.preventMode & 3];
}

}
