#pragma once

// tarquil.exe started on a game whose backdrop steps through pure colours,
// with a chosen video driver, its picture read from the screen (the
// screen's DC, which Wine reads from the X server's root window), never
// from a driver.

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../headless/rom-builder.hpp"
#include "program-session.hpp"
#include "../support/screen-picture.hpp"
#include "../support/test-files.hpp"

#include <shellkit/scaling.hpp>

namespace screen {

using namespace session;
using testfiles::writeFile;

// Six pure colours as colour memory holds them (blue 14-10, green 9-5, red 4-0).
constexpr uint16_t GameColours[8] = {0x001f, 0x03e0, 0x7c00, 0x03ff, 0x7fe0, 0x7c1f, 0x001f, 0x03e0};

// The backdrop alone, on every line, one colour of the table for 16 frames
// after another.
inline auto colourGame() -> std::string {
  Headless::LoROMBuilder rom;
  Headless::Code code{rom, 0x8000};
  code.emit({0x78, 0x18, 0xfb, 0xe2, 0x30});  // sei; clc; xce; sep #$30
  code.set8(0x2100, 0x8f);
  code.emit({0x9c, 0x2c, 0x21, 0x9c, 0x2d, 0x21, 0x9c, 0x30, 0x21, 0x9c, 0x31, 0x21, 0x9c, 0x00, 0x42});
  code.set8(0x2100, 0x0f);
  code.emit({0xa2, 0x00});  // ldx #0
  uint16_t loop = code.pc;
  code.emit({0xad, 0x12, 0x42, 0x10, 0xfb});  // wait for the vertical blank
  code.emit({0xe8, 0x8a, 0x4a, 0x4a, 0x4a, 0x4a, 0x29, 0x07, 0x0a, 0xa8});  // y = (++x >> 4 & 7) * 2
  code.emit({0x9c, 0x21, 0x21, 0xb9, 0x00, 0x90, 0x8d, 0x22, 0x21, 0xb9, 0x01, 0x90, 0x8d, 0x22, 0x21});
  code.emit({0xad, 0x12, 0x42, 0x30, 0xfb});  // wait for its end
  code.emit({0x80, uint8_t(loop - (code.pc + 2))});
  for(uint32_t n = 0; n < 8; n++) rom.word(uint16_t(0x9000 + n * 2), GameColours[n]);
  auto image = rom.build();
  return std::string((const char*)image.data(), image.size());
}

inline auto onScreen(uint16_t colour, bool dimmed) -> uint32_t {
  uint32_t full = dimmed ? 0x7f : 0xff;
  uint32_t red = colour & 31 ? full : 0, green = colour >> 5 & 31 ? full : 0, blue = colour >> 10 & 31 ? full : 0;
  return red << 16 | green << 8 | blue;
}

inline auto gameColour(uint32_t pixel) -> bool {
  for(auto colour : GameColours) {
    if(pixel == onScreen(colour, false) || pixel == onScreen(colour, true)) return true;
  }
  return false;
}

// What a picture shows: the box around its lit pixels, the colour most of
// them have, and how many pixels inside the box (two in from its edges,
// where a smoothing shader blends) have another colour.
struct Shown {
  int left = 0, top = 0, right = 0, bottom = 0;
  uint32_t colour = 0;
  size_t stray = 0;
  auto width() const -> int { return right - left; }
  auto height() const -> int { return bottom - top; }
};

inline auto shown(const std::vector<uint32_t>& pixels, int width, int height) -> Shown {
  Shown s{width, height, 0, 0};
  std::map<uint32_t, size_t> counts;
  for(int y = 0; y < height; y++) {
    for(int x = 0; x < width; x++) {
      uint32_t pixel = pixels[size_t(y) * width + x];
      if(!pixel) continue;
      counts[pixel]++;
      s.left = std::min(s.left, x), s.right = std::max(s.right, x + 1);
      s.top = std::min(s.top, y), s.bottom = std::max(s.bottom, y + 1);
    }
  }
  if(counts.empty()) return {};
  size_t most = 0;
  for(auto& [colour, count] : counts) {
    if(count > most) most = count, s.colour = colour;
  }
  for(int y = s.top + 2; y < s.bottom - 2; y++) {
    for(int x = s.left + 2; x < s.right - 2; x++) s.stray += pixels[size_t(y) * width + x] != s.colour;
  }
  return s;
}

inline auto describe(const Shown& s) -> std::string {
  char text[96];
  snprintf(text, sizeof(text), "box %d,%d %dx%d colour %06x, %zu stray", s.left, s.top, s.width(), s.height(),
           s.colour, s.stray);
  return text;
}

struct Driver {
  const char* name;
  const char* shader;
};

inline auto PrintTo(const Driver& driver, std::ostream* out) -> void { *out << driver.name << " " << driver.shader; }

struct Output {
  const char* mode;
  bool aspect;
};

inline auto PrintTo(const Output& output, std::ostream* out) -> void { *out << output.mode << (output.aspect ? " 4:3" : ""); }

// The picture's size in an area by the output rules.
inline auto outputSize(const Output& output, int areaWidth, int areaHeight) -> shellkit::Size {
  std::string mode = output.mode;
  if(mode == "Stretch") return {uint32_t(areaWidth), uint32_t(areaHeight)};
  if(mode == "Center") return shellkit::centerSize(areaWidth, areaHeight, 256, 224, output.aspect, false, false);
  if(mode == "Scale") return shellkit::aspectCorrectedSize(areaWidth, areaHeight, output.aspect, false, false);
  return shellkit::pixelPerfectSize(areaWidth, areaHeight, 256, 224, output.aspect, false, false);
}

struct OnScreen : ::testing::Test {
  std::string scratch = environment("TARQUIL_SCRATCH");
  Session run;
  HWND window = nullptr;
  Driver driver{"Direct3D 9.0", "None"};
  Output output{"Pixel-Perfect", true};
  // The game played: the colour game unless a test sets its own.
  std::string image = colourGame();

