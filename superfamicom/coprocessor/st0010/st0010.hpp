#pragma once

// SuperFamicom::ST0010: the built-in ST010 program of a racing game's
// uPD96050: vector angles, race-position sorting, products, distances, a
// car's steering along its course, Mode 7 rasters and rotations, each run at
// once by the S-CPU's write that starts it. It shares 4 KiB of RAM with the
// S-CPU; the command number is at 0x20, the start flag bit 7 of 0x21.

#include <cstdint>

#include <molv/serializer.hpp>

namespace SuperFamicom {

struct ST0010 {
  auto read(uint32_t address, uint8_t data) -> uint8_t;
  auto write(uint32_t address, uint8_t data) -> void;
  auto power() -> void;
  auto serialize(molv::serializer& s) -> void;

  // The shared routine: angle of (x0, y0), with the reduced vector and quadrant.
  struct Angle {
    int32_t x1, y1;
    uint16_t quadrant, theta;
  };
  static auto vectorToAngle(int16_t x0, int16_t y0) -> Angle;
  static auto sine(uint16_t t) -> int16_t;
  static auto cosine(uint16_t t) -> int16_t;
  static auto arctan(uint32_t y, uint32_t x) -> uint8_t;
  static auto mode7Scale(uint32_t i) -> int16_t;

  uint8_t ram[4096] = {};

private:
  auto run(uint8_t command) -> void;
  auto route() -> void;
  auto rw(uint32_t a) const -> int16_t;
  auto rd(uint32_t a) const -> int32_t;
  auto ww(uint32_t a, int64_t v) -> void;
  auto wd(uint32_t a, int64_t v) -> void;
};

extern ST0010 st0010;

}
