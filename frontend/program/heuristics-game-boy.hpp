#pragma once

// ManifestHeuristics::GameBoy: the manifest of a Game Boy or Game Boy Color
// cartridge from its header: title, serial, the mapper named by the cartridge
// type and the memories that type carries. A multi-game image whose menu
// header sits in its last 32 KiB is read there.

#include <cstdint>

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace ManifestHeuristics {

struct GameBoy {
  static constexpr uint32_t MinimumSize = 0x4000;

  // data must outlive the object.
  GameBoy(const molv::vector<uint8_t>& data, molv::string location);

  // Empty for an image below MinimumSize.
  auto manifest() const -> molv::string;

  const molv::vector<uint8_t>& data;
  molv::string location;
  uint32_t headerAddress = 0;  // where the header block starts

private:
  auto byte(uint64_t address) const -> uint8_t { return address < data.size() ? data[address] : 0; }
  auto field(uint32_t offset) const -> uint8_t { return byte(uint64_t(headerAddress) + offset); }
};

}
