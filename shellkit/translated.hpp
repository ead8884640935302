#pragma once

// A localisation key's text as the toolkit and the front end hold texts.

#include <molv/string.hpp>

namespace shellkit {

// The text for the key; empty when the key is missing.
auto translated(const char* key) -> molv::string;

}
