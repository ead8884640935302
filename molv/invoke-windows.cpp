// Launching through the shell's default verb.

#include <molv/invoke.hpp>

#include <windows.h>
#include <shellapi.h>

#include <molv/path.hpp>
#include <molv/utf16.hpp>

namespace molv {

auto invoke(const string_view& name) -> void {
  string target{name};
  auto folder = Path::program();
  folder.replace("/", "\\");
  utf16_text file{target.data()};
  utf16_text directory{folder.data()};
  ShellExecuteW(nullptr, nullptr, file.buffer, nullptr, directory.buffer, SW_SHOWNORMAL);
}

}
