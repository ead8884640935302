#pragma once

// Emulator::Cheat: decoded cheat codes. The core takes the plain forms
// address=data and address=compare?data (also written with "/"), several
// joined by "+", all in hexadecimal; the front end converts the published
// cheat-device formats into these before they arrive.

#include <cstdint>

#include <molv/maybe.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace Emulator {

struct CheatCode {
  // Equal codes patch the same byte the same way; enable and restore are
  // installation state and take no part.
  auto operator==(const CheatCode& other) const -> bool;

  uint32_t address = 0;          // 24-bit bus address
  uint32_t data = 0;             // only the low byte is written
  molv::maybe<uint32_t> compare; // applied only while the byte holds this value
  bool enable = false;           // applied at installation; rewritten every frame
  uint32_t restore = 0;          // the byte the code replaced, written back on removal
};

struct Cheat : molv::vector<CheatCode> {
  using Code = CheatCode;

  // The decoded codes are at most 24-bit addresses: anything above is outside
  // every bus table and is dropped like any other malformed piece.
  static constexpr uint32_t MaximumAddress = 0xff'ffff;

  // Replaces the list by the codes of every text. Pieces of other shapes are
  // dropped without a message; a field without digits reads as 0.
  auto assign(const molv::vector<molv::string>& list) -> void;
};

}
