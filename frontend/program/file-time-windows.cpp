/*
 * Reads a file's modification time through _wstat64, which takes the path as UTF-16 text.
 */
#include <frontend/program/file-time.hpp>

#include <sys/stat.h>

#include <molv/utf16.hpp>

auto fileModificationTime(const molv::string& path) -> int64_t {
  molv::utf16_text wide{path.data()};
  struct _stat64 status {};
  if(_wstat64((const wchar_t*)wide.buffer, &status) != 0) return 0;
  return int64_t(status.st_mtime);
}
