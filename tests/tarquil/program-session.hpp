#pragma once

// tarquil.exe started by a test in a process of its own: its command line
// with Wine's Z: paths, its windows found by class, keys pressed through
// SendInput as raw input reads them, and its end awaited.

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "screen-picture.hpp"

namespace programsession {

inline auto environment(const char* name) -> std::string {
  auto value = std::getenv(name);
  return value ? value : "";
}

// A Unix path as Wine's Z: drive shows it.
inline auto windowsPath(const std::string& path) -> std::wstring {
  std::wstring wide = L"Z:";
  for(char c : path) wide += c == '/' ? L'\\' : wchar_t((unsigned char)c);
  return wide;
}

struct Found {
  DWORD process;
  const wchar_t* className;  // null: any visible window
  HWND window = nullptr;
};

inline auto findWindow(DWORD process, const wchar_t* className) -> HWND {
  Found found{process, className};
  EnumWindows(
    [](HWND hwnd, LPARAM data) -> BOOL {
      auto& f = *(Found*)data;
      DWORD owner = 0;
      GetWindowThreadProcessId(hwnd, &owner);
      if(owner != f.process || !IsWindowVisible(hwnd)) return TRUE;
      wchar_t name[64] = {};
      GetClassNameW(hwnd, name, 64);
      if(f.className ? std::wstring(name) != f.className : std::wstring(name) == L"#32770") return TRUE;
      f.window = hwnd;
      return FALSE;
    },
    (LPARAM)&found);
  return found.window;
}

template<typename F> inline auto waitFor(F condition, int milliseconds) -> bool {
  for(int waited = 0; waited < milliseconds; waited += 50) {
    if(condition()) return true;
    Sleep(50);
  }
  return condition();
}

inline auto picture(HWND window, int& width, int& height) -> std::vector<uint32_t> {
  return screenPicture(window, width, height);
}

// A key by its scan code, as raw input reads it.
inline auto pressKey(WORD scanCode, int milliseconds) -> void {
  INPUT key{};
  key.type = INPUT_KEYBOARD;
  key.ki.wScan = scanCode;
  key.ki.dwFlags = KEYEVENTF_SCANCODE;
  SendInput(1, &key, sizeof(INPUT));
  Sleep(milliseconds);
  key.ki.dwFlags = KEYEVENTF_SCANCODE | KEYEVENTF_KEYUP;
  SendInput(1, &key, sizeof(INPUT));
}

inline auto pressAltF4() -> void {
  INPUT keys[4] = {};
  WORD codes[4] = {VK_MENU, VK_F4, VK_F4, VK_MENU};
  for(int n = 0; n < 4; n++) {
    keys[n].type = INPUT_KEYBOARD;
    keys[n].ki.wVk = codes[n];
    keys[n].ki.dwFlags = n >= 2 ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(4, keys, sizeof(INPUT));
}

// The texts of a dialog's controls, one a line.
inline auto dialogText(HWND box) -> std::wstring {
  std::wstring text;
  EnumChildWindows(
    box,
    [](HWND child, LPARAM data) -> BOOL {
      wchar_t buffer[1024] = {};
      GetWindowTextW(child, buffer, 1024);
      *(std::wstring*)data += buffer;
      *(std::wstring*)data += L"\n";
      return TRUE;
    },
    (LPARAM)&text);
  return text;
}

struct Session {
  PROCESS_INFORMATION process{};

  auto start(const std::vector<std::wstring>& arguments) -> bool {
    std::wstring line = L"\"" + windowsPath(environment("TARQUIL_EXE")) + L"\"";
    for(auto& argument : arguments) line += L" \"" + argument + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    return CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
  }
  auto window() -> HWND { return findWindow(process.dwProcessId, nullptr); }
  // The viewport fills the client area's top left corner.
  auto viewport(HWND window) -> HWND { return ChildWindowFromPointEx(window, {1, 1}, CWP_SKIPINVISIBLE); }
  auto dialog() -> HWND { return findWindow(process.dwProcessId, L"#32770"); }
  auto quit(HWND target) -> void {
    SetForegroundWindow(target);
    waitFor([&] { return GetForegroundWindow() == target; }, 2000);
    pressAltF4();
  }
  // The exit code, or STILL_ACTIVE when it did not end in time.
  auto finish(int milliseconds) -> DWORD {
    DWORD code = STILL_ACTIVE;
    if(WaitForSingleObject(process.hProcess, milliseconds) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
    return code;
  }
  ~Session() {
    if(!process.hProcess) return;
    if(finish(0) == STILL_ACTIVE) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
};

}
