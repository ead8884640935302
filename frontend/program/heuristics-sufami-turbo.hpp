#pragma once

// ManifestHeuristics::SufamiTurbo: the manifest of a Sufami Turbo cartridge:
// its ROM, and the save RAM whose size its header gives in 2 KiB units.

#include <cstdint>

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace ManifestHeuristics {

struct SufamiTurbo {
  static constexpr uint32_t MinimumSize = 0x20000;

  // data must outlive the object.
  SufamiTurbo(const molv::vector<uint8_t>& data, molv::string location) : data(data), location(std::move(location)) {}

  // Empty for an image below MinimumSize.
  auto manifest() const -> molv::string;

  const molv::vector<uint8_t>& data;
  molv::string location;
};

}
