/*
 * Serves an 8 KB window of 3 KB RAM and a register page to the CPU, and runs the arithmetic and
 * copy commands started from it. A write to 0x1f47 starts transfer() and one to 0x1f4f leads to
 * command(), both by way of trigger(), and the work is done before write() returns. Parameters and
 * results pass through the registers from 0x1f80 up and through RAM, so the game has to fill them
 * before the triggering write. The wire, vector and r fields are working state shared between the
 * operations, which makes the order of calls matter.
 */
#include <superfamicom/coprocessor/cx4/cx4.hpp>

#include <cmath>
#include <cstring>

#include <molv/serializer.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/memory/bus.hpp>

namespace SuperFamicom {

Cx4 cx4;

uint32_t Cx4::sineTable[256];
int16_t Cx4::cosine512[512];
int16_t Cx4::sine512[512];

const uint8_t Cx4::immediateData[48] = {
  0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00,
  0xff, 0xff, 0x00, 0x00, 0x80, 0xff, 0xff, 0x7f, 0x00, 0x80, 0x00, 0xff, 0x7f, 0x00, 0xff, 0x7f,
  0xff, 0x7f, 0xff, 0xff, 0x00, 0x00, 0x01, 0xff, 0xff, 0xfe, 0x00, 0x01, 0x00, 0xff, 0xfe, 0x00,
};

namespace {
  const double pi = 3.14159265358979323846;

  // The one instance below fills the tables during static initialisation. A static initialiser in
  // another source file may run earlier and would still find them zero.
  struct TableBuilder {
    TableBuilder() {
      for(uint32_t i = 0; i < 128; i++) {
        // Quarter waves with 16 fractional bits: i = 64 gives 46340 (0xb504). The floor moves the
        // negated half away from zero, so entry 128 + 64 is -46341, kept in 24 bits as 0xff4afb.
        Cx4::sineTable[i] = uint32_t(std::floor(std::sin(i * pi / 256) * 65536));
        Cx4::sineTable[128 + i] = uint32_t(int32_t(std::floor(-std::sin(i * pi / 256) * 65536))) & 0xffffff;
      }
      // The negated entries for i = 71 and i = 111 have fixed values and so must be set after the
      // loop.
      Cx4::sineTable[199] = 0xff3c1e;
      Cx4::sineTable[239] = 0xff058d;
      // Scaled by 32768, 1.0 is one more than int16_t holds; the limits keep both peaks at 32767
      // in size.
      auto limit = [](double v) -> int16_t {
        int32_t t = int32_t(std::trunc(v * 32768));
        return int16_t(t > 32767 ? 32767 : t < -32767 ? -32767 : t);
      };
      for(uint32_t i = 0; i < 512; i++) {
        Cx4::cosine512[i] = limit(std::cos(i * 2 * pi / 512));
        Cx4::sine512[i] = limit(std::sin(i * 2 * pi / 512));
      }
    }
  } tableBuilder;

  // Bit 23 moves into the sign bit and is spread on the way back, so 0xffffff becomes -1. Bits 24
  // to 31 of x are dropped.
  auto sign24(uint32_t x) -> int64_t { return int64_t(int32_t(x << 8) >> 8); }

