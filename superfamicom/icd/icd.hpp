#pragma once

// SuperFamicom::ICD: the Super Game Boy's interface chip. It runs one Game
// Boy as a cooperative thread of the console and gives the cartridge's own
// program a register window: the Game Boy's picture line band by line band
// as 2-bit tiles, the four joypads, the command packets that Game Boy games
// send through their joypad register, and reset, clock divider and
// multiplayer mode. The Game Boy's sound is a mixer stream of its own.

#include <cstdint>

#include <emulator/cheat.hpp>
#include <emulator/stream.hpp>
#include <gb/Core/gb.h>
#include <molv/serializer.hpp>
#include <molv/shared-pointer.hpp>
#include <molv/vector.hpp>
#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

struct ICD : Thread {
  static constexpr uint32_t Packets = 64;

  // The Game Boy game from the host's "Game Boy" medium; false, with the
  // core freed, when the host has none or its manifest or ROM is missing.
  auto load() -> bool;
  // The battery RAM (and clock) as "save.ram" of the Game Boy medium.
  auto save() -> void;
  auto unload() -> void;
  auto power(bool reset) -> void;
  auto serialize(molv::serializer& s) -> void;

  static auto threadEntry() -> void;
  auto main() -> void;

  // The window at 6000-67ff and 7000-7fff.
  auto readIO(uint32_t address, uint8_t data) -> uint8_t;
  auto writeIO(uint32_t address, uint8_t data) -> void;

  // The Game Boy's side of the bridge (reached through its callbacks).
  auto joypadWrite(bool p14, bool p15) -> void;
  auto onPixel(uint8_t shade) -> void;
  auto onLineEnd() -> void;
  auto onFrameStart() -> void;

  molv::shared_pointer<Emulator::Stream> stream;
  Emulator::Cheat cheats;
  uint32_t revision = 0;
  uint32_t oscillatorFrequency = 0;  // 0: the console CPU's clock drives it

  uint8_t packetQueue[Packets][16] = {};
  uint8_t packetCount = 0;  // 0-64
  uint8_t playerIndex = 0;
  bool playerLock = false;
  bool awaitReset = false;
  bool awaitRelease = false;
  bool awaitStopBit = false;
  uint8_t packetBuffer[16] = {};
  uint8_t packetByteIndex = 0;
  uint8_t bitShifter = 0;
  uint8_t bitIndex = 0;

  // Four banks of one band of eight lines: 20 tiles of 16 bytes.
  uint8_t lineBuffer[4][512] = {};
  uint8_t cpuReadRow = 0;
  uint16_t cpuReadOffset = 0;
  uint8_t lcdWriteRow = 0;

  uint8_t control = 0;
  uint8_t joypad[4] = {};  // 0 = pressed: Right, Left, Up, Down, A, B, Select, Start
  uint8_t packetRegister[16] = {};
  uint8_t playerMode = 0;
  uint8_t dotCounter = 0;
  uint8_t lineCounter = 0;

  uint32_t pathID = 0;
  GB_machine gameBoy = {};
  uint32_t screen[160 * 144] = {};

private:
  // The oscillator, or the console CPU's clock.
  auto baseFrequency() const -> uint32_t;
  auto step(uint32_t clocks) -> void;
  // The lines JOYP shows for the current selection and player.
  auto reportLines(bool p14, bool p15) -> void;
  auto shiftBit(uint8_t bit) -> void;
  auto malformed() -> void;

  molv::vector<uint8_t> stateBuffer;
};

extern ICD icd;

}
