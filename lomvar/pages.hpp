#pragma once

// Guarded thread blocks for debug builds: whole pages from the operating
// system with an inaccessible page right below the block, so a stack that
// overflows (through its own context record, which is dead while the thread
// runs) faults at once instead of writing over whatever lies below.

#include <cstdint>

namespace lomvar {
  // A block of |size| bytes starting right above a guard page, or null.
  auto guardedAllocate(uint32_t size) -> void*;
  // Releases a block from guardedAllocate.
  auto guardedRelease(void* block) -> void;
}
