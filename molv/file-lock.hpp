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
  // failed: the file could not be opened or locked, at once, for the
  // reason that refused() tells.
  enum class result : uint32_t { held, busy, failed };
  // What stands at the name instead of a lock file, or why that cannot be
  // locked: nothing there (and none to make: create not set), a folder,
  // pipe, socket or device (also at a link's end), a link to nothing, a
  // file that cannot be made there (a folder not ours to write, or none),
  // one that cannot be opened even for reading, one the host will not lock.
  enum class refusal : uint32_t { none, missing, folder, pipe, socket, device, deadLink, cannotMake, cannotOpen, cannotLock };
  // A look at the lock this often while another holds it.
  static constexpr uint32_t Step = 5;

  file_lock() = default;
  file_lock(const file_lock&) = delete;
  auto operator=(const file_lock&) -> file_lock& = delete;
  ~file_lock() { release(); }

  // Takes the lock on the file at path, alone (exclusive) or shared with
  // other shared holders, waiting up to timeout milliseconds. The file is
  // made when create is set and nothing stands at path. A lock file that
  // may not be written is locked all the same, opened for reading: the
  // host's lock asks for no more. A link to a file is followed to it;
  // nothing is ever made through a link.
  auto acquire(const string_view& path, bool exclusive, bool create, uint32_t timeout, clock& wait = system())
    -> result;
  auto release() -> void;
  auto held() const -> bool { return locked; }
  // Why the last acquire failed; none after any other result.
  auto refused() const -> refusal { return why; }

private:
  // What the host does: open the file (none when opened), one try that does
  // not wait, close.
  auto open(const char* path, bool create) -> refusal;
  // 1: taken; 0: another holds it; -1: the host will not lock this file.
  auto attempt(bool exclusive) -> int;
  auto close() -> void;

  intptr_t handle = -1;
  bool locked = false;
  refusal why = refusal::none;
};

}
