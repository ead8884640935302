// The state manager's question on tarquil.exe: with a game running and a
// state added through the manager's own Add button, Remove asks "Remove
// state(s)?" in a box centred over the state manager, which asked it, not
// over the main window; No closes it and keeps the state.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "screen-session.hpp"

namespace {

using namespace screen;

auto centre(HWND window) -> POINT {
  RECT r{};
  GetWindowRect(window, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

struct StateQuestion : OnScreen {
  StateQuestion() { driver = {"GDI", "None"}; }

  // The visible control of a window with that text, its "&" marks aside.
  auto control(HWND parent, const std::wstring& text) -> HWND {
    for(HWND child : childWindows(parent)) {
      wchar_t buffer[256] = {};
      GetWindowTextW(child, buffer, 256);
      std::wstring shown;
      for(wchar_t* c = buffer; *c; c++) {
        if(*c != L'&') shown += *c;
      }
      if(IsWindowVisible(child) && shown == text) return child;
    }
    return nullptr;
  }
  auto click(HWND parent, const std::wstring& text) -> void {
    HWND button = control(parent, text);
    ASSERT_TRUE(button) << "no " << std::string(text.begin(), text.end());
    clickOnScreen(middleOf(button));
  }
  // The manager's buttons under its list, left to right: Load, Save, Add,
  // Rename, Remove (they draw their texts, which no other process reads).
  auto managerButton(HWND tools, size_t n) -> void {
    std::vector<HWND> buttons;
    for(HWND child : childWindows(tools)) {
      if(className(child) == L"Button" && IsWindowVisible(child)) buttons.push_back(child);
    }
    std::sort(buttons.begin(), buttons.end(), [](HWND a, HWND b) { return middleOf(a).x < middleOf(b).x; });
    ASSERT_EQ(buttons.size(), 5u);
    clickOnScreen(middleOf(buttons[n]));
  }
  // The rows of the state list, the rightmost list shown (the tools' own
  // list stands left of it).
  auto rows(HWND tools) -> int {
    HWND list = nullptr;
    for(HWND child : childWindows(tools)) {
      if(className(child) != L"SysListView32" || !IsWindowVisible(child)) continue;
      if(!list || middleOf(child).x > middleOf(list).x) list = child;
    }
    return list ? int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) : -1;
  }
  auto typeName(const char* name) -> void {
    for(const char* c = name; *c; c++) pressChord({WORD(*c)}), Sleep(50);
  }
};

TEST_F(StateQuestion, RemoveAsksOverTheStateManagerAndNoKeepsTheState) {
  ASSERT_NO_FATAL_FAILURE(play());
  // Tools, State Manager...: the second entry from the end.
  HWND tools = openFromMenu(3, 2);
  ASSERT_TRUE(tools) << "no tools window in front";
  int before = -1;
  ASSERT_TRUE(waitFor([&] { return (before = rows(tools)) >= 0; }, 5000)) << "no state list";
  // Over the main window is elsewhere: the check below tells the two apart.
  ASSERT_GT(std::abs(centre(tools).x - centre(window).x) + std::abs(centre(tools).y - centre(window).y), 100);

  // Add, again if a click under load opened nothing.
  HWND naming = nullptr;
  auto named = [&] {
    naming = GetForegroundWindow();
    return naming && naming != tools && naming != window && IsWindowVisible(naming);
  };
  ASSERT_TRUE(waitFor([&] {
    if(named()) return true;
    managerButton(tools, 2);
    return waitFor(named, 3000);
  }, 20000)) << "no state window in front";
  typeName("KEPT");
  pressChord({VK_RETURN});
  ASSERT_TRUE(waitFor([&] { return rows(tools) == before + 1; }, 15000)) << rows(tools);

  ASSERT_NO_FATAL_FAILURE(managerButton(tools, 4));  // Remove
  HWND box = nullptr;
  ASSERT_TRUE(waitFor([&] { return (box = run.dialog()) != nullptr; }, 10000)) << "no question";
  // Its place once it has stopped moving.
  POINT at{-1, -1};
  waitFor([&] {
    auto now = centre(box);
    bool steady = now.x == at.x && now.y == at.y;
    at = now;
    return steady;
  }, 5000);
  EXPECT_NE(dialogText(box).find(L"remove"), std::wstring::npos) << "not the state manager's question";
  auto over = centre(tools);
  EXPECT_NEAR(at.x, over.x, 2) << "state manager centre " << over.x << "," << over.y;
  EXPECT_NEAR(at.y, over.y, 2) << "state manager centre " << over.x << "," << over.y;

  ASSERT_NO_FATAL_FAILURE(click(box, L"No"));
  EXPECT_TRUE(waitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5000)) << "the question is still open";
  ASSERT_EQ(run.finish(0), DWORD(STILL_ACTIVE));
  EXPECT_EQ(rows(tools), before + 1) << "No removed the state";
  quit();
}

}