  // Truncated toward 0 and cut to 16 bits; what no integer holds (a
  // division by a zero depth) gives 0.
  auto cut16(double value) -> int16_t {
    // The bound lies just under 2^63, since converting a larger double to int64_t is undefined. In
    // range, 70000.7 becomes 70000 and then 4464.
    if(!std::isfinite(value) || std::fabs(value) >= 9.0e18) return 0;
    return int16_t(uint16_t(uint64_t(int64_t(std::trunc(value)))));
  }
}

// The window repeats every 0x2000 bytes. Addresses between the RAM and the register page return
// what was last on the CPU's bus.
auto Cx4::read(uint32_t address, uint8_t) -> uint8_t {
  uint32_t a = address & 0x1fff;
  if(a < 0xc00) return ram[a];
  if(a >= 0x1f00) return reg[a & 0xff];
  return cpu.busData;
}

auto Cx4::write(uint32_t address, uint8_t data) -> void {
  uint32_t a = address & 0x1fff;
  if(a < 0xc00) {
    ram[a] = data;
    return;
  }
  if(a < 0x1f00) return;
  // The byte is stored before the trigger test, so a command can read its own code back from the
  // register.
  reg[a & 0xff] = data;
  if(a != 0x1f47 && a != 0x1f4f) return;
  if(running) {
    deferred = a;
    deferredData = data;
    return;
  }
  // Must be set before trigger(): transfers and commands write through this same function and may
  // land on a trigger register.
  running = true;
  trigger(a, data);
  if(deferred) {
    uint32_t next = deferred;
    deferred = 0;
    trigger(next, deferredData);
    // Drops a trigger that the deferred run has itself caused, so one write starts at most two
    // runs.
    deferred = 0;
  }
  running = false;
}

auto Cx4::trigger(uint32_t a, uint8_t data) -> void {
  if(a == 0x1f47) return transfer();
  // With 0x0e selected, a byte with bits 0, 1, 6 and 7 clear is not a command: its middle bits go
  // to register 0x80, so 0x3c stores 0x0f.
  if(reg[0x4d] == 0x0e && (data & 0xc3) == 0) {
    reg[0x80] = data >> 2;
    return;
  }
  command(data);
}

auto Cx4::transfer() -> void {
  // All three parameters are read before copying, because the copy may overwrite these registers.
  // A count of 0 copies nothing.
  uint32_t source = reg[0x40] | reg[0x41] << 8 | reg[0x42] << 16;
  uint32_t count = reg[0x43] | reg[0x44] << 8;
  uint32_t target = reg[0x45] | reg[0x46] << 8;
  for(uint32_t i = 0; i < count; i++) {
    write((target + i) & 0xffff, bus.read((source + i) & 0xffffff, 0));
  }
}

// Register triples are 24 bits, low byte first, from 0x80: n = 5 lies at 0x8f to 0x91. The result
// is not sign-extended.
auto Cx4::ldr(uint32_t n) const -> uint32_t {
  uint32_t at = 0x80 + n * 3;
  return reg[at] | reg[at + 1] << 8 | reg[at + 2] << 16;
}

// Stores straight into reg without passing write(), so it cannot start anything. Bits 24 to 31 of
// the value are lost.
auto Cx4::str(uint32_t n, uint32_t value) -> void {
  uint32_t at = 0x80 + n * 3;
  reg[at] = uint8_t(value);
  reg[at + 1] = uint8_t(value >> 8);
  reg[at + 2] = uint8_t(value >> 16);
}

auto Cx4::readw(uint32_t address) -> uint16_t {
  return uint16_t(read(address, 0) | read(address + 1, 0) << 8);
}

auto Cx4::readl(uint32_t address) -> uint32_t {
  return read(address, 0) | read(address + 1, 0) << 8 | read(address + 2, 0) << 16;
}

// Both bytes go through write(), low byte first, so the address is folded into the window and a
// trigger register reacts.
auto Cx4::writew(uint32_t address, uint16_t value) -> void {
  write(address, uint8_t(value));
  write(address + 1, uint8_t(value >> 8));
}

auto Cx4::writel(uint32_t address, uint32_t value) -> void {
  write(address, uint8_t(value));
  write(address + 1, uint8_t(value >> 8));
  write(address + 2, uint8_t(value >> 16));
}

// Signed 24 by 24 bit product, split into two 24-bit halves. With x = 0xffffff (-1) and y = 2, lo
// is 0xfffffe and hi is 0xffffff.
auto Cx4::mul(uint32_t x, uint32_t y, uint32_t& lo, uint32_t& hi) -> void {
  uint64_t product = uint64_t(sign24(x) * sign24(y));
  lo = uint32_t(product) & 0xffffff;
  hi = uint32_t(product >> 24) & 0xffffff;
}

// 512 steps to the turn, folded onto a quarter wave. The mirroring by XOR maps 0x80 to 0x7f, so
// the peak reads entry 127 and stays just below 1.0.
auto Cx4::sin(uint32_t x) -> uint32_t {
  uint32_t i = x & 0x1ff;
  if(i & 0x100) i ^= 0x1ff;
  if(i & 0x80) i ^= 0xff;
  // The folded index is left in r0 as a side effect, and commands 0x10 and 0x13 store it back to
  // the registers.
  r0 = i;
  return x & 0x100 ? sineTable[i + 128] : sineTable[i];
}

auto Cx4::cos(uint32_t x) -> uint32_t {
  return sin(x + 0x80);
}

// Rotates the point about x, y and z in turn, then scales by wireScale / 256. Here wireX2, wireY2
// and wireDistance hold the three angles, 128 steps to the turn; they are left unchanged, so a
// second point can follow at once.
auto Cx4::transformScaled() -> void {
  auto angle = [](int16_t v) { return -v * 2 * pi / 128; };
  double x = wireX, y = wireY, z = wireZ;
  double t = angle(wireX2);
  double y1 = y * std::cos(t) - z * std::sin(t);
  double z1 = y * std::sin(t) + z * std::cos(t);
  t = angle(wireY2);
  double x1 = x * std::cos(t) + z1 * std::sin(t);
  t = angle(wireDistance);
  double x2 = x1 * std::cos(t) - y1 * std::sin(t);
  double y2 = x1 * std::sin(t) + y1 * std::cos(t);
  wireX = cut16(x2 * wireScale / 256);
  wireY = cut16(y2 * wireScale / 256);
}

auto Cx4::transformPerspective() -> void {
  auto angle = [](int16_t v) { return -v * 2 * pi / 128; };
  double x = wireX, y = wireY, z = wireZ - 0x95;
  double t = angle(wireX2);
  double y1 = y * std::cos(t) - z * std::sin(t);
  double z1 = y * std::sin(t) + z * std::cos(t);
  t = angle(wireY2);
  double x1 = x * std::cos(t) + z1 * std::sin(t);
  double z2 = -x * std::sin(t) + z1 * std::cos(t);
  t = angle(wireDistance);
  double x2 = x1 * std::cos(t) - y1 * std::sin(t);
  double y2 = x1 * std::sin(t) + y1 * std::cos(t);
  // At z2 = 0 the two 0x95 factors cancel and the point is scaled by wireScale / 144. A depth of 0
  // gives infinity or NaN, which cut16() turns into 0.
  double depth = 144 * (z2 + 0x95);
  wireX = cut16(x2 * wireScale / depth * 0x95);
  wireY = cut16(y2 * wireScale / depth * 0x95);
}

// Turns the end points in the wire fields into a step per pixel with 8 fractional bits and a count
// in wireDistance. The longer axis moves by 256: dx = 10, dy = 5 gives steps 256 and 128 and a
// count of 11, both ends included. Equal end points give a count of 0, which callers must handle.
auto Cx4::lineSteps() -> void {
  int32_t dx = int16_t(wireX2 - wireX), dy = int16_t(wireY2 - wireY);
  wireX = int16_t(dx);
  wireY = int16_t(dy);
  int32_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  if(ax > ay) {
    wireDistance = int16_t(ax + 1);
    wireY = int16_t(256 * dy / ax);
    wireX = dx < 0 ? -256 : 256;
  } else if(dy) {
    wireDistance = int16_t(ay + 1);
    wireX = int16_t(256 * dx / ay);
    wireY = dy < 0 ? -256 : 256;
  } else {
    wireDistance = 0;
  }
}

// Copies the table from start to its end. Addresses at 0xc00 and above within each 4 KB are
// skipped, yet the pointer still advances and is left in triple 0.
auto Cx4::immediateCopy(uint32_t start) -> void {
  uint32_t p = ldr(0);
  for(uint32_t i = start; i < 48; i++) {
    if((p & 0xfff) < 0xc00) ram[p & 0xfff] = immediateData[i];
    p++;
  }
  r0 = p;
  str(0, p);
}

// Writes a left and a right edge for 225 lines to 0x800 and 0x900. The tangents have 16 fractional
// bits: angle 64 gives 65536, which moves an edge one pixel per line.
auto Cx4::trapezoid() -> void {
  int32_t tangent[2];
  uint32_t angles[2] = {uint32_t(readw(0x1f8c) & 0x1ff), uint32_t(readw(0x1f8f) & 0x1ff)};
  for(uint32_t e = 0; e < 2; e++) {
    int32_t c = cosine512[angles[e]];
    tangent[e] = c ? int32_t(int64_t(sine512[angles[e]]) * 65536 / c) : INT32_MIN;
  }
  int16_t y = int16_t(readw(0x1f83) - readw(0x1f89));
  int16_t x86 = int16_t(readw(0x1f86)), x80 = int16_t(readw(0x1f80)), x93 = int16_t(readw(0x1f93));
  for(uint32_t j = 0; j < 225; j++, y++) {
    int16_t left, right;
    if(y < 0) {
      left = 1;
      right = 0;
    } else {
      // The products are taken at 64 bits and wrap to the 32 of the hardware.
      int32_t p1 = int32_t(uint32_t(int64_t(y) * tangent[0]));
      int32_t p2 = int32_t(uint32_t(int64_t(y) * tangent[1]));
      left = int16_t((p1 >> 16) + x86 - x80);
      right = int16_t((p2 >> 16) + x86 + x93 - x80);
      // An empty line is coded as left greater than right, 1 and 0 or 255 and 254. Partly visible
      // spans are cut to 0 to 255: -20 to 300 becomes 0 to 255.
      if(left < 0 && right < 0) left = 1, right = 0;
      else if(left < 0) left = 0, right = right > 255 ? 255 : right;
      else if(left > 255 && right > 255) left = 255, right = 254;
      else if(left > 255) left = 255, right = right < 0 ? 0 : right;
      else right = right < 0 ? 0 : right > 255 ? 255 : right;
    }
    ram[0x800 + j] = uint8_t(left);
    ram[0x900 + j] = uint8_t(right);
  }
}

auto Cx4::command(uint8_t code) -> void {
  uint32_t lo, hi;
  switch(code) {
  case 0x05: {
    uint32_t d = readw(0x1f83);
    // The quotient is truncated before multiplying, which loses low bits: d = 3 with a factor of 6
    // gives 21845 * 6 >> 8 = 511, not 512.
    uint32_t result = d ? (65536 / d) * readw(0x1f81) : 0;
    writew(0x1f80, uint16_t(result >> 8));
    return;
  }
  case 0x0d: {
    vectorX = int16_t(readw(0x1f80));
    vectorY = int16_t(readw(0x1f83));
    vectorTarget = int16_t(readw(0x1f86));
    double length = std::sqrt(double(vectorY) * vectorY + double(vectorX) * vectorX);
    if(length == 0) {
      vectorX = vectorY = 0;
    } else {
      // Scales the vector to slightly under the target length: (3, 4) with target 100 has f = 20
      // and gives x = 58, y = 79.
      double f = vectorTarget / length;
      vectorY = int16_t(int32_t(std::trunc(vectorY * f * 0.99)));
      vectorX = int16_t(int32_t(std::trunc(f * vectorX * 0.98)));
    }
    writew(0x1f89, uint16_t(vectorX));
    writew(0x1f8c, uint16_t(vectorY));
    return;
  }
  case 0x10: case 0x13: {
    r0 = ldr(0);
    r1 = ldr(1);
    r4 = r0 & 0x1ff;
    if(code == 0x10) r1 = r1 & 0x8000 ? r1 | 0xffff8000 : r1 & 0x7fff;
    // cos() must come before sin(), since the r0 stored below is the index the last call left.
    mul(cos(r4), r1, lo, hi);
    // Joins the halves into the product shifted right by 16 for 0x10, or by 8 for 0x13, which
    // keeps 8 fractional bits. A radius of 256 at angle 0 gives 255 and 65531, as the cosine is
    // 65531 / 65536.
    r5 = code == 0x10 ? lo >> 16 & 0xff : lo >> 8 & 0xffff;
    r2 = code == 0x10 ? (hi << 8) + r5 : (hi << 16) + r5;
    mul(sin(r4), r1, lo, hi);
    r5 = code == 0x10 ? lo >> 16 & 0xff : lo >> 8 & 0xffff;
    r3 = code == 0x10 ? (hi << 8) + r5 : (hi << 16) + r5;
    str(0, r0); str(1, r1); str(2, r2); str(3, r3); str(4, r4); str(5, r5);
    return;
  }
  case 0x15:
    vectorX = int16_t(readw(0x1f80));
    vectorY = int16_t(readw(0x1f83));
    vectorLength = int16_t(int32_t(std::trunc(std::sqrt(double(vectorX) * vectorX + double(vectorY) * vectorY))));
    writew(0x1f80, uint16_t(vectorLength));
    return;
  case 0x1f:
    vectorX = int16_t(readw(0x1f80));
    vectorY = int16_t(readw(0x1f83));
    if(!vectorX) {
      vectorAngle = vectorY > 0 ? 0x080 : 0x180;
    } else {
      // The arctangent covers half a turn, so a negative x adds the other half: (-1, 1) gives -64
      // + 256 = 0xc0.
      int32_t a = int32_t(std::trunc(std::atan(double(vectorY) / vectorX) / (2 * pi) * 512));
      vectorAngle = int16_t((a + (vectorX < 0 ? 0x100 : 0)) & 0x1ff);
    }
    writew(0x1f86, uint16_t(vectorAngle));
    return;
  case 0x22: return trapezoid();
  case 0x25:
    r0 = ldr(0);
    r1 = ldr(1);
    mul(r0, r1, lo, hi);
    r0 = lo;
    r1 = hi;
    str(0, r0);
    str(1, r1);
    return;
  case 0x2d:
    wireX = int16_t(readw(0x1f81));
    wireY = int16_t(readw(0x1f84));
    wireZ = int16_t(readw(0x1f87));
    wireX2 = read(0x1f89, 0);
    wireY2 = read(0x1f8a, 0);
    wireDistance = read(0x1f8b, 0);
    wireScale = int16_t(readw(0x1f90));
    transformScaled();
    writew(0x1f80, uint16_t(wireX));
    writew(0x1f83, uint16_t(wireY));
    return;
  case 0x40:
    r0 = 0;
    for(uint32_t n = 0; n < 0x800; n++) r0 += ram[n];
    str(0, r0);
    return;
  case 0x54:
    r0 = ldr(0);
    mul(r0, r0, lo, hi);
    r1 = lo;
    r2 = hi;
    str(1, r1);
    str(2, r2);
    return;
  case 0x5c:
    str(0, 0);
    return immediateCopy(0);
  case 0x89:
    str(0, 0x054336);
    str(1, 0xffffff);
    return;
  }
  // Even codes enter the table three bytes further on for each step: 0x5e starts at 0 and 0x7c at
  // 45, copying the last three bytes.
  if(code >= 0x5e && code <= 0x7c && !(code & 1)) return immediateCopy((code - 0x5e) / 2 * 3);
  if(code == 0x00) return spriteFunctions();
  if(code == 0x01) {
    std::memset(ram + 0x300, 0, 0xc00 - 0x300);
    return drawWireframe();
  }
}

auto Cx4::power() -> void {
  std::memset(ram, 0, sizeof ram);
  std::memset(reg, 0, sizeof reg);
  running = false;
  deferred = 0;
}

// running and deferred are left out because both are back at rest whenever write() has returned.
auto Cx4::serialize(molv::serializer& s) -> void {
  s.array(ram);
  s.array(reg);
  for(uint32_t* r : {&r0, &r1, &r2, &r3, &r4, &r5, &r6, &r7, &r8, &r9, &r10, &r11, &r12, &r13, &r14, &r15}) s.integer(*r);
  for(int16_t* v : {&wireX, &wireY, &wireZ, &wireX2, &wireY2, &wireDistance, &wireScale,
                    &vectorX, &vectorY, &vectorAngle, &vectorLength, &vectorTarget}) s.integer(*v);
}

}
