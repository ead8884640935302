// The folder part of an absolute path.

#include <molv/path.hpp>

#include <molv/host.hpp>
#include <molv/location.hpp>

namespace molv::Path {

auto absoluteFolder(const string_view& path) -> string {
  string text{path};
  auto result = Location::folder(host::fullPath(text.data()));
  if(!result.size()) {
    result = host::currentFolder();
    if(!result.size()) result = ".";
  }
  if(!result.endsWith("/")) result.append('/');
  return result;
}

}
