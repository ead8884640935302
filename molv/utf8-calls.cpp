/*
 * Replaces a null path with an empty one before handing the call to host.
 */
#include <molv/utf8-calls.hpp>

#include <molv/host.hpp>

namespace molv {

auto utf8Access(const char* path, int mode) -> int {
  return host::access(path ? path : "", mode);
}

auto utf8Rename(const char* from, const char* to) -> int {
  return host::rename(from ? from : "", to ? to : "");
}

}
