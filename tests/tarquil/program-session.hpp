#pragma once

// tarquil.exe run by a test in a process of its own: started with arguments,
// its windows found among the process's, keys sent through SendInput, and
// ended or waited for.

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../support/mouse-click.hpp"
#include "../support/screen-picture.hpp"

namespace session {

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

inline auto className(HWND hwnd) -> std::wstring {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return name;
}

// A visible top-level window of the process: of that class, or with a null
// class one that no other window owns (not a box, a menu or a video cover).
inline auto findWindow(DWORD process, const wchar_t* className) -> HWND {
  struct Found {
    DWORD process;
    const wchar_t* className;
    HWND window = nullptr;
  } found{process, className};
  EnumWindows(
    [](HWND hwnd, LPARAM data) -> BOOL {
      auto& f = *(Found*)data;
      DWORD owner = 0;
      GetWindowThreadProcessId(hwnd, &owner);
      if(owner != f.process || !IsWindowVisible(hwnd)) return TRUE;
      wchar_t name[64] = {};
      GetClassNameW(hwnd, name, 64);
      if(f.className ? std::wstring(name) != f.className : std::wstring(name) == L"#32770" || GetWindow(hwnd, GW_OWNER)) return TRUE;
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

// Waits until the window's place, size and title have stayed the same for
// half a second: the program has finished laying itself out after its start
// (which takes seconds on a busy machine), within a generous limit.
inline auto settled(HWND window, int milliseconds = 20000) -> bool {
  auto look = [&] {
    RECT r{};
    GetWindowRect(window, &r);
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    return std::make_pair(std::vector<LONG>{r.left, r.top, r.right, r.bottom}, std::wstring(title));
  };
  auto last = look();
  int same = 0;
  return waitFor([&] {
    auto now = look();
    same = now == last ? same + 1 : 0;
    last = now;
    return same >= 10;
  }, milliseconds);
}

inline auto picture(HWND window, int& width, int& height) -> std::vector<uint32_t> {
  return screenPicture(window, width, height);
}

// A key as a keyboard sends it: raw input reads its scan code (E0-prefixed
// when extended), and the system's key state follows its virtual key, which
// Wine sets only when the input carries it.
inline auto sendKey(WORD scanCode, bool extended, bool up) -> void {
  INPUT key{};
  key.type = INPUT_KEYBOARD;
  key.ki.wVk = WORD(MapVirtualKeyW(extended ? 0xe000u | scanCode : scanCode, MAPVK_VSC_TO_VK_EX));
  key.ki.wScan = scanCode;
  key.ki.dwFlags = KEYEVENTF_SCANCODE | (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
  SendInput(1, &key, sizeof(INPUT));
}

inline auto pressKey(WORD scanCode, int milliseconds) -> void {
  sendKey(scanCode, false, false);
  Sleep(milliseconds);
  sendKey(scanCode, false, true);
}

// Virtual keys pressed in order and released in reverse: a chord.
inline auto pressChord(std::initializer_list<WORD> codes) -> void {
  std::vector<INPUT> keys;
  for(WORD code : codes) {
    INPUT key{};
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = code;
    keys.push_back(key);
  }
  for(size_t n = codes.size(); n-- > 0;) {
    INPUT key = keys[n];
    key.ki.dwFlags = KEYEVENTF_KEYUP;
    keys.push_back(key);
  }
  SendInput(UINT(keys.size()), keys.data(), sizeof(INPUT));
}

// Scan codes as raw input reads them; the Windows keys come with E0.
constexpr WORD WindowsKey = 0x5b;

// A key as the keyboard sends it: the windows' key messages get the virtual
// key, raw input the scan code.
inline auto scanKey(WORD code, bool up) -> void {
  INPUT key{};
  key.type = INPUT_KEYBOARD;
  key.ki.wVk = code == WindowsKey ? VK_LWIN : WORD(MapVirtualKeyW(code, MAPVK_VSC_TO_VK));
  key.ki.wScan = code;
  key.ki.dwFlags = (code == WindowsKey ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
  SendInput(1, &key, sizeof(INPUT));
}

inline auto middleOf(HWND window) -> POINT {
  RECT area{};
  GetWindowRect(window, &area);
  return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

inline auto pressAltF4() -> void { pressChord({VK_MENU, VK_F4}); }

// A window's controls at every depth, in the system's order.
inline auto childWindows(HWND window) -> std::vector<HWND> {
  std::vector<HWND> found;
  EnumChildWindows(
    window,
    [](HWND child, LPARAM data) -> BOOL {
      ((std::vector<HWND>*)data)->push_back(child);
      return TRUE;
    },
    (LPARAM)&found);
  return found;
}

// The texts of a dialog's controls, one a line.
inline auto dialogText(HWND box) -> std::wstring {
  std::wstring text;
  for(HWND child : childWindows(box)) {
    wchar_t buffer[1024] = {};
    GetWindowTextW(child, buffer, 1024);
    text += buffer;
    text += L"\n";
  }
  return text;
}

// A window's text as the window itself tells it (WM_GETTEXT, which the
// system carries across processes): an edit box's or a drawn label's too.
inline auto textOf(HWND window) -> std::wstring {
  wchar_t buffer[1024] = {};
  DWORD_PTR length = 0;
  if(!SendMessageTimeoutW(window, WM_GETTEXT, 1024, (LPARAM)buffer, SMTO_ABORTIFHUNG, 2000, &length)) return {};
  return std::wstring(buffer, std::min<size_t>(length, 1023));
}

// Whether one of the window's controls reads the text (a status bar's
// message among them).
inline auto showsText(HWND window, const std::wstring& text) -> bool {
  for(HWND child : childWindows(window)) {
    if(IsWindowVisible(child) && textOf(child) == text) return true;
  }
  return false;
}

// The file name field of an open dialog: its one edit control, deep in its
// combo box.
inline auto fileNameField(HWND dialog) -> HWND {
  for(HWND child : childWindows(dialog)) {
    if(className(child) == L"Edit") return child;
  }
  return nullptr;
}

// The value at a path ("Input/Turbo/Frequency") of a settings file: one
// node a line, two spaces deeper for each level, "Name: value".
inline auto storedValue(const std::string& file, const std::string& path) -> std::string {
  std::ifstream in(file);
  std::vector<std::string> names;
  std::stringstream split(path);
  for(std::string name; std::getline(split, name, '/');) names.push_back(name);
  size_t depth = 0;
  for(std::string line; std::getline(in, line);) {
    size_t indent = line.find_first_not_of(' ');
    if(indent == std::string::npos || indent % 2 || indent / 2 > depth) continue;
    depth = std::min(depth, indent / 2);
    auto name = line.substr(indent, line.find(':', indent) - indent);
    if(depth >= names.size() || name != names[depth]) continue;
    if(++depth < names.size()) continue;
    auto colon = line.find(':', indent);
    return colon == std::string::npos ? "" : line.substr(line.find_first_not_of(' ', colon + 1));
  }
  return "(missing)";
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
