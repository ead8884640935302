#pragma once

// SuperFamicom::Satellaview: the satellite receiver on the expansion port.
// No broadcast is received: the register block at $2188-$2199 is plain
// storage but for two computed registers, and $2192 streams the host's
// local time in an 18-byte frame. The receiver's window on the bus,
// "00-3f,80-bf:2188-219f", exists exactly while the object does.

#include <cstdint>

#include <superfamicom/expansion/expansion.hpp>
#include <superfamicom/expansion/local-time.hpp>

namespace SuperFamicom {

struct Satellaview : Expansion {
  // Where the clock stream takes the time from; tests set their own clock.
  static LocalTime (*clock)();

  Satellaview();
  ~Satellaview() override;

  // Bus handlers; the low 16 bits of the address select the register.
  auto read(uint32_t address, uint8_t data) -> uint8_t;
  auto write(uint32_t address, uint8_t data) -> void;

  // One byte for each address $2188-$2199.
  struct Registers {
    uint8_t r2188 = 0, r2189 = 0, r218a = 0, r218b = 0, r218c = 0, r218d = 0;
    uint8_t r218e = 0, r218f = 0, r2190 = 0, r2191 = 0, r2192 = 0, r2193 = 0;
    uint8_t r2194 = 0, r2195 = 0, r2196 = 0, r2197 = 0, r2198 = 0, r2199 = 0;
  } regs;

  uint8_t rtcCounter = 0;  // position in the clock stream
  uint8_t rtcHour = 0;     // the time taken at the stream's start
  uint8_t rtcMinute = 0;
  uint8_t rtcSecond = 0;

  static constexpr uint32_t StreamLength = 18;

private:
  auto nextClockByte() -> uint8_t;
};

}
