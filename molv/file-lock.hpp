#pragma once

// A lock between processes, held on a file of its own through the host's
// file lock (flock on POSIX, LockFileEx on Windows), which the host drops
// when its holder closes the file or dies. The file is never removed: a
// lock taken on a file that another then removed and made anew would not
// exclude whoever locks the new one.

#include <cstdint>

#include <molv/string.hpp>

namespace molv {

struct file_lock {
  // The wait's clock: milliseconds that never run back, and a pause.
  struct clock {
    virtual auto milliseconds() -> uint64_t = 0;
    virtual auto pause(uint32_t milliseconds) -> void = 0;
  };
  // The steady clock and a sleep of the calling thread.
  static auto system() -> clock&;

  // held: the lock is this object's; busy: others held it all the wait;
  // failed: the file could not be opened or locked (none there and none
  // to be made, a folder or pipe at its name, a folder not ours to write).
  enum class result : uint32_t { held, busy, failed };
  // A look at the lock this often while another holds it.
  static constexpr uint32_t Step = 5;

  file_lock() = default;
  file_lock(const file_lock&) = delete;
  auto operator=(const file_lock&) -> file_lock& = delete;
  ~file_lock() { release(); }

  // Takes the lock on the file at path, alone (exclusive) or shared with
  // other shared holders, waiting up to timeout milliseconds. The file is
  // made when create is set and nothing stands at path.
  auto acquire(const string_view& path, bool exclusive, bool create, uint32_t timeout, clock& wait = system())
    -> result;
  auto release() -> void;
  auto held() const -> bool { return locked; }

private:
  // The host's part: open the file, one try that does not wait, close.
  auto open(const char* path, bool create) -> bool;
  // 1: taken; 0: another holds it; -1: the host will not lock this file.
  auto attempt(bool exclusive) -> int;
  auto close() -> void;

  intptr_t handle = -1;
  bool locked = false;
};

}
