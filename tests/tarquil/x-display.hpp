#pragma once

// The X server the program's windows are on, driven and asked as a user's
// own tools do it: input through xdotool reaches whichever X window has the
// X server's keyboard focus (SendInput goes to Wine's own idea of the focus
// and never passes through the X server), and xwininfo names that window.
// Wine starts a Unix program that CreateProcess is given; its output comes
// back through a file in the scratch folder, since it gets no Windows
// handles and its process handle cannot be waited on.

#include <windows.h>

#include <cstdlib>
#include <string>

#include "program-session.hpp"
#include "../support/test-files.hpp"

namespace xdisplay {

using session::environment;
using session::waitFor;
using session::windowsPath;

// The output of a shell command run on the Unix side, or "(no answer)"
// when it did not finish in time. The command must hold no double quote.
inline auto run(const std::string& command) -> std::string {
  static int calls = 0;
  auto scratch = environment("TARQUIL_SCRATCH");
  auto answer = scratch + "/x-answer-" + std::to_string(++calls);
  std::string line = "Z:\\bin\\sh -c \"(" + command + ") >" + answer + ".tmp 2>&1; mv " + answer + ".tmp " + answer + "\"";
  std::wstring wide(line.begin(), line.end());
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if(!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return "(not started)";
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  auto path = windowsPath(answer);
  if(!waitFor([&] { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }, 20000)) return "(no answer)";
  auto text = testfiles::readFile(answer);
  DeleteFileW(path.c_str());
  return text;
}

inline auto click(POINT point) -> void {
  run("xdotool mousemove " + std::to_string(point.x) + " " + std::to_string(point.y) + " click 1");
}
// Letters and digits only; xdotool sends each as the keyboard would.
inline auto type(const std::string& text) -> void { run("xdotool type --delay 40 " + text); }
inline auto key(const std::string& chord) -> void { run("xdotool key " + chord); }

// A window of the X server as xwininfo sees it.
struct Window {
  std::string description;  // xwininfo's lines, for messages
  RECT area{};
  bool found = false;
  bool overrideRedirect = false;
};

inline auto number(const std::string& text, const char* label) -> long {
  auto at = text.find(label);
  return at == std::string::npos ? -1 : std::strtol(text.c_str() + at + std::string(label).size(), nullptr, 10);
}

// The window holding the X server's keyboard focus; none found when the
// focus follows the pointer (PointerRoot) or is nowhere.
inline auto focused() -> Window {
  Window window;
  window.description = run("f=$(xdotool getwindowfocus -f); echo focus $f; [ $f -gt 1 ] && xwininfo -id $f");
  window.found = window.description.find("Window id:") != std::string::npos;
  if(!window.found) return window;
  long x = number(window.description, "Absolute upper-left X:"), y = number(window.description, "Absolute upper-left Y:");
  long width = number(window.description, "Width:"), height = number(window.description, "Height:");
  window.area = {x, y, x + width, y + height};
  window.overrideRedirect = window.description.find("Override Redirect State: yes") != std::string::npos;
  return window;
}

// Whether a mapped window's name matches the pattern (xdotool's: an
// extended regular expression).
inline auto shows(const std::string& name) -> bool {
  return run("xdotool search --onlyvisible --name '" + name + "'").find_first_of("0123456789") != std::string::npos;
}

}
