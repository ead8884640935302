// The Help menu's About boxes on tarquil.exe: each opened through the menu
// bar by the keyboard and closed with Escape, as a user would, twice. Each
// time the box stands centred over the main window, then is gone from the
// screen (its place shows something else), and the program lives on, its
// main window in front again.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "screen-session.hpp"

namespace {

using namespace screen;

struct Box {
  const char* name;
  int up;  // the Help menu's entry counted up from its end, 1 the last
};

auto PrintTo(const Box& box, std::ostream* out) -> void { *out << box.name; }

const Box boxes[] = {{"Pelvane", 3}, {"velkor", 2}, {"tarquil", 1}};

struct AboutBoxes : OnScreen, ::testing::WithParamInterface<Box> {
  AboutBoxes() { driver = {"GDI", "None"}; }

  // Help is the fifth entry of the menu bar.
  auto open() -> HWND { return openFromMenu(4, GetParam().up); }
  auto area(HWND box) -> std::vector<uint32_t> {
    RECT r{};
    GetWindowRect(box, &r);
    return screenArea(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
};

TEST_P(AboutBoxes, EscapeClosesTheBoxAndItOpensAgainInTheSamePlace) {
  ASSERT_NO_FATAL_FAILURE(play());
  RECT main{};
  GetWindowRect(window, &main);
  std::vector<RECT> places;
  for(int opening = 1; opening <= 2; opening++) {
    SCOPED_TRACE(opening == 1 ? "first opening" : "second opening");
    HWND box = open();
    ASSERT_TRUE(box) << "no box in front";
    // The box as the screen shows it, once Wine has drawn it; its place
    // as it stands then.
    std::vector<uint32_t> shown;
    ASSERT_TRUE(waitFor([&] {
      auto now = area(box);
      bool steady = now == shown && std::count(now.begin(), now.end(), 0u) < ptrdiff_t(now.size());
      shown = now;
      return steady;
    }, 5000));
    RECT place{};
    GetWindowRect(box, &place);
    places.push_back(place);
    // Centred over the main window.
    EXPECT_NEAR((place.left + place.right) / 2, (main.left + main.right) / 2, 2)
      << place.left << "," << place.top << " in " << main.left << "," << main.top;
    EXPECT_NEAR((place.top + place.bottom) / 2, (main.top + main.bottom) / 2, 2)
      << place.left << "," << place.top << " in " << main.left << "," << main.top;

    pressChord({VK_ESCAPE});
    EXPECT_TRUE(waitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5000)) << "the box is still open";
    // (Without a window manager Wine takes up to 2 s to take a hidden window
    // off the screen.)
    auto same = [&] {
      auto now = screenArea(place.left, place.top, place.right - place.left, place.bottom - place.top);
      size_t equal = 0;
      for(size_t n = 0; n < now.size() && n < shown.size(); n++) equal += now[n] == shown[n];
      return equal * 2 > shown.size();
    };
    EXPECT_TRUE(waitFor([&] { return !same(); }, 5000)) << "the box is still on the screen";
    ASSERT_EQ(run.finish(0), DWORD(STILL_ACTIVE)) << "the program ended";
    EXPECT_TRUE(waitFor([&] { return GetForegroundWindow() == window; }, 5000));
  }
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[1].left, places[0].left);
  EXPECT_EQ(places[1].top, places[0].top);
  quit();
}

INSTANTIATE_TEST_SUITE_P(Help, AboutBoxes, ::testing::ValuesIn(boxes),
                         [](const auto& info) { return std::string(info.param.name); });

}
