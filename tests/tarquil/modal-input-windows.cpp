// Hotkeys that fire only when meant, on tarquil.exe with real key events:
// not with a modifier their binding lacks (Ctrl+O must not also advance a
// frame), not on a key a built-in shortcut takes, and not while a system
// dialog or message box of the program is up, whatever is typed into it.
// Whether the game runs is read from the screen: its backdrop changes
// colour every 16 frames.

#include <gtest/gtest.h>

#include <windows.h>

#include "screen-session.hpp"

namespace {

using namespace screen;

constexpr WORD P = 0x19, O = 0x18, F9 = 0x43, Control = 0x1d, Alt = 0x38, Windows = WindowsKey;

struct ModalInput : OnScreen {
  ModalInput() { driver = {"GDI", "None"}; }

  // Pause Emulation on P and Frame Advance on O, as the defaults have them.
  auto start() -> void { play("", "  PauseEmulation: 0x1/0/50\n  FrameAdvance: 0x1/0/49\n"); }
  // A key held with a modifier, both through raw input's scan codes.
  auto chord(WORD modifier, WORD key) -> void {
    scanKey(modifier, false);
    Sleep(60);
    scanKey(key, false);
    Sleep(120);
    scanKey(key, true);
    Sleep(60);
    scanKey(modifier, true);
  }
  auto tap(WORD key) -> void {
    scanKey(key, false);
    Sleep(120);
    scanKey(key, true);
  }
  // Ctrl+O's open dialog, in the foreground.
  auto openDialog() -> HWND {
    foreground();
    chord(Control, O);
    HWND dialog = nullptr;
    if(!waitFor([&] { return (dialog = run.dialog()) != nullptr; }, 10000)) return nullptr;
    SetForegroundWindow(dialog);
    waitFor([&] { return GetForegroundWindow() == dialog; }, 3000);
    Sleep(300);
    return dialog;
  }
  auto close(HWND dialog, WPARAM button) -> void {
    PostMessageW(dialog, WM_COMMAND, button, 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 5000));
    foreground();
    Sleep(300);
  }
};

TEST_F(ModalInput, CtrlOThenCancelLeavesTheGameRunning) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(running());
  for(int n = 0; n < 2; n++) {
    SCOPED_TRACE(n);
    HWND dialog = openDialog();
    ASSERT_TRUE(dialog);
    close(dialog, IDCANCEL);
    EXPECT_TRUE(running());
  }
  quit();
}

// Letters typed while the open dialog has the keyboard fire no hotkey; the
// same for a message box, the one a file that is no game brings up.
TEST_F(ModalInput, TypingInTheProgramsDialogsFiresNoHotkey) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(running());
  HWND dialog = openDialog();
  ASSERT_TRUE(dialog);
  // The dialog has the keyboard as the user types. (Under this Wine the
  // letters do not show in its field, but raw input, which the hotkeys
  // read, sees every one.)
  HWND field = fileNameField(dialog);
  ASSERT_TRUE(field);
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
  EXPECT_EQ(info.hwndFocus, field);
  for(WORD key : {P, O, P}) tap(key), Sleep(150);
  Sleep(300);
  close(dialog, IDCANCEL);
  EXPECT_TRUE(running());

  writeFile(scratch + "/empty.sfc", "");
  dialog = openDialog();
  ASSERT_TRUE(dialog);
  auto empty = windowsPath(scratch + "/empty.sfc");
  SendMessageW(fileNameField(dialog), WM_SETTEXT, 0, (LPARAM)empty.c_str());
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  HWND box = nullptr;
  ASSERT_TRUE(waitFor([&] { return (box = run.dialog()) != nullptr && box != dialog; }, 10000));
  SetForegroundWindow(box);
  waitFor([&] { return GetForegroundWindow() == box; }, 3000);
  Sleep(300);
  for(WORD key : {P, O}) tap(key), Sleep(150);
  Sleep(300);
  close(box, IDOK);
  EXPECT_TRUE(running());
  quit();
}

// A plain key's hotkey stays quiet while Ctrl, Alt or a Windows key is
// held, and fires on its own.
TEST_F(ModalInput, AHotkeyFiresOnlyWithTheModifiersOfItsBinding) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(running());
  for(WORD modifier : {Control, Alt, Windows}) {
    SCOPED_TRACE(modifier);
    foreground();
    chord(modifier, P);
    EXPECT_TRUE(running());
  }
  foreground();
  tap(P);
  EXPECT_TRUE(paused());
  tap(P);
  EXPECT_TRUE(running());
  quit();
}

// Both keys of its binding held together: Left Ctrl and P.
TEST_F(ModalInput, AHotkeyBoundWithAModifierFiresWithIt) {
  ASSERT_NO_FATAL_FAILURE(play("Input\n  Hotkey\n    Logic: and\n", "  PauseEmulation: 0x1/0/95;0x1/0/50\n"));
  ASSERT_TRUE(running());
  tap(P);
  EXPECT_TRUE(running());
  foreground();
  chord(Control, P);
  EXPECT_TRUE(paused());
  quit();
}

// F9 takes a screenshot: a hotkey bound to it too must not also pause.
TEST_F(ModalInput, AKeyOfABuiltInShortcutFiresNoHotkey) {
  ASSERT_NO_FATAL_FAILURE(play("", "  PauseEmulation: 0x1/0/9\n"));
  ASSERT_TRUE(running());
  foreground();
  tap(F9);
  EXPECT_TRUE(running());
  quit();
}

}
