// Settings > Output > Scaling Info in Status Bar on tarquil.exe, chosen
// through the menu with the keyboard and read from the status bar: turned
// on while the game runs, the next picture's sizes show at once; turned off,
// they leave at once, even while the pointer resting on the cut message
// would hold it; turned on again, they show again though nothing changed;
// and a start with the item on shows them with the first picture.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "screen-session.hpp"

namespace {

using namespace screen;

struct ScalingInfo : OnScreen {
  ScalingInfo() { driver = {"GDI", "None"}; }

  std::string file = scratch + "/screen.qel";

  // What the status bar says of the game's 256 x 224 picture in the
  // viewport as it is now.
  auto info() -> std::wstring {
    RECT client{};
    GetClientRect(viewport(), &client);
    auto size = outputSize(output, client.right, client.bottom);
    auto number = [](long value) { return std::to_wstring(value); };
    return L"256\u00d7224 \u2192 " + number(size.width) + L"\u00d7" + number(size.height) + L" <" +
           number(client.right) + L"\u00d7" + number(client.bottom) + L"> [" +
           std::wstring(output.mode, output.mode + strlen(output.mode)) + L"]";
  }
  // The control showing the sizes (the status bar's message label); none
  // when none does.
  auto infoLabel() -> HWND {
    auto text = info();
    for(HWND child : childWindows(window)) {
      if(IsWindowVisible(child) && textOf(child) == text) return child;
    }
    return nullptr;
  }
  auto waitForInfo() -> HWND {
    HWND label = nullptr;
    waitFor([&] { return (label = infoLabel()) != nullptr; }, 15000);
    return label;
  }
  // The status bar's texts, for the failure messages.
  auto statusTexts() -> std::string {
    std::string all;
    for(HWND child : childWindows(window)) {
      if(!IsWindowVisible(child)) continue;
      std::string text;
      for(wchar_t c : textOf(child)) text += c < 0x80 ? char(c) : '?';
      if(text.size()) all += "[" + text + "]";
    }
    return all;
  }
  auto pointerAway() -> void { SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2); }
  // Settings, Output, the eighth entry: Scaling Info in Status Bar.
  auto toggleItem() -> void {
    foreground();
    pressChord({VK_F10});
    Sleep(200);
    for(WORD key : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RIGHT}) pressChord({key}), Sleep(200);
    for(int n = 0; n < 7; n++) pressChord({VK_DOWN}), Sleep(100);
    pressChord({VK_RETURN});
  }
  auto stored() -> std::string { return storedValue(file, "Video/ScalingInfo"); }
};

TEST_F(ScalingInfo, TheItemShowsTheSizesWithTheNextPictureAndTakesThemAwayAtOnce) {
  pointerAway();
  // At 1x the message is wider than the status bar's label: cut, and held
  // while the pointer rests on it.
  ASSERT_NO_FATAL_FAILURE(play("  Multiplier: 1\n"));
  EXPECT_FALSE(infoLabel()) << statusTexts();

  // On while the game runs.
  toggleItem();
  HWND label = waitForInfo();
  ASSERT_TRUE(label) << "not shown after the item was turned on: " << statusTexts();
  EXPECT_TRUE(waitFor([&] { return stored() == "true"; }, 15000));

  // Off with the pointer resting on the message, which would keep it there.
  RECT area{};
  GetWindowRect(label, &area);
  SetCursorPos(area.left + 6, (area.top + area.bottom) / 2);
  toggleItem();
  EXPECT_TRUE(waitFor([&] { return textOf(label).empty(); }, 15000)) << "still shown: " << statusTexts();
  EXPECT_TRUE(waitFor([&] { return stored() == "false"; }, 15000));
  pointerAway();
  ASSERT_TRUE(waitFor([&] { return textOf(label).empty(); }, 15000)) << statusTexts();

  // On again, with the same picture in the same viewport.
  toggleItem();
  EXPECT_TRUE(waitForInfo()) << "not shown after the item was turned on again: " << statusTexts();
  quit();
  ASSERT_EQ(stored(), "true");

  // A start with it on, from the settings the program wrote.
  CloseHandle(run.process.hThread);
  CloseHandle(run.process.hProcess);
  run.process = {};
  ASSERT_TRUE(run.start({L"--settings=" + windowsPath(file), windowsPath(scratch + "/colours.sfc")}));
  window = nullptr;
  ASSERT_TRUE(waitFor([&] { return (window = run.window()) != nullptr; }, 20000));
  EXPECT_TRUE(waitForInfo()) << "not shown after a start with the item on: " << statusTexts();
  quit();
}

}
