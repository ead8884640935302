#pragma once

// Opens a document, program or address with the host's default action,
// from the program's folder. The outcome is not reported.

#include <molv/string.hpp>

namespace molv {

auto invoke(const string_view& name) -> void;

}
