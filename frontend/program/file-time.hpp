#pragma once

#include <cstdint>

#include <molv/string.hpp>

// A file's last modification, in seconds since 1970; 0 when it cannot be read.
auto fileModificationTime(const molv::string& path) -> int64_t;
