#pragma once

// The Windows backend: install it with setBackend(&halvex::windowsBackend())
// before the first toolkit object is made. Built on Windows only.

#include <halvex/core/backend.hpp>

namespace halvex {

auto windowsBackend() -> Backend&;

}
