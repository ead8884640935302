#pragma once

// Local date and time as "YYYY-MM-DD HH:MM:SS".

#include <cstdint>

#include <molv/string.hpp>

namespace molv {

// Seconds since 1970, 0 for now. A field with more digits than its width
// keeps its last ones; empty when the time cannot be converted.
auto localDateTime(int64_t timestamp = 0) -> string;

}
