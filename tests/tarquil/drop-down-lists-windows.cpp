// The drop-down lists of the settings pages and the tools on tarquil.exe,
// worked as a user works them: each list opened with a click, the pointer
// moved onto another entry, and the list closed without a choice, once with
// Escape and once with a click elsewhere on its window. The list closes and
// its window stays; the box shows the entry it showed before, at once and,
// as the screen shows it, when its page is shown again; Escape with no list
// down closes the window; and the settings file the program writes at its
// end holds the values it started with.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "screen-session.hpp"

namespace {

using namespace screen;

struct Page {
  const char* name;
  int menu;  // the menu bar entry: 2 Settings, 3 Tools
  int up;    // the entry counted up from the end of its menu, 1 the last
  int other; // another entry of that menu, shown in between
  int lists; // the lists of the page that can be opened, at the least
};

const Page pages[] = {
  {"Input", 2, 9, 11, 3},    {"Emulator", 2, 5, 11, 4},       {"Enhancements", 2, 4, 11, 1},
  {"Drivers", 2, 2, 11, 3},  {"Cheat finder", 3, 4, 3, 3},    {"State manager", 3, 2, 3, 1},
};

// What the settings file starts with, and holds again at the end.
struct Stored {
  const char* path;
  const char* value;
};

const Stored stored[] = {
  {"Input/Turbo/Frequency", "4"}, {"FastForward/FrameSkip", "2"}, {"FastForward/Limiter", "3"},
  {"Rewind/Frequency", "20"},     {"Rewind/Length", "40"},        {"Video/Driver", "GDI"},
};

auto area(HWND hwnd) -> RECT {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// The lists of a window that a user can open, top to bottom, left to right.
auto lists(HWND window) -> std::vector<HWND> {
  std::vector<HWND> found;
  for(HWND child : childWindows(window)) {
    if(className(child) == L"ComboBox" && IsWindowVisible(child) && IsWindowEnabled(child)) found.push_back(child);
  }
  std::sort(found.begin(), found.end(), [](HWND a, HWND b) {
    RECT ra = area(a), rb = area(b);
    return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
  });
  return found;
}

struct Lists : OnScreen {
  Lists() { driver = {"GDI", "None"}; }

  auto dropped(HWND list) -> bool { return SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) != 0; }
  // The open list's own window.
  auto openList() -> HWND { return windowOf(L"ComboLBox"); }
  // The pointer away from every window of the program, so that no tip shows.
  auto pointerAway() -> void {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 3, GetSystemMetrics(SM_CYSCREEN) - 3);
  }
  // The box as the screen shows it, once two looks agree.
  auto picture(HWND list) -> std::vector<uint32_t> {
    std::vector<uint32_t> last;
    waitFor([&] {
      auto now = onScreen(area(list));
      bool steady = now == last;
      last = now;
      return steady;
    }, 3000);
    return last;
  }
  // A point of the window that no control covers, and that the open list
  // leaves free: a click there chooses nothing.
  auto emptySpot(HWND opened, HWND open) -> POINT {
    RECT client{}, covered = area(open);
    GetClientRect(opened, &client);
    for(int y = client.bottom - 3; y > 0; y -= 7) {
      for(int x = client.right - 3; x > 0; x -= 7) {
        POINT inside{x, y}, screenPoint{x, y};
        ClientToScreen(opened, &screenPoint);
        if(PtInRect(&covered, screenPoint)) continue;
        if(ChildWindowFromPointEx(opened, inside, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT) == opened) return screenPoint;
      }
    }
    return {-1, -1};
  }
  // The screen's pixels inside a rectangle.
  auto onScreen(RECT r) -> std::vector<uint32_t> { return screenArea(r.left, r.top, r.right - r.left, r.bottom - r.top); }

