// Normalising the command line's paths.

#include <molv/arguments.hpp>

#include <molv/directory.hpp>
#include <molv/file.hpp>

namespace molv {

auto commandLineArguments(int argc, char** argv) -> ProgramArguments {
  return detail::programArguments(detail::hostArguments(argc, argv));
}

auto detail::programArguments(vector<string> line) -> ProgramArguments {
  ProgramArguments result;
  result.arguments = std::move(line);
  if(result.arguments.size()) result.arguments.removeLeft();
  for(auto& argument : result.arguments) {
    if(directory::exists(argument)) {
      argument.replace("\\", "/");
      argument.removeSuffix("/");
      argument.append('/');
    } else if(file::exists(argument)) {
      argument.replace("\\", "/");
      argument.removeSuffix("/");
    }
  }
  return result;
}

}
