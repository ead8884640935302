#include <superfamicom/ppu/ppu.hpp>

namespace SuperFamicom::Dot {

auto Window::power() -> void {
  Entropy& source = ppu.random();
  bool drawn = source.level() != Entropy::None;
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
  idle = (colorWindow.clipMode == 0 || colorWindow.clipMode == 3) && (colorWindow.preventMode == 0 || colorWindow.preventMode == 3);
  for(const Layer* layer : {&bg1, &bg2, &bg3, &bg4, &obj}) {
    if((layer->window1Enable || layer->window2Enable) && (layer->windowMain || layer->windowSub)) idle = false;
  }
}

}
