/*
 * Reads a file's modification time through stat, which follows symbolic links.
 */
#include <frontend/program/file-time.hpp>

#include <sys/stat.h>

auto fileModificationTime(const molv::string& path) -> int64_t {
  struct stat status {};
  if(stat(path.data(), &status) != 0) return 0;
  return int64_t(status.st_mtime);
}
