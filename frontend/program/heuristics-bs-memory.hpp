#pragma once

// ManifestHeuristics::BSMemory: the manifest of a Satellaview BS Memory pack,
// which describes nothing but the size of its flash memory.

#include <cstdint>

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace ManifestHeuristics {

struct BSMemory {
  static constexpr uint32_t MinimumSize = 0x8000;

  // data must outlive the object.
  BSMemory(const molv::vector<uint8_t>& data, molv::string location) : data(data), location(std::move(location)) {}

  // Empty for an image below MinimumSize.
  auto manifest() const -> molv::string;

  const molv::vector<uint8_t>& data;
  molv::string location;
};

}
