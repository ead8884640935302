/*
 * Builds a comparison key for a location, so that different spellings of one path match.
 * locationKey switches to backslashes, has fullPath make the path absolute and finalPath resolve
 * it on disk, then lowercases it and returns to forward slashes. A path that can't be opened keeps
 * its absolute spelling.
 */
#include <frontend/presentation/recent-games.hpp>

#include <molv/utf16.hpp>

#include <windows.h>

#include <string>

namespace RecentGames {

namespace {

// The path the system resolves for an open handle: drive mappings and the
// file's own spelling, where the file is there to be opened.
auto finalPath(const std::wstring& path) -> std::wstring {
  // Asking for no access rights is enough to query the name, and backup semantics lets the call
  // open folders too.
  HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if(handle == INVALID_HANDLE_VALUE) return {};
  std::wstring result(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, result.data(), DWORD(result.size()), FILE_NAME_NORMALIZED);
  // A buffer that is too small makes the call return the size it needs; otherwise it returns the
  // length without the terminator.
  if(length >= result.size()) {
    result.resize(length + 1);
    length = GetFinalPathNameByHandleW(handle, result.data(), DWORD(result.size()), FILE_NAME_NORMALIZED);
  }
  CloseHandle(handle);
  if(length == 0 || length >= result.size()) return {};
  result.resize(length);
  // "\\?\UNC\server\share" becomes "\\server\share". This test comes first because the shorter
  // prefix below matches such a path too.
  if(result.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + result.substr(8);
  if(result.rfind(L"\\\\?\\", 0) == 0) return result.substr(4);
  return result;
}

auto fullPath(const std::wstring& path) -> std::wstring {
  DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if(length == 0) return path;
  std::wstring result(length, L'\0');
  length = GetFullPathNameW(path.c_str(), DWORD(result.size()), result.data(), nullptr);
  if(length == 0 || length >= result.size()) return path;
  result.resize(length);
  return result;
}

}

auto locationKey(const molv::string& location) -> molv::string {
  molv::utf16_text wide{location};
  if(!wide.length) return location;
  std::wstring path = wide.buffer;
  for(auto& unit : path) {
    if(unit == L'/') unit = L'\\';
  }
  // Remembered here because trailing separators are stripped below, then one is put back for a
  // folder.
  bool folder = path.size() && path.back() == L'\\';
  std::wstring full = fullPath(path);
  std::wstring resolved = finalPath(full);
  if(resolved.size()) full = resolved;
  while(full.size() > 3 && full.back() == L'\\') full.pop_back();
  if(folder) full += L'\\';
  // Windows' file systems, and Wine's drives, ignore the case of names.
  if(full.size()) CharLowerBuffW(full.data(), DWORD(full.size()));
  for(auto& unit : full) {
    if(unit == L'\\') unit = L'/';
  }
  molv::utf8_text text{full.c_str()};
  return text.length ? molv::string{text.buffer} : location;
}

}
