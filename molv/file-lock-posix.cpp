// flock rather than fcntl: its locks belong to the open file, so two
// holders in one process exclude each other too, and closing another
// descriptor of the file drops nothing. flock takes a descriptor opened
// for reading alone as well.

#include <molv/file-lock.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace molv {

namespace {
  using refusal = file_lock::refusal;

  // What a mode other than a plain file's is.
  auto kind(mode_t mode) -> refusal {
    if(S_ISREG(mode)) return refusal::none;
    if(S_ISDIR(mode)) return refusal::folder;
    if(S_ISFIFO(mode)) return refusal::pipe;
    if(S_ISSOCK(mode)) return refusal::socket;
    return refusal::device;
  }

  // Why nothing could be opened at the name: what stands there (at a
  // link's end), else whether anything does.
  auto unopened(const char* name, bool create) -> refusal {
    struct stat data {};
    if(::stat(name, &data) == 0) {
      auto found = kind(data.st_mode);
      return found == refusal::none ? refusal::cannotOpen : found;
    }
    if(::lstat(name, &data) == 0) return S_ISLNK(data.st_mode) ? refusal::deadLink : refusal::cannotOpen;
    return create ? refusal::cannotMake : refusal::missing;
  }
}

auto file_lock::open(const char* path, bool create) -> refusal {
  string name{path};
  name.replace("\\", "/");
  // O_NONBLOCK: a pipe at the name must not wait for a writer.
  constexpr int Always = O_CLOEXEC | O_NONBLOCK;
  int fd = ::open(name.data(), (create ? O_RDWR | O_CREAT : O_RDONLY) | O_NOFOLLOW | Always, 0666);
  // A link's file, or one not ours to write (read-only, or another user's),
  // is locked through a descriptor for reading: nothing is made or written.
  if(fd < 0 && (errno == ELOOP || errno == EACCES || errno == EPERM || errno == EROFS)) {
    fd = ::open(name.data(), O_RDONLY | Always);
  }
  if(fd < 0) return unopened(name.data(), create);
  struct stat data {};
  auto found = ::fstat(fd, &data) == 0 ? kind(data.st_mode) : refusal::cannotOpen;
  if(found != refusal::none) {
    ::close(fd);
    return found;
  }
  handle = fd;
  return refusal::none;
}

auto file_lock::attempt(bool exclusive) -> int {
  if(::flock(int(handle), (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return 1;
  return errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

auto file_lock::close() -> void {
  // Closing the last descriptor drops the lock.
  ::close(int(handle));
  handle = -1;
}

}
