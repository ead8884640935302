#pragma once

// SuperFamicom::DSP1: the built-in DSP-1 program, the fixed-point 3-D maths
// of many racing and flight games. The S-CPU writes a command byte, its
// input words and reads its output words through a data and a status
// register; each command completes inside the access that brings its last
// input byte. No thread, no clock.

#include <cstdint>

#include <molv/serializer.hpp>

namespace SuperFamicom {

struct DSP1Engine {
  using Word = int16_t;

  // One command's handler, input and output counts.
  struct Command {
    void (DSP1Engine::*handler)();
    uint8_t inputs;
    uint16_t outputs;
  };
  static const Command commands[64];

  // The fixed-point functions the commands share.
  static auto sine(Word a) -> Word;
  static auto cosine(Word a) -> Word;
  // (coefficient, exponent): the word shifted left until bit 14 differs
  // from its sign, the exponent lowered by the shift.
  static auto normalizeWord(Word m, Word& c, Word& e) -> void;
  static auto normalizeProduct(int32_t p, Word& c, Word& e) -> void;
  static auto reciprocal(Word c, Word e, Word& ic, Word& ie) -> void;
  static auto scaleDown(Word c, int32_t k) -> Word;
  static auto saturate(Word c, int32_t e) -> Word;
  static auto dataROM(uint32_t index) -> uint16_t;

  // The handlers, each over input and output.
  auto multiply() -> void;
  auto multiplyPlusOne() -> void;
  auto setMatrixA() -> void;
  auto setMatrixB() -> void;
  auto setMatrixC() -> void;
  auto setProjection() -> void;
  auto rotateByMatrixA() -> void;
  auto rotateByMatrixB() -> void;
  auto rotateByMatrixC() -> void;
  auto rotateByTransposedA() -> void;
  auto rotateByTransposedB() -> void;
  auto rotateByTransposedC() -> void;
  auto firstColumnDotA() -> void;
  auto firstColumnDotB() -> void;
  auto firstColumnDotC() -> void;
  auto polarToCartesian() -> void;
  auto project() -> void;
  auto selfTest() -> void;
  auto squaredLength() -> void;
  auto raster() -> void;
  auto rotatePlane() -> void;
  auto screenToGround() -> void;
  auto reciprocalCommand() -> void;
  auto turnAttitude() -> void;
  auto dumpDataRom() -> void;
  auto rangeTest() -> void;
  auto rangeTestPlusOne() -> void;
  auto rotateEuler() -> void;
  auto sizeQuery() -> void;
  auto vectorLength() -> void;

  // Shared data that commands leave for later ones.
  Word matrixA[3][3] = {}, matrixB[3][3] = {}, matrixC[3][3] = {};
  Word centerX = 0, centerY = 0, centerZ = 0, centerZCoefficient = 0, centerZExponent = 0, verticalOffset = 0;
  Word eyeDistance = 0, eyeDistanceCoefficient = 0, eyeDistanceExponent = 0;
  Word sinAzimuth = 0, cosAzimuth = 0, sinZenith = 0, cosZenith = 0, sinZenithLimited = 0, cosZenithLimited = 0;
  Word secantCoefficient1 = 0, secantExponent1 = 0, secantCoefficient2 = 0, secantExponent2 = 0;
  Word normalX = 0, normalY = 0, normalZ = 0, screenCenterX = 0, screenCenterY = 0, screenCenterZ = 0;
  Word horizontalX = 0, horizontalY = 0, verticalX = 0, verticalY = 0, verticalZ = 0;

  uint8_t status = 0;
  uint32_t statusToggle = 0;
  uint16_t data = 0;
  uint32_t phase = 0;
  uint8_t command = 0;
  // 16 bits, so that the 1,024 words of the data ROM dump can be counted out.
  uint16_t counter = 0;
  Word input[7] = {};
  Word output[1024] = {};
  bool frozen = false;

private:
  auto setMatrix(Word (&matrix)[3][3]) -> void;
  auto rotate(const Word (&matrix)[3][3]) -> void;
  auto rotateTransposed(const Word (&matrix)[3][3]) -> void;
  auto firstColumnDot(const Word (&matrix)[3][3]) -> void;
};

struct DSP1 {
  enum : uint8_t { RQM = 0x80, DRS = 0x10, DRC = 0x04 };

  auto read(uint32_t address, uint8_t data) -> uint8_t;
  auto write(uint32_t address, uint8_t data) -> void;
  auto power() -> void;
  auto serialize(molv::serializer& s) -> void;

  DSP1Engine engine;

private:
  // One byte through the data register.
  auto transfer(bool reading, uint8_t byte) -> uint8_t;
};

extern DSP1 dsp1;

}
