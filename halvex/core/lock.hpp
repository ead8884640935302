#pragma once

// A counter raised around changes the program makes itself: while it is
// above zero, event handlers call no application callback.

#include <cstdint>

namespace halvex {

struct Lock {
  struct Handle {
    explicit Handle(Lock& lock) : lock(&lock) { lock.locks++; }
    Handle(const Handle&) = delete;
    auto operator=(const Handle&) -> Handle& = delete;
    ~Handle() { lock->locks--; }
    Lock* lock;
  };

  auto acquire() -> Handle { return Handle(*this); }
  auto locked() const -> bool { return locks != 0; }

  int32_t locks = 0;
};

}
