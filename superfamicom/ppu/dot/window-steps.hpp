#pragma once

// The window unit's column step, inline for the dot schedule.

#include <superfamicom/ppu/ppu.hpp>

namespace SuperFamicom::Dot {

inline auto Window::run() -> void {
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
  auto mask = [&](const Layer& layer, uint8_t& main, uint8_t& sub) {
    if(!hidden(layer)) return;
    if(layer.windowMain) main = 0;
    if(layer.windowSub) sub = 0;
  };
  mask(bg1, ppu.bg1.mainOutput.priority, ppu.bg1.subOutput.priority);
  mask(bg2, ppu.bg2.mainOutput.priority, ppu.bg2.subOutput.priority);
  mask(bg3, ppu.bg3.mainOutput.priority, ppu.bg3.subOutput.priority);
  mask(bg4, ppu.bg4.mainOutput.priority, ppu.bg4.subOutput.priority);
  mask(obj, ppu.obj.above.priority, ppu.obj.below.priority);

  bool inside = hidden(colorWindow);
  bool value[4] = {true, inside, !inside, false};
  mainVisible = value[colorWindow.clipMode & 3];
  mathAllowed = value[colorWindow.preventMode & 3];
}

}
