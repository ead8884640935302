#pragma once

// SuperFamicom::DSP4: the built-in DSP-4 program of a pseudo-3-D racing
// display. Commands project a track segment by segment into per-line edge
// values, scale colours and build sprite-table entries. Multi-step commands
// resume where they stopped when their next input is complete; each step
// runs inside the write that completes its input.

#include <cstdint>

#include <molv/serializer.hpp>

namespace SuperFamicom {

struct DSP4 {
  auto read(uint32_t address, uint8_t data) -> uint8_t;
  auto write(uint32_t address, uint8_t data) -> void;
  auto power() -> void;
  // The port group (1,044 bytes), then the work group (250).
  auto serialize(molv::serializer& s) -> void;

  // Port group.
  uint8_t waitingForCommand = 1;
  uint8_t halfCommand = 0;
  uint16_t command = 0;
  uint32_t inputCount = 0, inputIndex = 0, outputCount = 0, outputIndex = 0;
  uint8_t parameters[512] = {};
  uint8_t results[512] = {};

  // Work group.
  uint8_t resumeStep = 0;
  int16_t stepCounter = 0, distance = 0, controlWord = 0, lineCount = 0;
  int32_t positionX = 0, positionY = 0, velocityX = 0, velocityY = 0;
  int16_t accelerationX = 0, accelerationY = 0;
  int32_t offsetX = 0;
  int16_t heightOffset = 0, screenX = 0, screenY = 0, savedScreenX = 0, savedScreenY = 0, deltaX = 0, deltaY = 0;
  int16_t previousScreenX = 0, previousEdge = 0, savedScreenX2 = 0, savedEdge = 0, edgeExtra = 0;
  int16_t curve = 0, curveStep = 0, spriteBaseX = 0, spriteBias = 0, spriteLeft = 0, spriteRight = 0, spriteTop = 0;
  int16_t horizon = 0, spriteX = 0, spriteY = 0, spriteAttribute = 0;
  uint8_t spriteLarge = 0;
  int16_t spriteClipLine = 0, spriteCount = 0;
  int16_t edgeClipMin[2][2] = {}, edgeClipMax[2][2] = {}, linePointer[2][2] = {}, rasterLine[2][2] = {};
  int16_t clipLine[2][2] = {}, startLine[2][2] = {}, edgeBase[2][2] = {};
  int16_t edgeStart[2] = {}, edgePlane[2] = {};
  int16_t attributeBits[16] = {};
  int16_t attributeIndex = 0, attributeShift = 0, rowLimit = 0;
  int16_t rowCounts[32] = {};

  // Not saved: the last address and byte seen.
  uint16_t address = 0;
  uint8_t latch = 0;

private:
  auto execute() -> void;
  auto next(uint8_t step, uint32_t bytes) -> void;
  auto word(uint32_t k) const -> int16_t;
  auto longword(uint32_t k) const -> int32_t;
  auto result(uint32_t k, int32_t value) -> void;
  auto append(int32_t value) -> void;
  auto appendByte(uint8_t value) -> void;
  auto spriteWriter(bool& draw, int16_t x, int16_t y, int16_t attribute, bool large, bool terminate) -> void;
  auto spanRows(int16_t n, int16_t sx, int16_t e) -> void;
  auto lineCountA(int16_t y) -> int16_t;
  auto lineCountB(int16_t y, int16_t p) -> int16_t;
  auto colour() -> uint16_t;

  auto objects() -> void;       // 0x0009
  auto track0001() -> void;
  auto track000d() -> void;
  auto track000f() -> void;
  auto track0007() -> void;
  auto track0010() -> void;
  auto sides() -> void;         // 0x0008
};

extern DSP4 dsp4;

}
