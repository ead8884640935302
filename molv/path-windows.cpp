// Standard folders on Windows, from the shell and the module's file name.

#include <molv/path.hpp>

#include <windows.h>
#include <shlobj.h>

#include <molv/host.hpp>
#include <molv/utf16.hpp>

#include <iterator>

namespace molv::Path {

namespace {
  auto shellFolder(int which) -> string {
    wchar_t buffer[MAX_PATH + 1] = {};
    if(SHGetFolderPathW(nullptr, which | CSIDL_FLAG_CREATE, nullptr, 0, buffer) != S_OK) return "./";
    auto result = host::fromWide(buffer);
    if(!result.size()) return "./";
    if(!result.endsWith("/")) result.append('/');
    return result;
  }
}

auto userData() -> string {
  return shellFolder(CSIDL_APPDATA);
}

auto user() -> string {
  return shellFolder(CSIDL_PROFILE);
}

auto shown(const string_view& path) -> string {
  string result{path};
  result.replace("/", "\\");
  // A path from the command line may lack its drive (\tmp\... under Wine):
  // named as the system resolves it. Not through host::fromWide, which
  // turns the separators back into "/".
  utf16_text wide{result};
  if(!wide.length) return result;
  wchar_t full[MAX_PATH * 4] = {};
  DWORD length = GetFullPathNameW(wide.buffer, DWORD(std::size(full)), full, nullptr);
  if(length == 0 || length >= std::size(full)) return result;
  utf8_text resolved{full};
  return resolved.buffer && *resolved.buffer ? string{resolved.buffer} : result;
}

auto program() -> string {
  // Long module paths do not fit the classic buffer: grow until the name fits.
  for(DWORD capacity = MAX_PATH; capacity <= 32768; capacity *= 2) {
    vector<wchar_t> buffer;
    buffer.resize(capacity + 1, 0);
    auto length = GetModuleFileNameW(nullptr, buffer.data(), capacity);
    if(length == 0) break;
    if(length < capacity) return absoluteFolder(host::fromWide(buffer.data()));
  }
  return absoluteFolder("");
}

}
