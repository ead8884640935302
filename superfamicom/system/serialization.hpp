#pragma once

// SuperFamicom::StateHeader: the first 538 bytes of every save state. The
// components' fields follow without tags or lengths, in the order of
// System::serializeAll, so a state fits only the cartridge, chip set and
// state kind it was made for; the size field tells them apart.

#include <cstdint>

#include <molv/serializer.hpp>
#include <molv/string.hpp>

namespace SuperFamicom {

struct StateHeader {
  static constexpr uint32_t Signature = 0x3154'4b56;  // "VKT1"
  static constexpr uint32_t Size = 4 + 4 + 16 + 512 + 1 + 1;

  // The same sequence writes, reads and measures.
  auto serialize(molv::serializer& s) -> void {
    s.integer(signature);
    s.integer(size);
    s.array(version);
    s.array(description);
    s.integer(synchronize);
    s.integer(fastPPU);
  }

  // Whether the version field, up to its first zero byte (all 16 bytes
  // without one), is exactly |text|.
  auto hasVersion(const molv::string& text) const -> bool;
  auto setVersion(const molv::string& text) -> void;

  uint32_t signature = Signature;
  uint32_t size = 0;                  // total length, header included
  char version[16] = {};              // Emulator::StateVersion, zero padded
  uint8_t description[512] = {};      // always zero; ignored on load
  uint8_t synchronize = 0;            // 1: synchronized; loading reads non-zero as 1
  uint8_t fastPPU = 0;                // 1: made with the fast renderer
};

}
