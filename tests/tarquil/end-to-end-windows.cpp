// tarquil.exe as a user meets it: started with a game on the command line,
// its window pictured from the screen, its sound read from the sink's
// recording, ended with Alt+F4; and started with a damaged game.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "screen-picture.hpp"
#include "test-files.hpp"

namespace {

using testfiles::readFile;
using testfiles::writeFile;

auto environment(const char* name) -> std::string {
  auto value = std::getenv(name);
  return value ? value : "";
}

// A Unix path as Wine's Z: drive shows it.
auto windowsPath(const std::string& path) -> std::wstring {
  std::wstring wide = L"Z:";
  for(char c : path) wide += c == '/' ? L'\\' : wchar_t((unsigned char)c);
  return wide;
}

struct Found {
  DWORD process;
  const wchar_t* className;  // null: any visible window
  HWND window = nullptr;
};

auto findWindow(DWORD process, const wchar_t* className) -> HWND {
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

template<typename F> auto waitFor(F condition, int milliseconds) -> bool {
  for(int waited = 0; waited < milliseconds; waited += 50) {
    if(condition()) return true;
    Sleep(50);
  }
  return condition();
}

auto picture(HWND window, int& width, int& height) -> std::vector<uint32_t> {
  return screenPicture(window, width, height);
}

// A key by its scan code, as raw input reads it.
auto pressKey(WORD scanCode, int milliseconds) -> void {
  INPUT key{};
  key.type = INPUT_KEYBOARD;
  key.ki.wScan = scanCode;
  key.ki.dwFlags = KEYEVENTF_SCANCODE;
  SendInput(1, &key, sizeof(INPUT));
  Sleep(milliseconds);
  key.ki.dwFlags = KEYEVENTF_SCANCODE | KEYEVENTF_KEYUP;
  SendInput(1, &key, sizeof(INPUT));
}

auto pressAltF4() -> void {
  INPUT keys[4] = {};
  WORD codes[4] = {VK_MENU, VK_F4, VK_F4, VK_MENU};
  for(int n = 0; n < 4; n++) {
    keys[n].type = INPUT_KEYBOARD;
    keys[n].ki.wVk = codes[n];
    keys[n].ki.dwFlags = n >= 2 ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(4, keys, sizeof(INPUT));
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

struct EndToEnd : ::testing::Test {
  std::string scratch = environment("TARQUIL_SCRATCH");
  Session run;
  HWND window = nullptr;

  auto settingsFile(const char* name, const std::string& text) -> std::string {
    auto path = scratch + "/" + name;
    writeFile(path, text);
    return path;
  }
  // Starts the program on a game from the test data, with its window in the
  // foreground (the program pauses without the focus).
  auto play(const char* game, const std::string& settings) -> void {
    ASSERT_FALSE(environment("TARQUIL_EXE").empty());
    auto path = std::string(TARQUIL_TESTDATA) + "/snes/" + game;
    ASSERT_TRUE(run.start({L"--settings=" + windowsPath(settings), windowsPath(path)}));
    ASSERT_TRUE(waitFor([&] { return (window = run.window()) != nullptr; }, 20000));
    SetForegroundWindow(window);
    ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == window; }, 5000));
  }
};

// The GDI driver draws on the screen, where BitBlt sees it.
constexpr const char* GDI = "Video\n  Driver: GDI\n";

TEST_F(EndToEnd, ShowsTheGamesPictureAndQuitsThroughAltF4WritingTheSettings) {
  // Left over as a crash marker: a quit that goes the normal way clears it.
  auto settings = settingsFile("picture.qel", std::string("General\n  Crashed: true\n") + GDI);
  play("homebrew/Mode1Png.sfc", settings);
  Sleep(3000);
  int width = 0, height = 0;
  HWND viewport = run.viewport(window);
  ASSERT_TRUE(viewport);
  auto pixels = picture(viewport, width, height);
  ASSERT_GE(width, 256);
  ASSERT_GE(height, 224);
  std::set<uint32_t> colours(pixels.begin(), pixels.end());
  size_t lit = 0;
  for(auto pixel : pixels) lit += pixel != 0;
  // The game's 256 x 224 picture of many colours, most of it not black.
  EXPECT_GT(lit, size_t(256 * 180)) << width << "x" << height;
  EXPECT_GT(colours.size(), 8u);

  run.quit(window);
  EXPECT_EQ(run.finish(15000), 0u);
  auto written = readFile(settings);
  EXPECT_NE(written.find("Crashed: false"), std::string::npos) << written;
  EXPECT_NE(written.find("Driver: GDI"), std::string::npos);
}

TEST_F(EndToEnd, TheGamesSoundReachesTheSink) {
  // The pad's A button on the keyboard's A key (input 35 of the keyboard):
  // this game sounds its chord on A.
  auto settings = settingsFile("sound.qel",
    std::string(GDI) + "SuperFamicom\n  ControllerPort1\n    Gamepad\n      A: 0x1/0/35\n");
  play("homebrew/tada.sfc", settings);
  Sleep(1000);
  auto before = readFile(environment("TARQUIL_CAPTURE")).size();
  for(int n = 0; n < 3; n++) {
    pressKey(0x1e, 400);
    Sleep(600);
  }
  run.quit(window);
  EXPECT_EQ(run.finish(15000), 0u);
  auto sound = readFile(environment("TARQUIL_CAPTURE"));
  size_t loud = 0;
  for(size_t n = before & ~size_t(1); n + 1 < sound.size(); n += 2) loud += (sound[n] | sound[n + 1]) != 0;
  EXPECT_GT(loud, 10000u);
}

TEST_F(EndToEnd, ADamagedGameGivesAnErrorAndTheProgramStillEndsCleanly) {
  auto settings = settingsFile("damaged.qel", "");
  auto game = scratch + "/damaged.sfc";
  writeFile(game, std::string(600, '\x5a'));
  ASSERT_TRUE(run.start({L"--settings=" + windowsPath(settings), windowsPath(game)}));
  HWND box = nullptr;
  ASSERT_TRUE(waitFor([&] { return (box = run.dialog()) != nullptr; }, 20000));
  std::wstring text;
  EnumChildWindows(
    box,
    [](HWND child, LPARAM data) -> BOOL {
      wchar_t buffer[512] = {};
      GetWindowTextW(child, buffer, 512);
      *(std::wstring*)data += buffer;
      return TRUE;
    },
    (LPARAM)&text);
  EXPECT_NE(text.find(L"damaged.sfc"), std::wstring::npos);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(waitFor([&] { return !run.dialog() && (window = run.window()) != nullptr; }, 10000));
  // Start-up goes on after the box: the keyboard hook comes last.
  Sleep(1500);
  run.quit(window);
  EXPECT_EQ(run.finish(15000), 0u);
}

}
