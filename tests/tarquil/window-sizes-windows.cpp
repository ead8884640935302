// Every size of the Settings menu's Size entry on tarquil.exe, chosen by
// the keyboard with the window put near each corner of the screen: the
// window takes the size and stays wholly inside the work area, moved only
// as far as it must (to the edge it would have crossed) or not at all.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "screen-session.hpp"

namespace {

using namespace screen;

struct Corner {
  const char* name;
  bool right, bottom;
};

const Corner corners[] = {
  {"top left", false, false}, {"top right", true, false}, {"bottom left", false, true}, {"bottom right", true, true}};

auto workArea() -> RECT {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

auto describe(const RECT& r) -> std::string {
  char text[80];
  snprintf(text, sizeof(text), "%ld,%ld %ldx%ld", r.left, r.top, r.right - r.left, r.bottom - r.top);
  return text;
}

// Where a frame of that size goes from where it stood: the same place
// while it fits, else against the edge it crossed; the near edge when it
// is larger than the area.
auto keptAt(LONG position, LONG size, LONG start, LONG end) -> LONG {
  return std::max(start, std::min(position, end - size));
}

struct WindowSizes : OnScreen {
  WindowSizes() { driver = {"GDI", "None"}; }

  auto frame() -> RECT {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
  }
  // The window's frame 8 pixels in from a corner of the work area.
  auto moveNear(const Corner& corner) -> void {
    auto area = workArea();
    auto r = frame();
    LONG x = corner.right ? area.right - (r.right - r.left) - 8 : area.left + 8;
    LONG y = corner.bottom ? area.bottom - (r.bottom - r.top) - 8 : area.top + 8;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(waitFor([&] { return frame().left == x && frame().top == y; }, 5000)) << describe(frame());
    settled(window);
  }
  // Settings, Size, the entry of that multiplier (the first is 1x).
  auto chooseSize(int multiplier) -> void {
    foreground();
    pressChord({VK_F10});
    Sleep(200);
    for(WORD key : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RIGHT}) pressChord({key}), Sleep(200);
    for(int n = 1; n < multiplier; n++) pressChord({VK_DOWN}), Sleep(100);
    pressChord({VK_RETURN});
  }
  auto viewportSize() -> SIZE {
    RECT area{};
    GetClientRect(viewport(), &area);
    return {area.right, area.bottom};
  }
};

TEST_F(WindowSizes, EverySizeFromNearEachCornerStaysInsideTheWorkArea) {
  ASSERT_NO_FATAL_FAILURE(play());
  auto area = workArea();
  // One entry for every 240 rows of the work area (four on the 1280x1024 screen).
  int sizes = std::max(1, int(area.bottom - area.top) / 240);
  for(auto& corner : corners) {
    for(int multiplier = 1; multiplier <= sizes; multiplier++) {
      SCOPED_TRACE(std::string(corner.name) + ", " + std::to_string(multiplier) + "x");
      ASSERT_NO_FATAL_FAILURE(moveNear(corner));
      RECT before = frame();
      chooseSize(multiplier);
      // Aspect correction on, overscan off: 299 by 224 a step.
      SIZE wanted{299 * multiplier, 224 * multiplier};
      ASSERT_TRUE(waitFor([&] {
        auto now = viewportSize();
        return now.cx == wanted.cx && now.cy == wanted.cy;
      }, 15000)) << "viewport " << viewportSize().cx << "x" << viewportSize().cy;
      settled(window);
      RECT after = frame();
      LONG width = after.right - after.left, height = after.bottom - after.top;
      EXPECT_EQ(after.left, keptAt(before.left, width, area.left, area.right)) << describe(before) << " -> " << describe(after);
      EXPECT_EQ(after.top, keptAt(before.top, height, area.top, area.bottom)) << describe(before) << " -> " << describe(after);
      EXPECT_TRUE(after.left >= area.left && after.top >= area.top && after.right <= area.right && after.bottom <= area.bottom)
        << describe(after) << " outside the work area " << describe(area);
    }
  }
  ASSERT_EQ(run.finish(0), DWORD(STILL_ACTIVE));
  quit();
}

}