  static auto commonest(const std::vector<uint32_t>& pixels) -> uint32_t {
    std::map<uint32_t, size_t> counts;
    for(auto pixel : pixels) counts[pixel]++;
    uint32_t most = 0;
    size_t times = 0;
    for(auto& [pixel, count] : counts) {
      if(count > times) most = pixel, times = count;
    }
    return most;
  }
  // An open list with the pointer on an entry, which the list lights.
  struct Open {
    HWND list = nullptr;
    RECT entry{};
    uint32_t light = 0;
  };
  // Whether the screen has stopped showing the lit entry (what lies under
  // a closed list may light up or go dark with the pointer's passing).
  auto gone(const Open& open) -> bool {
    auto now = onScreen(open.entry);
    return std::count(now.begin(), now.end(), open.light) * 4 < ptrdiff_t(now.size());
  }
  // The list opened with a click on its box, a third of the way across or
  // two thirds (two clicks on one place in a moment are a double click,
  // which opens no list), and the pointer moved onto another entry than
  // the marked one, which the screen shows lit.
  auto openAndPass(HWND box, int third) -> Open {
    RECT r = area(box);
    // On a busy machine a click may come before the window is ready for
    // it: one that dropped nothing down is made again, well past the time
    // in which two would make a double click.
    bool down = false;
    for(int click = 0; click < 3 && !down; click++) {
      clickOnScreen({r.left + (r.right - r.left) * third / 3, (r.top + r.bottom) / 2});
      down = waitFor([&] { return dropped(box) && openList(); }, 5000);
    }
    if(!down) return {};
    Open open{openList()};
    auto count = int(SendMessageW(open.list, LB_GETCOUNT, 0, 0));
    auto marked = int(SendMessageW(open.list, LB_GETCURSEL, 0, 0));
    auto top = int(SendMessageW(open.list, LB_GETTOPINDEX, 0, 0));
    auto height = int(SendMessageW(open.list, LB_GETITEMHEIGHT, 0, 0));
    RECT inner{};
    GetClientRect(open.list, &inner);
    int rows = std::max(1, int(inner.bottom) / std::max(1, height));
    int target = marked + 1 < count && marked + 1 < top + rows ? marked + 1 : marked - 1;
    open.entry = {0, (target - top) * height, inner.right, (target - top + 1) * height};
    MapWindowPoints(open.list, nullptr, (POINT*)&open.entry, 2);
    POINT p{(open.entry.left + open.entry.right) / 2, (open.entry.top + open.entry.bottom) / 2};
    SetCursorPos(p.x - 2, p.y);
    Sleep(50);
    SetCursorPos(p.x, p.y);
    if(!waitFor([&] { return int(SendMessageW(open.list, LB_GETCURSEL, 0, 0)) == target; }, 10000)) return {};
    // The light as the screen shows it, once drawn: the entry's commonest
    // colour, which the list's own background is not.
    RECT first = open.entry;
    OffsetRect(&first, 0, (top - target) * height);
    uint32_t plain = commonest(onScreen(target == top ? RECT{first.left, first.top + height, first.right, first.bottom + height} : first));
    if(!waitFor([&] { return (open.light = commonest(onScreen(open.entry))) != plain; }, 10000)) return {};
    return open;
  }
};

TEST_F(Lists, AListClosedWithoutAChoiceClosesAloneAndItsBoxKeepsItsValue) {
  std::string extra;
  extra += "Input\n  Turbo\n    Frequency: 4\nFastForward\n  FrameSkip: 2\n  Limiter: 3\n";
  extra += "Rewind\n  Frequency: 20\n  Length: 40\n";
  ASSERT_NO_FATAL_FAILURE(play(extra));

  for(auto& page : pages) {
    SCOPED_TRACE(page.name);
    HWND opened = openFromMenu(page.menu, page.up);
    ASSERT_TRUE(opened) << "the page did not open";
    pointerAway();
    std::vector<HWND> found;
    waitFor([&] { return (found = lists(opened)).size() >= size_t(page.lists); }, 5000);
    EXPECT_GE(found.size(), size_t(page.lists)) << "lists that cannot be opened";
    std::vector<LRESULT> marks;
    std::vector<std::vector<uint32_t>> pictures;
    for(HWND list : found) marks.push_back(SendMessageW(list, CB_GETCURSEL, 0, 0)), pictures.push_back(picture(list));

    for(size_t n = 0; n < found.size(); n++) {
      HWND list = found[n];
      SCOPED_TRACE("list " + std::to_string(n + 1));
      if(SendMessageW(list, CB_GETCOUNT, 0, 0) < 2) continue;
      for(bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "a click elsewhere");
        auto open = openAndPass(list, escape ? 1 : 2);
        ASSERT_TRUE(open.list) << "the list did not open, or the pointer lit no other entry";
        if(escape) {
          pressChord({VK_ESCAPE});
        } else {
          POINT spot = emptySpot(opened, open.list);
          ASSERT_GE(spot.x, 0) << "no free place on the window";
          clickOnScreen(spot);
        }
        EXPECT_TRUE(waitFor([&] { return !dropped(list); }, 5000)) << "the list stayed down";
        // The pointer leaves, so that no tip comes over what is looked at.
        pointerAway();
        // (Without a window manager Wine may take up to 2 s.)
        EXPECT_TRUE(waitFor([&] { return gone(open); }, 5000)) << "the list stays on the screen";
        EXPECT_TRUE(IsWindowVisible(opened)) << "the window closed with its list";
        ASSERT_EQ(run.finish(0), DWORD(STILL_ACTIVE)) << "the program ended";
        EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), marks[n]) << "the box shows an entry that was not chosen";
        if(!IsWindowVisible(opened)) break;
      }
    }

    // Shown again after another page: the screen shows each box as before.
    ASSERT_TRUE(openFromMenu(page.menu, page.other));
    ASSERT_EQ(openFromMenu(page.menu, page.up), opened);
    pointerAway();
    for(size_t n = 0; n < found.size(); n++) {
      SCOPED_TRACE("list " + std::to_string(n + 1));
      EXPECT_EQ(SendMessageW(found[n], CB_GETCURSEL, 0, 0), marks[n]);
      EXPECT_TRUE(picture(found[n]) == pictures[n]) << "the screen shows the box otherwise";
    }

    // With no list down, Escape closes the window.
    pressChord({VK_ESCAPE});
    EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(opened); }, 5000)) << "Escape left the window open";
  }

  quit();
  for(auto& value : stored) {
    EXPECT_EQ(storedValue(scratch + "/screen.qel", value.path), value.value) << value.path;
  }
}

}
