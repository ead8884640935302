/*
 * Answers bus accesses to the receiver's register window, mostly by storing bytes and handing them
 * back. The constructor maps the window and the destructor unmaps it, so the object must stay at
 * its address while mapped. A few registers do more: 0x2192 reads out a clock frame byte by byte,
 * and a write to 0x2191 restarts that frame.
 */
#include <superfamicom/expansion/satellaview.hpp>

#include <superfamicom/memory/bus.hpp>

namespace SuperFamicom {

LocalTime (*Satellaview::clock)() = hostLocalTime;

namespace {
  constexpr const char* window = "00-3f,80-bf:2188-219f";
}

Satellaview::Satellaview() {
  bus.map({&Satellaview::read, this}, {&Satellaview::write, this}, window, 0, 0, 0);
}

Satellaview::~Satellaview() {
  bus.unmap(window);
}

auto Satellaview::read(uint32_t address, uint8_t data) -> uint8_t {
  switch(address & 0xffff) {
  case 0x2188: return regs.r2188;
  case 0x2189: return regs.r2189;
  case 0x218a: return regs.r218a;
  case 0x218c: return regs.r218c;
  case 0x218e: return regs.r218e;
  case 0x218f: return regs.r218f;
  case 0x2190: return regs.r2190;
  // Reading has a side effect: it moves the frame on by one byte.
  case 0x2192: return nextClockByte();
  case 0x2193: return regs.r2193 & 0xf3;
  case 0x2194: return regs.r2194;
  case 0x2196: return regs.r2196;
  case 0x2197: return regs.r2197;
  case 0x2199: return regs.r2199;
  }
  // Addresses without a case, such as the write-only 0x218b and 0x2191, give back the data passed
  // in.
  return data;
}

auto Satellaview::write(uint32_t address, uint8_t data) -> void {
  switch(address & 0xffff) {
  case 0x2188: regs.r2188 = data; break;
  case 0x2189: regs.r2189 = data; break;
  case 0x218a: regs.r218a = data; break;
  case 0x218b: regs.r218b = data; break;
  case 0x218c: regs.r218c = data; break;
  case 0x218e: regs.r218e = data; break;
  case 0x218f:
    // The written value plays no part.
    regs.r218e = uint8_t(regs.r218f - (regs.r218e >> 1));
    regs.r218f = uint8_t(regs.r218f >> 1);
    break;
  case 0x2191:
    regs.r2191 = data;
    rtcCounter = 0;
    break;
  case 0x2192: regs.r2190 = 0x80; break;
  case 0x2193: regs.r2193 = data; break;
  case 0x2194: regs.r2194 = data; break;
  case 0x2197: regs.r2197 = data; break;
  case 0x2199: regs.r2199 = data; break;
  }
}

// The time is captured at the frame's first byte, so the three values read
// later in the frame always belong together. Plain binary, not BCD.
auto Satellaview::nextClockByte() -> uint8_t {
  uint8_t position = rtcCounter;
  // Adding in unsigned int keeps 255 + 1 from wrapping before the comparison.
  rtcCounter = uint8_t(position + 1u >= StreamLength ? 0u : position + 1u);
  switch(position) {
  case 0: {
    LocalTime now = clock();
    rtcHour = now.hour;
    rtcMinute = now.minute;
    rtcSecond = now.second;
    return 0;
  }
  case 5: case 6: return 1;
  case 10: return rtcSecond;
  case 11: return rtcMinute;
  case 12: return rtcHour;
  }
  return 0;
}

}
