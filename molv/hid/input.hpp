#pragma once

#include <cstdint>

#include <molv/string.hpp>

namespace molv::HID {

// One named input of a host device and its current value.
struct Input {
  string name;
  int16_t value = 0;
};

}
