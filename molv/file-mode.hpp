#pragma once

// How a disk file is opened: by the paged buffer and the virtual files.

#include <cstdint>

namespace molv {

enum class file_mode : uint32_t {
  read = 0,       // "rb": must exist; writes are ignored
  write = 1,      // "wb+": created or emptied; reads give 0
  modify = 2,     // "rb+": must exist, contents kept, read and written in place
  readwrite = 3,  // "wb+": created or emptied, read and written
};

}
