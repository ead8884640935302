// POSIX body of the read-only file mapping.

#include <molv/file-map.hpp>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace molv {

auto file_map::open(const string_view& path) -> bool {
  close();
  string name{path};
  // A pipe's open would wait for a writer; fstat refuses it below.
  int fd = ::open(name.data(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if(fd < 0) return false;
  _file = reinterpret_cast<void*>(intptr_t(fd) + 1);

  struct stat status;
  if(fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0
  || uint64_t(status.st_size) >= MaximumSize) {
    close();
    return false;
  }
  void* view = mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_SHARED, fd, 0);
  if(view == MAP_FAILED) {
    close();
    return false;
  }
  _data = static_cast<const uint8_t*>(view);
  _size = uint64_t(status.st_size);
  _open = true;
  return true;
}

auto file_map::close() -> void {
  if(_data) munmap(const_cast<uint8_t*>(_data), size_t(_size));
  if(_file) ::close(int(reinterpret_cast<intptr_t>(_file) - 1));
  _data = nullptr;
  _size = 0;
  _file = nullptr;
  _map = nullptr;
  _open = false;
}

}
