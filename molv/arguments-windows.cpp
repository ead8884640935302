// The command line as Windows holds it, split by the shell's rules.

#include <molv/arguments.hpp>

#include <windows.h>
#include <shellapi.h>

#include <molv/utf16.hpp>

namespace molv {

auto detail::hostArguments(int, char**) -> vector<string> {
  vector<string> line;
  int count = 0;
  auto arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if(!arguments) return line;
  for(int n = 0; n < count; n++) {
    utf8_text argument{arguments[n]};
    line.append(string{(const char*)argument.buffer});
  }
  LocalFree(arguments);
  return line;
}

}
