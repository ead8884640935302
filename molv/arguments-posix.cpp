#include <molv/arguments.hpp>

namespace molv {

auto detail::hostArguments(int argc, char** argv) -> vector<string> {
  vector<string> line;
  for(int n = 0; n < argc && argv; n++) line.append(string{(const char*)(argv[n] ? argv[n] : "")});
  return line;
}

}
