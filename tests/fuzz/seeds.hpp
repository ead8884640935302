#pragma once

// The first inputs of every target, made here: a real state saved a few
// frames after power-on, small archives, pictures, patches, images and
// texts of the shapes each decoder reads.

#include <string>
#include <vector>

#include "console.hpp"

namespace Fuzz {

auto seeds(const std::string& target) -> std::vector<Bytes>;

}
