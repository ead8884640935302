// The localisation's system side on Windows: the table is resource 201 of
// type 256, the locale is the user's default locale name.

#include <shellkit/localisation.hpp>

#include <cstdio>
#include <windows.h>

#include <shellkit/text.hpp>

namespace shellkit {

namespace {

auto commandLine() -> std::string { return toUtf8(GetCommandLineW()); }

auto localeName() -> std::string {
  wchar_t buffer[LOCALE_NAME_MAX_LENGTH] = {};
  if(GetUserDefaultLocaleName(buffer, LOCALE_NAME_MAX_LENGTH) <= 0) return {};
  return toUtf8(buffer);
}

auto programFolder() -> std::string {
  wchar_t buffer[32768];
  auto length = GetModuleFileNameW(nullptr, buffer, 32768);
  if(length == 0 || length >= 32768) return {};
  auto path = replaceAll(toUtf8(std::wstring(buffer, length)), '\\', '/');
  return path.substr(0, path.rfind('/') + 1);
}

auto exists(const std::string& path) -> bool {
  auto wide = toUtf16(path);
  if(wide.empty()) return false;
  return GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

auto resource(uint16_t name, uint16_t type) -> std::string {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(name), MAKEINTRESOURCEW(type));
  if(!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  DWORD size = SizeofResource(module, found);
  auto data = loaded ? (const char*)LockResource(loaded) : nullptr;
  if(!data || size == 0) return {};
  return std::string(data, size);
}

}

auto systemLocalisationPlatform() -> LocalisationPlatform {
  return {commandLine, localeName, programFolder, exists, readSystemFile, resource};
}

}
