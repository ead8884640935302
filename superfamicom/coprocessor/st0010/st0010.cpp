/*
 * Runs each command to completion inside the write that sets bit 7 of 0x21, so parameters and the
 * command number must already be in ram. Commands take their operands from fixed ram addresses
 * through rw and rd and leave results there through ww and wd, sometimes over the operands. Angles
 * are 16-bit fractions of a turn, 0x10000 being a full circle, and come from vectorToAngle, which
 * both command 1 and route use. The lookup tables are constant and apart from ram, the only state
 * that lasts between commands.
 */
#include <superfamicom/coprocessor/st0010/st0010.hpp>

#include <cmath>
#include <cstdlib>

namespace SuperFamicom {

ST0010 st0010;

namespace {

constexpr double Pi = 3.14159265358979323846;

struct Tables {
  int16_t sine[256];
  uint8_t arctan[32][32];
  int16_t scale[176];

  Tables() {
    for(int i = 0; i < 256; i++) sine[i] = int16_t(std::lround(std::sin(i * 2 * Pi / 256) * 32767));
    const int16_t corrections[][2] = {
      {120, 6392}, {131, -2411}, {147, -14733}, {163, -24812}, {206, -30851}, {227, -21402}, {231, -18867},
      {234, -16845}, {238, -14009}, {239, -13278}, {241, -11792}, {244, -9511}, {246, -7961}, {248, -6392},
      {252, -3211}, {254, -1607},
    };
    // These replace values the loop above has computed, so they must come after it: entry 120
    // rounds to 6393 by the formula but has to be 6392.
    for(auto& entry : corrections) sine[entry[0]] = entry[1];
    // Row 0 holds 128 even where x is not zero; vectorToAngle makes up the missing quarter turn
    // when y1 is 0.
    for(int x = 0; x < 32; x++) arctan[0][x] = 128;
    for(int y = 1; y < 32; y++) {
      // Entries run from 128 to 191, an eighth of a turn being 32: x = y gives 160.
      for(int x = 0; x < 32; x++) arctan[y][x] = uint8_t(128 + std::lround(std::atan2(double(x), double(y)) * 128 / Pi));
    }
    arctan[8][31] = 181;
    arctan[9][10] = 160;
    for(int i = 0; i < 176; i++) scale[i] = int16_t(std::lround(7885 / (i + 8.8)));
  }
};

auto tables() -> const Tables& {
  static const Tables built;
  return built;
}

}

auto ST0010::sine(uint16_t t) -> int16_t { return tables().sine[(t >> 8) & 0xff]; }
// A quarter turn is 64 entries, and the mask wraps it: t = 0 reads sine[64], 32767.
auto ST0010::cosine(uint16_t t) -> int16_t { return tables().sine[((t >> 8) + 64) & 0xff]; }
auto ST0010::arctan(uint32_t y, uint32_t x) -> uint8_t { return tables().arctan[y & 31][x & 31]; }
auto ST0010::mode7Scale(uint32_t i) -> int16_t { return i < 176 ? tables().scale[i] : 0; }

// Turns the vector into the quadrant where both parts are non-negative, shrinks it to table size,
// then puts the quadrant back with an exclusive or. (10, 10) finds 160 and gives 0xa000; the zero
// vector gives 0xc000.
auto ST0010::vectorToAngle(int16_t x0, int16_t y0) -> Angle {
  // In 32 bits, so that -32768 negates to a positive length that the
  // halving brings into the table.
  int32_t x = x0, y = y0;
  Angle angle{x, y, 0, 0};
  if(x < 0 && y < 0) angle = {-x, -y, 0x8000, 0};
  else if(x < 0) angle = {y, -x, 0xc000, 0};
  else if(y < 0) angle = {-y, x, 0x4000, 0};
  while(angle.x1 > 31 || angle.y1 > 31) {
    // A part stops at 1, so a small nonzero part never vanishes: (1000, 3) ends as (31, 1).
    if(angle.x1 > 1) angle.x1 >>= 1;
    if(angle.y1 > 1) angle.y1 >>= 1;
  }
  // Completes row 0 of the table: (5, 0) gives 0x8000 ^ 0x4000 = 0xc000, just past the 0xbf00 that
  // the steepest entry yields.
  if(angle.y1 == 0) angle.quadrant += 0x4000;
  angle.theta = uint16_t((arctan(uint32_t(angle.y1), uint32_t(angle.x1)) << 8) ^ angle.quadrant);
  return angle;
}

// Low byte first; each byte's address wraps separately within the 4 KiB.
auto ST0010::rw(uint32_t a) const -> int16_t { return int16_t(ram[a & 0xfff] | ram[(a + 1) & 0xfff] << 8); }
auto ST0010::rd(uint32_t a) const -> int32_t { return int32_t(uint32_t(uint16_t(rw(a))) | uint32_t(uint16_t(rw(a + 2))) << 16); }

auto ST0010::ww(uint32_t a, int64_t v) -> void {
  ram[a & 0xfff] = uint8_t(v);
  ram[(a + 1) & 0xfff] = uint8_t(v >> 8);
}

auto ST0010::wd(uint32_t a, int64_t v) -> void {
  ww(a, v);
  ww(a + 2, v >> 16);
}

auto ST0010::read(uint32_t address, uint8_t) -> uint8_t { return ram[address & 0xfff]; }

auto ST0010::write(uint32_t address, uint8_t data) -> void {
  ram[address & 0xfff] = data;
  // The byte is stored before this test, and bit 7 drops only after the command, which tells the
  // S-CPU that the results are ready.
  if((address & 0xfff) == 0x21 && (data & 0x80)) {
    run(ram[0x20]);
    ram[0x21] &= 0x7f;
  }
}

auto ST0010::run(uint8_t command) -> void {
  switch(command) {
  case 1: {
    auto angle = vectorToAngle(rw(0x00), rw(0x02));
    ww(0x00, angle.x1), ww(0x02, angle.y1), ww(0x04, angle.quadrant), ww(0x10, angle.theta);
    break;
  }
  case 2: {
    // The list at 0x40 has room for 32 words before its partner at 0x80.
    int32_t n = rw(0x24);
    if(n > 32) n = 32;
    // Bubble sort into descending unsigned order. Each pass sinks the smallest remaining key to
    // last; a count below 2, negative ones included, does nothing.
    for(int32_t last = n - 1; last > 0; last--) {
      bool swapped = false;
      for(int32_t i = 0; i < last; i++) {
        uint16_t first = uint16_t(rw(0x40 + 2 * i)), second = uint16_t(rw(0x40 + 2 * (i + 1)));
        // Strictly less, so equal keys keep their order, and the partner words move with their
        // keys.
        if(first < second) {
          ww(0x40 + 2 * i, second), ww(0x40 + 2 * (i + 1), first);
          int16_t a = rw(0x80 + 2 * i), b = rw(0x80 + 2 * (i + 1));
          ww(0x80 + 2 * i, b), ww(0x80 + 2 * (i + 1), a);
          swapped = true;
        }
      }
      if(!swapped) break;
    }
    break;
  }
  case 3: {
    int64_t m = rw(0x04);
    // 64-bit, because -32768 times -32768 doubled is 2^31, one more than int32_t holds.
    wd(0x10, int64_t(rw(0x00)) * m * 2);
    wd(0x14, int64_t(rw(0x02)) * m * 2);
    break;
  }
  case 4: {
    int32_t x = rw(0x00), y = rw(0x02);
    // The sum is a signed 32-bit register: -32768 squared twice overflows to a negative.
    int32_t sum = int32_t(uint32_t(y * y) + uint32_t(x * x));
    ww(0x10, sum < 0 ? 0 : int64_t(std::sqrt(double(sum))));
    break;
  }
  case 5: route(); break;
  case 6: wd(0x10, int64_t(rw(0x00)) * rw(0x02) * 2); break;
  case 7: {
    uint16_t t = uint16_t(rw(0x00));
    // Fills four adjoining tables of 176 words from 0xf0 to 0x66f, the cosine one twice.
    for(uint32_t i = 0; i < 176; i++) {
      int32_t c = (int32_t(mode7Scale(i)) * cosine(t)) >> 15;
      int32_t s = (int32_t(mode7Scale(i)) * sine(t)) >> 15;
      ww(0xf0 + 2 * i, c);
      ww(0x510 + 2 * i, c);
      ww(0x250 + 2 * i, s);
      // The complement is -s - 1, so 100 becomes -101, while zero stays zero instead of turning
      // into -1.
      ww(0x3b0 + 2 * i, s == 0 ? 0 : ~s);
    }
    break;
  }
  case 8: {
    int32_t x0 = rw(0x00), y0 = rw(0x02);
    uint16_t t = uint16_t(rw(0x04));
    // Each product is shifted down before the sum, so each rounds downwards by itself: at t = 0,
    // 100 becomes 99 but -100 stays -100.
    ww(0x10, ((y0 * sine(t)) >> 15) + ((x0 * cosine(t)) >> 15));
    ww(0x12, ((y0 * cosine(t)) >> 15) - ((x0 * sine(t)) >> 15));
    break;
  }
  }
}

// Moves the car one step: find the angle to the target, adjust speed, turn, test for arrival, then
// advance. Positions are 16.16 fixed point.
auto ST0010::route() -> void {
  int16_t yTarget = rw(0xc0), xTarget = rw(0xc2);
  int32_t yPos = rd(0xc4), xPos = rd(0xc8);
  uint16_t rot = uint16_t(rw(0xcc));
  uint16_t speed = uint16_t(rw(0xd4)), accel = uint16_t(rw(0xd6)), speedMax = uint16_t(rw(0xd8));
  int16_t system = rw(0xda);
  uint16_t flags = uint16_t(rw(0xdc));
  int16_t yNext = rw(0xde), xNext = rw(0xe0);

  ww(0xd2, 0xffff);
  // Cleared only after system has been read, so a later run sees zero unless the word is written
  // again.
  ww(0xda, 0);

  int16_t dy = int16_t(yTarget - (yPos >> 16));
  int16_t dx = int16_t(xTarget - (xPos >> 16));
  uint16_t o = vectorToAngle(dy, dx).theta;

  bool wrapped = false;
  int32_t d = int32_t(o) - int32_t(rot);
  // Shifting both angles by half a turn makes plain comparison follow the shorter way round:
  // 0xf000 against 0x1000 becomes 0x7000 against 0x9000, a difference of -0x2000.
  if(std::abs(d) > 0x8000) {
    o = uint16_t(o + 0x8000);
    rot = uint16_t(rot + 0x8000);
    wrapped = true;
    d = int32_t(o) - int32_t(rot);
  }
  uint32_t distance = uint32_t(std::abs(d));

  uint16_t old = speed;
  if(distance == 0x8000) speed = 0x100;
  else if(distance >= 0x1000) speed = uint16_t(speed - (distance >> 4));
  else {
    uint16_t faster = uint16_t(speed + accel);
    speed = faster < speedMax ? faster : speedMax;
  }
  // A jump this large counts as 16-bit wraparound: 0x100 less 0x200 gives 0xff00 and is brought
  // back to 0.
  if(std::abs(int32_t(old) - int32_t(speed)) > 0x8000) speed = old < speed ? 0 : 0xff00;

  if(o > rot && o - rot > 0x80) rot = uint16_t(rot + 0x280);
  else if(o < rot && rot - o >= 0x80) rot = uint16_t(rot - 0x280);
  if(wrapped) rot = uint16_t(rot - 0x8000);

  // Unlike dx, this includes the position's fraction and rounds down: target 100 from position
  // 100.5 gives -1.
  int32_t ddx = int32_t(uint32_t(int32_t(xTarget)) * 65536u - uint32_t(xPos)) >> 16;
  int32_t ddy = int32_t(uint32_t(int32_t(yTarget)) * 65536u - uint32_t(yPos)) >> 16;
  // system picks the axis that must match closely; the other has a wide margin.
  bool arrived = system ? (ddy >= -8 && ddy <= 6 && ddx >= -128 && ddx <= 126)
                        : (ddx >= -8 && ddx <= 6 && ddy >= -128 && ddy <= 126);
  if(arrived) {
    xTarget = int16_t(xNext & 0x7fff);
    yTarget = yNext;
    flags |= 0x08;
  }

  int32_t step = speed >> 8;
  // Subtracted because the angles point away from the target. With rot 0x8000 and speed 0x800, x
  // grows by 0x4000, a quarter unit. The mask keeps the whole part within 13 bits.
  xPos = int32_t((uint32_t(xPos) - uint32_t((cosine(rot) >> 5) * step * 2)) & 0x1fffffff);
  yPos = int32_t((uint32_t(yPos) - uint32_t((sine(rot) >> 5) * step * 2)) & 0x1fffffff);

  ww(0xc0, yTarget), ww(0xc2, xTarget), wd(0xc4, yPos), wd(0xc8, xPos);
  ww(0xcc, rot), ww(0xd4, speed), ww(0xdc, flags);
}

auto ST0010::power() -> void {
  for(auto& byte : ram) byte = 0;
}

auto ST0010::serialize(molv::serializer& s) -> void { s.array(ram); }

}
