// Standard folders on POSIX: the XDG configuration folder stands in for the
// roaming application data, the home folder for the profile.

#include <molv/path.hpp>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include <molv/directory.hpp>

namespace molv::Path {

namespace {
  auto asFolder(string path) -> string {
    // An empty path becomes the current folder; "/home/a" becomes "/home/a/", and a path already
    // ending in "/" is unchanged.
    if(!path.size()) return "./";
    if(!path.endsWith("/")) path.append('/');
    return path;
  }

  auto home() -> string {
    // An unset, empty or relative HOME is passed over for the password database's entry for the
    // real user id.
    if(auto value = std::getenv("HOME"); value && *value == '/') return value;
    if(auto entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return (const char*)entry->pw_dir;
    return {};
  }
}

auto userData() -> string {
  string folder;
  if(auto value = std::getenv("XDG_CONFIG_HOME"); value && *value == '/') folder = value;
  else if(auto base = home(); base.size()) folder = string{base, "/.config"};
  // With neither folder known, returns before directory::create is reached.
  if(!folder.size()) return "./";
  folder = asFolder(folder);
  directory::create(folder);
  return folder;
}

auto user() -> string {
  return asFolder(home());
}

auto shown(const string_view& path) -> string { return string{path}; }

auto program() -> string {
  char buffer[4096];
  // readlink writes no terminating null, so one byte is held back for it.
  auto length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if(length <= 0) return absoluteFolder("");
  buffer[length] = 0;
  return absoluteFolder((const char*)buffer);
}

}
