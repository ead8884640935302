// The settings file of tarquil.exe written while it runs: a size chosen in
// the Settings menu, then a box unchecked on the settings window's Video
// page and the window closed with Escape, each reach the file on disk with
// the program still running; the program then ended hard, as a crash ends
// it, leaves the file with both.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "screen-session.hpp"

namespace {

using namespace screen;

struct SettingsWritten : OnScreen {
  SettingsWritten() { driver = {"GDI", "None"}; }

  std::string file = scratch + "/screen.qel";

  auto stored(const char* path) -> std::string { return storedValue(file, path); }
  // The file read until it holds the value: written soon, not at the end.
  auto reaches(const char* path, const char* value) -> ::testing::AssertionResult {
    if(waitFor([&] { return stored(path) == value; }, 15000)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << " is " << stored(path) << ", not " << value;
  }
  // The control of a window that reads the text.
  auto control(HWND parent, const std::wstring& text) -> HWND {
    for(HWND child : childWindows(parent)) {
      wchar_t buffer[256] = {};
      GetWindowTextW(child, buffer, 256);
      if(IsWindowVisible(child) && text == buffer) return child;
    }
    return nullptr;
  }
};

TEST_F(SettingsWritten, MenuAndSettingsWindowChangesReachTheFileAndOutliveAHardEnd) {
  ASSERT_NO_FATAL_FAILURE(play());
  ASSERT_EQ(stored("Video/Multiplier"), "2");
  ASSERT_EQ(stored("Video/Dimming"), "true");

  // Settings, Size, 3x.
  foreground();
  pressChord({VK_F10});
  Sleep(200);
  for(WORD key : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN}) pressChord({key}), Sleep(200);
  EXPECT_TRUE(reaches("Video/Multiplier", "3"));
  ASSERT_EQ(run.finish(0), DWORD(STILL_ACTIVE));

  // Settings, Video...: the eleventh entry from the end.
  HWND settings = openFromMenu(2, 11);
  ASSERT_TRUE(settings) << "no settings window in front";
  HWND box = nullptr;
  ASSERT_TRUE(waitFor([&] { return (box = control(settings, L"Dim video when idle")) != nullptr; }, 5000));
  clickOnScreen(middleOf(box));
  ASSERT_TRUE(waitFor([&] { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }, 5000));
  SetForegroundWindow(settings);
  waitFor([&] { return GetForegroundWindow() == settings; }, 5000);
  pressChord({VK_ESCAPE});
  ASSERT_TRUE(waitFor([&] { return !IsWindowVisible(settings); }, 5000)) << "the settings window is still open";
  EXPECT_TRUE(reaches("Video/Dimming", "false"));
  ASSERT_EQ(run.finish(0), DWORD(STILL_ACTIVE));

  // Ended as a crash ends it: nothing more is written.
  TerminateProcess(run.process.hProcess, 3);
  ASSERT_EQ(run.finish(15000), 3u);
  EXPECT_EQ(stored("Video/Multiplier"), "3");
  EXPECT_EQ(stored("Video/Dimming"), "false");
  // Whole: the keys after those two are there as well.
  EXPECT_EQ(stored("General/NativeFileDialogs"), "true");
}

}
