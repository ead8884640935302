#pragma once

// The C library's access and rename for UTF-8 paths (a null path counts as
// empty): 0 on success, -1 on failure.

#include <molv/string.hpp>

namespace molv {

auto utf8Access(const char* path, int mode) -> int;
auto utf8Rename(const char* from, const char* to) -> int;

}