  // Starts the program on the colour game with this driver, its window in
  // the foreground (it pauses without the focus); F2 saves and F4 loads
  // the first quick slot; more hotkey lines may follow.
  auto play(const std::string& extra = "", const std::string& hotkeys = "") -> void {
    ASSERT_FALSE(environment("TARQUIL_EXE").empty());
    auto game = scratch + "/colours.sfc";
    writeFile(game, image);
    auto settings = scratch + "/screen.qel";
    writeFile(settings, std::string("Video\n  Driver: ") + driver.name + "\n  Shader: " + driver.shader
      + "\n  Output: " + output.mode + "\n  AspectCorrection: " + (output.aspect ? "true" : "false")
      + "\n  Overscan: false\n" + extra
      + "Hotkey\n  SaveState: 0x1/0/2\n  LoadState: 0x1/0/4\n" + hotkeys);
    ASSERT_TRUE(run.start({L"--settings=" + windowsPath(settings), windowsPath(game)}));
    ASSERT_TRUE(waitFor([&] { return (window = run.window()) != nullptr; }, 20000));
    foreground();
    // Wine takes seconds to bring up Direct3D or OpenGL; the window then
    // takes the game's size.
    waitFor([&] { return gameColour(inViewport().colour); }, 20000);
    settled(window);
  }
  auto foreground() -> void {
    SetForegroundWindow(window);
    ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == window; }, 5000));
  }
  // A window of the test's own process in the screen's corner, clear of
  // the viewport, made the foreground one: another program in front.
  auto otherInFront() -> HWND {
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, width - 90, height - 70, 80, 60,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(other);
    EXPECT_TRUE(waitFor([&] { return GetForegroundWindow() == other; }, 5000));
    Sleep(300);
    return other;
  }
  // An entry of a menu chosen by the keyboard: the menu so many places
  // right of File (2 Settings, 3 Tools, 4 Help), the entry so many up
  // from its end (1 the last). The window it brings to the front, or null.
  auto openFromMenu(int menu, int up) -> HWND {
    foreground();
    pressChord({VK_F10});
    Sleep(200);
    for(int n = 0; n < menu; n++) pressChord({VK_RIGHT}), Sleep(100);
    pressChord({VK_DOWN});
    Sleep(200);
    for(int n = 0; n < up; n++) pressChord({VK_UP}), Sleep(100);
    pressChord({VK_RETURN});
    HWND opened = nullptr;
    bool found = waitFor([&] {
      opened = GetForegroundWindow();
      return opened && opened != window && IsWindowVisible(opened);
    }, 10000);
    return found ? opened : nullptr;
  }
  auto viewport() -> HWND { return run.viewport(window); }
  // The backdrop changes within a second and a half: the game runs,
  // neither paused nor advancing frame by frame.
  auto running() -> bool {
    auto first = inViewport().colour;
    return waitFor([&] { return inViewport().colour != first; }, 1500);
  }
  auto paused() -> bool {
    auto first = inViewport().colour;
    Sleep(1000);
    return gameColour(first) && inViewport().colour == first;
  }
  auto inViewport() -> Shown {
    int width = 0, height = 0;
    auto pixels = screenPicture(viewport(), width, height);
    return shown(pixels, width, height);
  }
  // The game's picture centred in an area at the size the output rules give.
  auto expectGame(const Shown& s, int areaWidth, int areaHeight, bool dimmed = false) -> void {
    auto size = outputSize(output, areaWidth, areaHeight);
    EXPECT_NEAR(s.width(), int(size.width), 1) << describe(s);
    EXPECT_NEAR(s.height(), int(size.height), 1) << describe(s);
    EXPECT_NEAR(s.left, (areaWidth - int(size.width)) / 2, 1) << describe(s);
    EXPECT_NEAR(s.top, (areaHeight - int(size.height)) / 2, 1) << describe(s);
    EXPECT_TRUE(gameColour(s.colour)) << describe(s);
    EXPECT_EQ(s.stray, 0u) << describe(s);
    if(dimmed) {
      EXPECT_EQ(s.colour & 0x808080, 0u) << describe(s);
    }
  }
  // Whether a picture shows the game where expectGame looks for it.
  auto laidOut(const Shown& s, int areaWidth, int areaHeight) -> bool {
    auto size = outputSize(output, areaWidth, areaHeight);
    return gameColour(s.colour) && std::abs(s.width() - int(size.width)) <= 1
        && std::abs(s.height() - int(size.height)) <= 1 && std::abs(s.left - (areaWidth - int(size.width)) / 2) <= 1
        && std::abs(s.top - (areaHeight - int(size.height)) / 2) <= 1;
  }
  // A driver rebuilt on another window takes Wine a moment; so does the
  // repaint of what a closed window uncovers, and the picture of a viewport
  // that was just laid out again. The viewport is measured at each look.
  auto waitForGame() -> void {
    waitFor([&] {
      RECT client{};
      GetClientRect(viewport(), &client);
      return laidOut(inViewport(), client.right, client.bottom);
    }, 10000);
  }
  auto expectGameInViewport() -> void {
    RECT client{};
    GetClientRect(viewport(), &client);
    expectGame(inViewport(), client.right, client.bottom);
  }
  auto windowOf(const wchar_t* className) -> HWND { return findWindow(run.process.dwProcessId, className); }
  // The first visible top-level window that the test wants, told its
  // owner's process and its frame.
  auto topWindow(const std::function<bool(DWORD owner, const RECT& frame)>& wanted) -> HWND {
    struct Found {
      const std::function<bool(DWORD, const RECT&)>& wanted;
      HWND window = nullptr;
    } found{wanted};
    EnumWindows(
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto& f = *(Found*)data;
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        RECT r{};
        GetWindowRect(hwnd, &r);
        if(!IsWindowVisible(hwnd) || !f.wanted(owner, r)) return TRUE;
        f.window = hwnd;
        return FALSE;
      },
      (LPARAM)&found);
    return found.window;
  }
  // A window of the program over the whole screen.
  auto fullScreenWindow() -> HWND {
    return topWindow([&](DWORD owner, const RECT& r) {
      return owner == run.process.dwProcessId && r.left == 0 && r.top == 0 && r.right == GetSystemMetrics(SM_CXSCREEN)
          && r.bottom == GetSystemMetrics(SM_CYSCREEN);
    });
  }
  auto quit() -> void {
    run.quit(window);
    EXPECT_EQ(run.finish(15000), 0u);
  }
  // F11 to full screen: the game over the whole screen at the output size.
  // The driver comes up anew on the full-screen window, which on a busy
  // machine takes Wine seconds: the picture is waited for.
  auto expectFullScreen() -> void {
    pressChord({VK_F11});
    ASSERT_TRUE(waitFor([&] { return fullScreenWindow() != nullptr; }, 10000));
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    waitFor([&] {
      auto s = shown(screenArea(0, 0, width, height), width, height);
      return laidOut(s, width, height) && s.stray == 0;
    }, 20000);
    ASSERT_EQ(run.finish(0), DWORD(STILL_ACTIVE));
    SCOPED_TRACE("full screen");
    expectGame(shown(screenArea(0, 0, width, height), width, height), width, height);
  }
};

}
