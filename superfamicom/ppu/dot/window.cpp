/*
 * Fills the window registers at power-on and turns them into one word of hide and colour bits per
 * column. updateIdle drops the table and decides whether columns need it at all; columns refills
 * it on first use, calling column once per span. A register change therefore needs updateIdle
 * before the next column runs.
 */
#include <algorithm>

#include <superfamicom/ppu/ppu.hpp>

namespace SuperFamicom::Dot {

auto Window::power() -> void {
  Entropy& source = ppu.random();
  bool drawn = source.level() != Entropy::None;
  // A draw happens only when values are drawn, so statement order fixes which draw each register
  // gets.
  auto flag = [&] { return drawn && source.draw() != 0; };
  auto rule = [&] { return drawn ? uint8_t(source.draw() & 3) : uint8_t(0); };
  for(Layer* layer : {&bg1, &bg2, &bg3, &bg4, &obj}) {
    layer->window1Enable = flag();
    layer->window1Invert = flag();
    layer->window2Enable = flag();
    layer->window2Invert = flag();
    layer->windowLogic = rule();
    layer->windowMain = flag();
    layer->windowSub = flag();
  }
  colorWindow.window1Enable = flag();
  colorWindow.window1Invert = flag();
  colorWindow.window2Enable = flag();
  colorWindow.window2Invert = flag();
  colorWindow.windowLogic = rule();
  colorWindow.clipMode = rule();
  colorWindow.preventMode = rule();
  for(uint8_t* edge : {&window1Left, &window1Right, &window2Left, &window2Right}) {
    *edge = drawn ? uint8_t(source.draw()) : uint8_t(0);
  }
  mainVisible = false;
  mathAllowed = false;
  x = 0;
  updateIdle();
}

auto Window::updateIdle() -> void {
  tableValid = false;
  // Modes 1 and 2 follow the colour window, so either one rules out idling.
  idle = (colorWindow.clipMode == 0 || colorWindow.clipMode == 3) && (colorWindow.preventMode == 0 || colorWindow.preventMode == 3);
  for(const Layer* layer : {&bg1, &bg2, &bg3, &bg4, &obj}) {
    if((layer->window1Enable || layer->window2Enable) && (layer->windowMain || layer->windowSub)) idle = false;
  }
}

// The windows' decision for column x, from the edges and each layer's rule.
auto Window::column(uint32_t x) const -> uint16_t {
  // With left above right, such as 200 and 100, no column is inside; inverting that window covers
  // the whole line.
  bool in1 = window1Left <= x && x <= window1Right;
  bool in2 = window2Left <= x && x <= window2Right;
  auto hidden = [&](const auto& layer) {
    return combine(layer.window1Enable, in1 != layer.window1Invert, layer.window2Enable, in2 != layer.window2Invert, layer.windowLogic);
  };
  uint32_t bits = 0;
  const Layer* layers[5] = {&bg1, &bg2, &bg3, &bg4, &obj};
  for(uint32_t n = 0; n < 5; n++) {
    if(!hidden(*layers[n])) continue;
    if(layers[n]->windowMain) bits |= HideMain << n;
    if(layers[n]->windowSub) bits |= HideSub << n;
  }
  bool inside = hidden(colorWindow);
  // Mode 1 is true inside the colour window, mode 2 outside it.
  bool value[4] = {true, inside, !inside, false};
  if(value[colorWindow.clipMode & 3]) bits |= MainVisible;
  if(value[colorWindow.preventMode & 3]) bits |= MathAllowed;
  return uint16_t(bits);
}

auto Window::columns() -> const uint16_t* {
  if(tableValid) return table;
  // A column's value changes only where a window starts or ends.
  uint32_t edges[6] = {0, window1Left, window1Right + 1u, window2Left, window2Right + 1u, 256};
  std::sort(edges, edges + 6);
  for(uint32_t n = 0; n + 1 < 6; n++) {
    // Windows 10-20 and 15-255 sort to 0, 10, 15, 21, 256, 256: four spans, then an empty pair
    // that is skipped.
    uint32_t from = edges[n], to = edges[n + 1] < 256 ? edges[n + 1] : 256;
    if(from >= to) continue;
    uint16_t value = column(from);
    for(uint32_t x = from; x < to; x++) table[x] = value;
  }
  tableValid = true;
  return table;
}

}
