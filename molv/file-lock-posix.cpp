// flock rather than fcntl: its locks belong to the open file, so two
// holders in one process exclude each other too, and closing another
// descriptor of the file drops nothing.

#include <molv/file-lock.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace molv {

auto file_lock::open(const char* path, bool create) -> bool {
  string name{path};
  name.replace("\\", "/");
  // O_NONBLOCK: a pipe at the name must not wait for a writer.
  int flags = (create ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int fd = ::open(name.data(), flags, 0666);
  if(fd < 0) return false;
  struct stat data {};
  if(::fstat(fd, &data) != 0 || !S_ISREG(data.st_mode)) {
    ::close(fd);
    return false;
  }
  handle = fd;
  return true;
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
