/*
 * Opens targets through ShellExecuteW, whose result is dropped, and takes the local time from
 * GetLocalTime, milliseconds included.
 */
#include <shellkit/shell.hpp>

#include <windows.h>
#include <shellapi.h>

namespace shellkit {

auto openInShell(const std::wstring& target) -> void {
  ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

auto localTime() -> LocalTime {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

}
