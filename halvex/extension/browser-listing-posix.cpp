/*
 * Judges whether an entry is hidden by the first character of its last path component, once lstat
 * has found it.
 */
#include <halvex/extension/browser-listing.hpp>

#include <sys/stat.h>

namespace halvex::browser {

auto hidden(const molv::string& path) -> bool {
  struct stat status;
  // lstat does not follow links, so a link with a missing target is still judged by its own name.
  if(lstat(path.data(), &status) != 0) return true;
  molv::string name = path;
  name.removeSuffix("/", 1);
  auto slash = int64_t(name.size()) - 1;
  while(slash >= 0 && name.data()[slash] != '/') slash--;
  // Without a "/" the loop ends at -1, and the name's first byte is tested.
  return name.data()[slash + 1] == '.';
}

}
