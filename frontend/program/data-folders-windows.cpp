#include <windows.h>
#include <shlobj.h>

#include <molv/host.hpp>
#include <molv/string.hpp>

// The user's local application-data folder (made by the shell when missing).
auto localDataFolder() -> molv::string {
  wchar_t path[MAX_PATH] = {};
  if(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path) != S_OK) return "./";
  molv::string folder = molv::host::fromWide(path);
  if(!folder.endsWith("/")) folder.append("/");
  return folder;
}
