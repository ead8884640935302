/*
 * Reports the gun's buttons as a serial byte and moves its aim. The first read after a latch
 * change polls the buttons and fixes them for the whole report; the later reads just shift it out.
 * latchPointer moves x and y apart from this, and data and draw use the position it left.
 */
#include <superfamicom/controller/super-scope.hpp>

#include <superfamicom/controller/light-gun.hpp>

namespace SuperFamicom {

auto SuperScope::latch(bool level) -> void {
  if(latched == level) return;
  latched = level;
  counter = 0;
}

auto SuperScope::data() -> uint8_t {
  if(counter >= 8) return 1;

  if(counter == 0) {
    bool pressed = poll(DeviceID::SuperScope, Turbo) != 0;
    if(pressed && !oldturbo) turbo = !turbo;
    oldturbo = pressed;

    trigger = false;
    pressed = poll(DeviceID::SuperScope, Trigger) != 0;
    if(pressed) {
      // With turbo off, a trigger held on the picture over three reports gives 1, 0, 0:
      // triggerlock stays set until a report finds the button up. With turbo on it gives 1, 1, 1.
      if(turbo || !triggerlock) {
        trigger = true;
        triggerlock = true;
      }
    } else {
      triggerlock = false;
    }

    cursor = poll(DeviceID::SuperScope, Cursor) != 0;

    pause = false;
    pressed = poll(DeviceID::SuperScope, Pause) != 0;
    if(pressed) {
      if(!pauselock) {
        pause = true;
        pauselock = true;
      }
    } else {
      pauselock = false;
    }

    offscreen = !LightGun::onPicture(x, y, vblankLine());
  }

  switch(counter++) {
  case 0: return trigger && !offscreen;
  case 1: return cursor;
  case 2: return turbo;
  case 3: return pause;
  case 6: return offscreen;
  }
  return 0;
}

auto SuperScope::latchPointer() -> void {
  int16_t dx = poll(DeviceID::SuperScope, Xaxis);
  int16_t dy = poll(DeviceID::SuperScope, Yaxis);
  uint32_t line = vblankLine();
  LightGun::move(x, y, dx, dy, line);
  offscreen = !LightGun::onPicture(x, y, line);
  if(!offscreen) links.latchCounters(uint32_t(x), uint32_t(y));
}

auto SuperScope::draw(uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height) -> void {
  LightGun::drawCursor(data, pitch, width, height, x, y, vblankLine(), turbo ? LightGun::Red : LightGun::Green);
}

}
