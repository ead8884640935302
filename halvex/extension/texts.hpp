#pragma once

// The dialogs' visible texts: every one is looked up by key in the
// translation table, and a missing key gives the empty text.

#include <molv/string.hpp>

namespace halvex {

auto text(const char* key) -> molv::string;

}
