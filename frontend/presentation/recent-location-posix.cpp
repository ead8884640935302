#include <frontend/presentation/recent-games.hpp>

#include <climits>
#include <cstdlib>

namespace RecentGames {

auto locationKey(const molv::string& location) -> molv::string {
  // Links and "." or ".." resolved where the file is there; names keep
  // their case, which the file system tells apart.
  char resolved[PATH_MAX];
  if(!realpath(location.data(), resolved)) return location;
  molv::string key{resolved};
  if(location.endsWith("/") && !key.endsWith("/")) key.append("/");
  return key;
}

}
