#pragma once

// Removal of registry values and keys by name: a root (HKCR, HKCC, HKCU,
// HKLM, HKU), "\", the key path, "\", the value name. A name ending in "\"
// removes the key with all its subkeys. Hosts without a registry do nothing.

#include <molv/string.hpp>

namespace molv::registry {

auto remove(const string_view& name) -> void;

}
