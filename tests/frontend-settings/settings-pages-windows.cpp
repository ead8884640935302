// The settings window's input, hotkey and built-in hotkeys pages in the
// program of this process, on the real input driver: keys typed through
// SendInput reach the pages through the raw-input thread and the input
// manager, the 200 ms settle time runs on the window's own timer, and the
// main window's native menus show the shortcut lists. The cases run in
// order on one program.

#include "settings-pages-fixture.hpp"

namespace {

using namespace settingspages;

TEST_F(SettingsPages, AKeyBindsAndTheSettleTimeEndsTheAssignment) {
  auto& page = settingsWindow.input;
  HWND hwnd = open(SettingsWindow::Input);
  // Typed keys go to the foreground window, so without the foreground the rest of the case would
  // say nothing.
  ASSERT_EQ(GetForegroundWindow(), hwnd);
  auto device = page.activeDevice();
  ASSERT_TRUE(device);
  ASSERT_EQ(device->name, "Gamepad");
  auto& b = device->mappings[4];
  ASSERT_EQ(b.name, "B");
  // Column 0 holds the name, so column 2 is the second slot, assignments[1], which the status line
  // calls # 2.
  doubleClickCell(page.mappingTable, 4, 2);
  ASSERT_TRUE(pumpUntil([&] { return page.pendingMapping; }));
  EXPECT_EQ(page.pendingMapping, &b);
  EXPECT_EQ(status(), "Press a key or button for mapping # 2 [B] ...");
  EXPECT_TRUE(IsWindowVisible(hwndOf(page.mouseButton1)));

  scancode(KeyA, false);
  ASSERT_TRUE(pumpUntil([&] { return !page.pendingMapping; }));
  auto assigned = GetTickCount();
  EXPECT_EQ(status(), "Mapping assigned.");
  EXPECT_EQ(b.assignments[1], keyboardText("A"));
  // The binding reaches the document at once, before the settle time is over.
  EXPECT_EQ(settings.document[b.path]->value, b.joined());
  // The release and another press within the settle time bind nothing.
  scancode(KeyA, true);
  scancode(KeyB, false);
  scancode(KeyB, true);
  // 60 ms lies well inside the 200 ms settle time, so the window must still refuse to close below.
  pump(60);
  EXPECT_EQ(b.assignments[1], keyboardText("A"));
  EXPECT_FALSE(settingsWindow.window->dismissable());
  ASSERT_TRUE(pumpUntil([&] { return status() == ""; }, 1000));
  // The tick was read only after the wait had noticed the binding, a little after the settle time
  // began, and the tick count itself is coarse; hence 180 and not 200.
  EXPECT_GE(GetTickCount() - assigned, 180u);
  EXPECT_TRUE(settingsWindow.window->dismissable());
  EXPECT_FALSE(IsWindowVisible(hwndOf(page.mouseButton1)));
  EXPECT_EQ(b.assignments[1], keyboardText("A"));
}

TEST_F(SettingsPages, EscapeClearsOnPressAndOnReleaseWithoutClosingTheWindow) {
  auto& page = settingsWindow.input;
  HWND hwnd = open(SettingsWindow::Input);
  auto& y = page.activeDevice()->mappings[6];
  ASSERT_EQ(y.name, "Y");
  // Both slots are filled first, so that each clearing below shows as a change.
  y.setAssignment(keyboardText("A"), 0);
  y.setAssignment(keyboardText("B"), 1);

  startAssignment(page, 6, 1);
  // Only the press is sent; the key stays down until the second assignment is waiting.
  scancode(KeyEscape, false);
  ASSERT_TRUE(pumpUntil([&] { return !page.pendingMapping; }));
  EXPECT_EQ(y.assignments[0], "");
  EXPECT_EQ(status(), "Mapping assigned.");
  ASSERT_TRUE(pumpUntil([&] { return settingsWindow.window->dismissable(); }, 1000));
  EXPECT_TRUE(IsWindowVisible(hwnd));

  // Escape still held: its release is what the next assignment hears.
  startAssignment(page, 6, 2);
  scancode(KeyEscape, true);
  ASSERT_TRUE(pumpUntil([&] { return !page.pendingMapping; }));
  EXPECT_EQ(y.assignments[1], "");
  EXPECT_EQ(status(), "Mapping assigned.");
  EXPECT_TRUE(IsWindowVisible(hwnd));
  // The window stays closed to Escape until the settle time ends, so the tap below has to wait for
  // this.
  ASSERT_TRUE(pumpUntil([&] { return settingsWindow.window->dismissable(); }, 1000));

  // Idle again, Escape closes the window.
  gui::tap(VK_ESCAPE);
  EXPECT_TRUE(pumpUntil([&] { return !IsWindowVisible(hwnd); }));
}

TEST_F(SettingsPages, SwitchingPagesEndsAPendingAssignment) {
  auto& page = settingsWindow.input;
  open(SettingsWindow::Input);
  auto& x = page.activeDevice()->mappings[7];
  startAssignment(page, 7, 1);
  ASSERT_TRUE(page.pendingMapping);
  open(SettingsWindow::Video);
  EXPECT_FALSE(page.pendingMapping);
  // open() runs the loop for only 100 ms, less than a settle time, so it is the page switch that
  // frees the window and not the timer.
  EXPECT_TRUE(settingsWindow.window->dismissable());
  scancode(KeyA, false);
  scancode(KeyA, true);
  pump(100);
  // The joined text is empty only when no slot is bound. No earlier case binds X, so a late key
  // would show here.
  EXPECT_EQ(x.joined(), "");
}

TEST_F(SettingsPages, ANewInputDriverEndsTheAssignmentAndRebuildsTheLists) {
  auto& page = settingsWindow.input;
  open(SettingsWindow::Input);
  // Moves to the second port first, so that the return to the first one below is visible.
  chooseEntry(page.portCombo, 1);
  ASSERT_TRUE(pumpUntil([&] { return page.activeDevice() == &inputManager.ports[1].devices[1]; }));
  startAssignment(page, 0, 1);
  ASSERT_TRUE(page.pendingMapping);
  // The call does its work before it returns: the checks that follow run without another pass of
  // the loop.
  program.updateInputDriver();
  EXPECT_FALSE(page.pendingMapping);
  EXPECT_TRUE(settingsWindow.window->dismissable());
  EXPECT_EQ(page.portCombo->selected()->offset(), 0);
  EXPECT_EQ(page.activeDevice(), &inputManager.ports[0].devices[1]);
  EXPECT_EQ(page.mappingTable->itemCount(), inputManager.ports[0].devices[1].mappings.size());
}

TEST_F(SettingsPages, TurboRateAndFocusPolicyFromTheirControls) {
  auto& page = settingsWindow.input;
  open(SettingsWindow::Input);
  // Entries count from 0 and rates from 1, so the default rate 4 is entry 3, and entry 7 chosen
  // below gives rate 8.
  EXPECT_EQ(SendMessageW(hwndOf(page.turboCombo), CB_GETCURSEL, 0, 0), 3);
  chooseEntry(page.turboCombo, 7);
  ASSERT_TRUE(pumpUntil([&] { return settings.input.turbo.frequency == 8; }));
  EXPECT_EQ(inputManager.turboFrequency, 8u);
  clickControl(page.defocusBlock);
  ASSERT_TRUE(pumpUntil([&] { return settings.input.defocus == "Block"; }));
}

TEST_F(SettingsPages, AHotkeyBindsAKeyAndIgnoresTheMouse) {
  auto& page = settingsWindow.hotkeys;
  HWND hwnd = open(SettingsWindow::Hotkeys);
  ASSERT_EQ(page.mappingTable->itemCount(), 21u);
  auto& rewind = inputManager.hotkeys[5];
  ASSERT_EQ(rewind.name, "Rewind");
  // Activating the name column assigns to the first slot, as the # 1 in the status shows.
  startAssignment(page, 5, 0);
  EXPECT_EQ(status(), "Press a key or button for mapping # 1 [Rewind] ...");
  // The click lands while the hotkey is waiting; 100 ms leave it time to arrive, and the same
  // hotkey must still be pending.
  gui::click(hwndOf(page.focusSink), 4, 4);
  pump(100);
  EXPECT_EQ(page.pendingMapping, &rewind);
  scancode(KeyB, false);
  ASSERT_TRUE(pumpUntil([&] { return !page.pendingMapping; }));
  // The key is let go during the settle time, so its release binds nothing and it is not left held
  // for the next case.
  scancode(KeyB, true);
  EXPECT_EQ(rewind.assignments[0], keyboardText("B"));
  ASSERT_TRUE(pumpUntil([&] { return settingsWindow.window->dismissable(); }, 1000));
  EXPECT_TRUE(IsWindowVisible(hwnd));

  clickControl(page.logicAndChoice);
  ASSERT_TRUE(pumpUntil([&] { return settings.input.hotkey.logic == "and"; }));
  EXPECT_EQ(inputManager.logic, 0u);
}

TEST_F(SettingsPages, BuiltinHotkeyBoxesEditTheMenuShortcuts) {
  auto& page = settingsWindow.builtinHotkeys;
  open(SettingsWindow::BuiltinHotkeys);
  HWND bar = (HWND)presentation->window->handle();
  auto fullScreen = widen(molv::string{shellkit::translate("Menu.Settings.Size.FullScreenMode").c_str()});
  auto close = widen(molv::string{shellkit::translate("Menu.File.CloseGame").c_str()});
  // A menu text is the name, three spaces, a tab and the shortcuts joined by commas. With no
  // shortcut left it is the bare name, without spaces or tab.
  EXPECT_EQ(menuEntry(bar, close), close + L"   \tCtrl+F4, Ctrl+W");
  EXPECT_EQ(menuEntry(bar, fullScreen), fullScreen + L"   \tAlt+Enter, F11");
  wchar_t text[128] = {};
  GetWindowTextW(hwndOf(page.closeGameCtrlW), text, 128);
  EXPECT_EQ(std::wstring(text), close + L" \u2014 Ctrl+W");

  // Waits for the box to differ from its state before the click, so it serves for switching on and
  // off; false means that the time ran out.
  auto clickBox = [&](const halvex::CheckLabel& box) {
    HWND control = hwndOf(box);
    RECT rect{};
    GetClientRect(control, &rect);
    bool before = box->checked();
    gui::click(control, 6, rect.bottom / 2);
    return pumpUntil([&] { return box->checked() != before; });
  };
  ASSERT_TRUE(clickBox(page.closeGameCtrlW));
  EXPECT_FALSE(settings.builtinHotkeys.closeGameCtrlW);
  EXPECT_EQ(menuEntry(bar, close), close + L"   \tCtrl+F4");
  ASSERT_TRUE(clickBox(page.closeGameCtrlF4));
  EXPECT_EQ(menuEntry(bar, close), close);
  EXPECT_TRUE(IsWindowEnabled(hwndOf(page.checkAllButton)));

  gui::click(hwndOf(page.uncheckAllButton), 10, 10);
  // This one setting, whose box is not clicked in the case, shows that the button reached boxes
  // beyond those of the game menu entry.
  ASSERT_TRUE(pumpUntil([&] { return !settings.builtinHotkeys.pauseEmulationPauseBreak; }));
  EXPECT_EQ(menuEntry(bar, fullScreen), fullScreen);
  gui::click(hwndOf(page.checkAllButton), 10, 10);
  ASSERT_TRUE(pumpUntil([&] { return settings.builtinHotkeys.pauseEmulationPauseBreak; }));
  // The order is the reverse of the one at the start, Ctrl+F4 before Ctrl+W, so the first text
  // cannot be reused for this comparison.
  EXPECT_EQ(menuEntry(bar, close), close + L"   \tCtrl+W, Ctrl+F4");
  EXPECT_EQ(menuEntry(bar, fullScreen), fullScreen + L"   \tF11, Alt+Enter");
  EXPECT_FALSE(IsWindowEnabled(hwndOf(page.checkAllButton)));
  // One box off again, for the saved file.
  ASSERT_TRUE(clickBox(page.resetEmulationF5));
}

// Relies on the bindings and choices that the earlier cases left behind, so it fails when run
// alone or in another order.
TEST_F(SettingsPages, TheSettingsFileCarriesWhatThePagesChanged) {
  ASSERT_TRUE(settings.save());
  // What the next start reads back.
  Settings next;
  // A second object takes its values from the file, so what the running program holds in memory
  // cannot hide a key that was not written.
  next.locate = locate;
  next.location = settingsPath.c_str();
  next.load();
  EXPECT_FALSE(next.builtinHotkeys.resetEmulationF5);
  EXPECT_TRUE(next.builtinHotkeys.closeGameCtrlW);
  // The first case bound only the second slot, so the text begins with the separator after an
  // empty first slot. Y lost both its slots to Escape and is empty.
  EXPECT_EQ(next.document["SuperFamicom/ControllerPort1/Gamepad/B"].text(), (molv::string{";", keyboardText("A")}));
  EXPECT_EQ(next.document["SuperFamicom/ControllerPort1/Gamepad/Y"].text(), "");
  EXPECT_EQ(next.document["Hotkey/Rewind"].text(), keyboardText("B"));
  EXPECT_EQ(next.input.turbo.frequency, 8u);
  EXPECT_EQ(next.input.defocus, "Block");
  EXPECT_EQ(next.input.hotkey.logic, "and");
}

}
