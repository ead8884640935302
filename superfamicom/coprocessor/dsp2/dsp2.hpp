#pragma once

// SuperFamicom::DSP2: the built-in DSP-2 program, bitmap work on 4-bit
// pixels (tile conversion, transparent overlay, mirroring, scaling) and a
// multiply. Each command completes inside the write of its last byte.

#include <cstdint>

#include <molv/serializer.hpp>

namespace SuperFamicom {

struct DSP2 {
  auto read(uint32_t address, uint8_t data) -> uint8_t;
  auto write(uint32_t address, uint8_t data) -> void;
  auto power() -> void;
  // 1,069 bytes.
  auto serialize(molv::serializer& s) -> void;

  bool waitingForCommand = true;
  uint32_t command = 0;
  uint32_t inputCount = 0, inputIndex = 0, outputCount = 0, outputIndex = 0;
  uint8_t parameters[512] = {};
  uint8_t results[512] = {};
  uint8_t transparentColor = 0;
  bool overlayHasLength = false;
  uint32_t overlayLength = 0;
  bool mirrorHasLength = false;
  uint32_t mirrorLength = 0;
  uint16_t multiplicand = 0, multiplier = 0;
  bool scaleHasLength = false;
  uint32_t scaleOutputLength = 0, scaleInputLength = 0;

private:
  auto execute() -> void;
};

extern DSP2 dsp2;

}
