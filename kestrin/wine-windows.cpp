/*
 * Detects Wine by an export of its ntdll and, only there, checks whether the process owning the
 * desktop window still runs.
 */
#include <kestrin/wine.hpp>

#include <windows.h>

namespace kestrin {

auto underWine() -> bool {
  static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  return wine;
}

auto wineDesktopEnded() -> bool {
  if(!underWine()) return false;
  DWORD id = 0;
  GetWindowThreadProcessId(GetDesktopWindow(), &id);
  if(!id) return true;
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
  if(!process) return true;
  // A zero timeout polls without waiting: WAIT_TIMEOUT means still running.
  bool ended = WaitForSingleObject(process, 0) != WAIT_TIMEOUT;
  CloseHandle(process);
  return ended;
}

}
