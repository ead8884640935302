#pragma once

// The Cx4 program built in: each command the game starts runs to its end
// inside the S-CPU's write that starts it. No thread, no clock. 

#include <cstdint>

namespace molv {
struct serializer;
}

namespace SuperFamicom {

struct Cx4 {
  uint8_t ram[3072] = {};
  uint8_t reg[256] = {};
  uint32_t r0 = 0, r1 = 0, r2 = 0, r3 = 0, r4 = 0, r5 = 0, r6 = 0, r7 = 0;
  uint32_t r8 = 0, r9 = 0, r10 = 0, r11 = 0, r12 = 0, r13 = 0, r14 = 0, r15 = 0;
  int16_t wireX = 0, wireY = 0, wireZ = 0, wireX2 = 0, wireY2 = 0, wireDistance = 0, wireScale = 0;
  int16_t vectorX = 0, vectorY = 0, vectorAngle = 0, vectorLength = 0, vectorTarget = 0;

  auto read(uint32_t address, uint8_t data) -> uint8_t;
  auto write(uint32_t address, uint8_t data) -> void;
  auto power() -> void;
  auto serialize(molv::serializer& s) -> void;

  // Filled once at start-up.
  static uint32_t sineTable[256];
  static int16_t cosine512[512];
  static int16_t sine512[512];
  static const uint8_t immediateData[48];

  // Internal operations, shared with the graphics commands.
  auto ldr(uint32_t n) const -> uint32_t;
  auto str(uint32_t n, uint32_t value) -> void;
  auto readw(uint32_t address) -> uint16_t;
  auto readl(uint32_t address) -> uint32_t;
  auto writew(uint32_t address, uint16_t value) -> void;
  auto writel(uint32_t address, uint32_t value) -> void;
  static auto mul(uint32_t x, uint32_t y, uint32_t& lo, uint32_t& hi) -> void;
  auto sin(uint32_t x) -> uint32_t;
  auto cos(uint32_t x) -> uint32_t;
  auto transformScaled() -> void;
  auto transformPerspective() -> void;
  auto lineSteps() -> void;

private:
  auto transfer() -> void;
  auto command(uint8_t code) -> void;
  auto trigger(uint32_t address, uint8_t data) -> void;
  auto immediateCopy(uint32_t start) -> void;
  auto trapezoid() -> void;

  // Graphics commands.
  auto spriteFunctions() -> void;
  auto buildSpriteList() -> void;
  auto scaleRotate(uint32_t padding) -> void;
  auto transformLines() -> void;
  auto drawWireframe() -> void;
  auto drawLine(int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2, uint8_t colour) -> void;
  auto disintegrate() -> void;
  auto wave() -> void;
  // A RAM byte by a computed index: past the RAM's end a scratch byte, so
  // that reads give 0 and writes are lost.
  auto at(uint64_t index) -> uint8_t&;
  uint8_t scratch = 0;

  // A byte that lands on a trigger register while a transfer or command
  // runs is stored and its trigger deferred: the last one runs afterwards,
  // once, so that a transfer can never start itself again without end.
  bool running = false;
  uint32_t deferred = 0;  // 0 none, else the trigger's address
  uint8_t deferredData = 0;
};

extern Cx4 cx4;

}
