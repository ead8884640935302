// A key tapped quickly while a binding waits for it: the tap falls wholly
// between two polls of the input driver (the test thread sleeps through
// it, as a busy program does), and it still binds.

#include "settings-pages-fixture.hpp"

namespace {

using namespace settingspages;

constexpr uint16_t KeyZ = 0x2c;

TEST_F(SettingsPages, AQuickTapBindsAMappingAndAHotkey) {
  struct Case {
    const char* what;
    int page;
    uint32_t row;
  };
  const Case cases[] = {
    {"the gamepad's B", SettingsWindow::Input, 4},
    {"the Save State hotkey", SettingsWindow::Hotkeys, 6},
  };
  for(auto& item : cases) {
    auto& page = item.page == SettingsWindow::Input ? (MappingPage&)settingsWindow.input
                                                     : (MappingPage&)settingsWindow.hotkeys;
    open(item.page);
    InputMapping* mapping = item.page == SettingsWindow::Input ? &settingsWindow.input.activeDevice()->mappings[item.row]
                                                               : &inputManager.hotkeys[item.row];
    ASSERT_EQ(mapping->name, item.page == SettingsWindow::Input ? "B" : "Save State");
    for(int milliseconds : {10, 40, 150}) {
      SCOPED_TRACE(std::string(item.what) + ", " + std::to_string(milliseconds) + " ms");
      mapping->unbind(0);
      startAssignment(page, item.row, 1);
      ASSERT_TRUE(page.pendingMapping);
      pump(50);
      scancode(KeyZ, false);
      Sleep(milliseconds);
      scancode(KeyZ, true);
      EXPECT_TRUE(pumpUntil([&] { return !page.pendingMapping; }, 1000));
      EXPECT_EQ(mapping->assignments[0], keyboardText("Z"));
      pumpUntil([&] { return settingsWindow.window->dismissable(); }, 1000);
    }
  }
}

}
