#include <cstdlib>

#include <molv/path.hpp>

// The local application-data folder; XDG's data home on other hosts.
auto localDataFolder() -> molv::string {
  if(auto home = std::getenv("XDG_DATA_HOME"); home && *home) return molv::string{home, "/"};
  if(auto home = std::getenv("HOME"); home && *home) return molv::string{home, "/.local/share/"};
  return "./";
}
