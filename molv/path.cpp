// The folder part of an absolute path, and paths written from a folder.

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

auto shown(const string_view& path, const string_view& home) -> string {
  string whole = shown(path);
  if(!home.size()) return whole;
#if defined(_WIN32)
  const char separator = '\\';
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
#else
  const char separator = '/';
  auto fold = [](char c) { return c; };
#endif
  string base = shown(home);
  if(!base.endsWith(separator)) base.append(separator);
  // The folder itself, named with or without its last separator.
  string inside = whole;
  if(inside.size() + 1 == base.size()) inside.append(separator);
  if(inside.size() < base.size()) return whole;
  for(uint32_t n = 0; n < base.size(); n++) {
    if(fold(inside[n]) != fold(base[n])) return whole;
  }
  return slice(inside, int32_t(base.size()));
}

}
