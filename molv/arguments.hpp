#pragma once

// The program's own command line, after its name, with existing paths in
// the system's form: a folder with "/" separators and one trailing "/", a
// file with "/" separators; every other argument unchanged.

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace molv {

struct ProgramArguments {
  vector<string> arguments;
};

// Windows reads the process's command line and ignores argc and argv.
auto commandLineArguments(int argc, char** argv) -> ProgramArguments;

namespace detail {
  // The host's command line, the program's name first.
  auto hostArguments(int argc, char** argv) -> vector<string>;
  // Drops the program's name and normalises the paths among the rest.
  auto programArguments(vector<string> line) -> ProgramArguments;
}

}
