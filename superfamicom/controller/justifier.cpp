/*
 * Runs one or two light guns through a single port. Latch releases choose the active gun,
 * latchPointer aims it once a frame, and data shifts out the report, polling the buttons at its
 * first bit.
 */
#include <superfamicom/controller/justifier.hpp>

#include <superfamicom/controller/light-gun.hpp>

namespace SuperFamicom {

Justifier::Justifier(uint32_t port, bool chained)
: Controller(port), chained(chained), device(chained ? DeviceID::Justifiers : DeviceID::Justifier) {
  // One gun starts in the centre, two side by side; a missing second gun
  // sits off the picture.
  if(chained) {
    player1.x = 112, player1.y = 120;
    player2.x = 144, player2.y = 120;
  } else {
    player1.x = 128, player1.y = 120;
    player2.x = -1, player2.y = -1;
  }
}

auto Justifier::latch(bool level) -> void {
  if(latched == level) return;
  latched = level;
  counter = 0;
  // The guns take turns even when only one is plugged in.
  if(!level) active = !active;
}

auto Justifier::data() -> uint8_t {
  if(counter >= 32) return 1;

  // Polled once per report, so triggers and start buttons cannot change between its bits.
  if(counter == 0) {
    player1.trigger = poll(device, Trigger) != 0;
    player1.start = poll(device, Start) != 0;
    // A missing second gun is not polled here, so bits 25 and 27 stay 0.
    if(chained) {
      player2.trigger = poll(device, SecondGun + Trigger) != 0;
      player2.start = poll(device, SecondGun + Start) != 0;
    }
  }

  // Bits 12-23 are the signature 1110 0101 0101.
  static constexpr uint32_t signature = 0xe55;
  uint32_t n = counter++;
  // Sent highest bit first: n = 12 shifts by 11 and gives 1, n = 15 shifts by 8 and gives 0.
  if(n >= 12 && n <= 23) return signature >> (23 - n) & 1;
  switch(n) {
  case 24: return player1.trigger;
  case 25: return player2.trigger;
  case 26: return player1.start;
  case 27: return player2.start;
  case 28: return active;
  }
  return 0;
}

auto Justifier::latchPointer() -> void {
  // With a single gun, player2's turns still poll inputs 4 and 5, so the axis polls follow the
  // same pattern in both modes.
  Player& gun = active ? player1 : player2;
  uint32_t first = active ? 0 : SecondGun;
  int16_t dx = poll(device, first + Xaxis);
  int16_t dy = poll(device, first + Yaxis);
  uint32_t line = vblankLine();
  LightGun::move(gun.x, gun.y, dx, dy, line);
  if(LightGun::onPicture(gun.x, gun.y, line)) links.latchCounters(uint32_t(gun.x), uint32_t(gun.y));
}

auto Justifier::draw(uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height) -> void {
  uint32_t line = vblankLine();
  LightGun::drawCursor(data, pitch, width, height, player1.x, player1.y, line, LightGun::Green);
  if(chained) LightGun::drawCursor(data, pitch, width, height, player2.x, player2.y, line, LightGun::Red);
}

}
