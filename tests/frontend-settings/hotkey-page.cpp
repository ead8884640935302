/*
 * Drives the hotkey page through its table, buttons and input events, and checks what reaches the
 * global inputManager and settings. An assignment runs in steps: select a row, activate a cell to
 * make a mapping pending, send an event that binds it, then let the settle timer end it. The
 * fixture initializes the manager before the page loads its rows, since those rows mirror the
 * manager's hotkeys.
 */
#include "page-fixture.hpp"

#include <map>
#include <set>

#include <frontend/input/hotkeys.hpp>

namespace {

using namespace tarquil::test;

struct HotkeyPage : PageFixture {
  HotkeySettings page;

  void SetUp() override {
    PageFixture::SetUp();
    window.append(page);
    inputManager.initialize();
    page.create();
    page.reloadMappings();
  }
  // The index in the manager's list is also the table row. An unknown name records a failure and
  // returns 0, so the test goes on with the first row.
  auto row(const char* name) -> uint32_t {
    for(uint32_t n = 0; n < inputManager.hotkeys.size(); n++) if(inputManager.hotkeys[n].name == name) return n;
    ADD_FAILURE() << name;
    return 0;
  }
  auto hotkey(const char* name) -> InputHotkey& { return inputManager.hotkeys[row(name)]; }
};

TEST_F(HotkeyPage, OneRowPerHotkeyWithItsDisplayName) {
  ASSERT_EQ(page.mappingTable->itemCount(), hotkeyTable().size());
  EXPECT_EQ(cellText(page.mappingTable, row("Rewind"), 0), "Rewind");
  EXPECT_FALSE(page.assignButton->enabled());
  EXPECT_FALSE(page.clearButton->enabled());
  select(page, {row("Rewind")});
  // Column 0 holds the name and counts as slot 0, which the prompt shows as # 1.
  activate(page, 0);
  // The prompt names the hotkey as stored, not as shown.
  EXPECT_EQ(status(), "Press a key or button for mapping # 1 [Rewind] ...");
}

// Each row shows its translation key's text; a key without text shows the
// hotkey's own name.
TEST_F(HotkeyPage, RowsShowTheTextOfTheirTranslationKeys) {
  shellkit::translations["Menu.Settings.Size.FullScreenMode"] = "Vollbild";
  shellkit::translations["Tools.TakeScreenshot"] = "Bildschirmfoto";
  page.reloadMappings();
  EXPECT_EQ(cellText(page.mappingTable, row("Toggle Fullscreen"), 0), "Vollbild");
  EXPECT_EQ(cellText(page.mappingTable, row("Capture Screenshot"), 0), "Bildschirmfoto");
  EXPECT_EQ(cellText(page.mappingTable, row("Quit Emulator"), 0), "Quit Emulator");
}

// The program's English table carries the text of every hotkey.
TEST(HotkeyTable, EveryTranslationKeyIsInTheEnglishTable) {
  auto resource = shellkit::loadResource(shellkit::builtinTableName, shellkit::builtinTableType);
  // Must come before substr(3), which needs at least three bytes.
  ASSERT_GE(resource.size(), 3u);
  std::map<std::string, std::string> english;
  shellkit::parseTranslations(resource.substr(3), english);
  std::set<std::string> names;
  for(auto& row : hotkeyTable()) {
    EXPECT_EQ(english.count(row.translationKey), 1u) << row.name;
    // Names must stay distinct once spaces are removed: "Save State" and "SaveState" would clash,
    // and insert would report false.
    EXPECT_TRUE(names.insert(molv::string{row.name}.replace(" ", "").data()).second) << row.name;
    EXPECT_TRUE(row.press) << row.name;
  }
}

// Column 3 is slot 2, as the name takes column 0. Neither a mouse click nor a movement ends the
// wait. Input 2 of the keyboard is Escape, which stores an empty assignment and still goes through
// the settle time before the window can be dismissed.
TEST_F(HotkeyPage, TheMouseNeverBindsAndEscapeClears) {
  hotkey("Rewind").setAssignment("0x10/0/1", 2);
  select(page, {row("Rewind")});
  activate(page, 3);
  EXPECT_EQ(page.pendingSlot, 2u);
  page.inputEvent(pointer, 1, 0, 0, 1);
  page.inputEvent(pointer, 0, 0, 0, 32767);
  EXPECT_EQ(page.pendingMapping, &hotkey("Rewind"));
  page.inputEvent(keys, 0, 2, 0, 1);
  EXPECT_EQ(hotkey("Rewind").assignments[2], "");
  EXPECT_EQ(status(), "Mapping assigned.");
  EXPECT_FALSE(window->dismissable());
  page.settleTimer->doActivate();
  EXPECT_TRUE(window->dismissable());
  EXPECT_EQ(status(), "");
}

TEST_F(HotkeyPage, AssignEmptiesTheRowAndClearEmptiesEverySelectedRow) {
  for(uint32_t slot = 0; slot < 4; slot++) hotkey("Rewind").setAssignment(molv::string{"0x10/0/", slot}, slot);
  hotkey("Save State").setAssignment("0x30/3/0", 1);
  select(page, {row("Rewind")});
  page.assignButton->doActivate();
  EXPECT_EQ(hotkey("Rewind").joined(), "");
  EXPECT_EQ(page.pendingSlot, 0u);
  page.inputEvent(pad, 3, 1, 0, 1);
  EXPECT_EQ(hotkey("Rewind").assignments[0], "0x30/3/1");

  // With two rows selected Assign is off, because it waits for a single mapping, while Clear works
  // on both.
  select(page, {row("Rewind"), row("Save State")});
  EXPECT_FALSE(page.assignButton->enabled());
  page.clearButton->doActivate();
  EXPECT_EQ(hotkey("Rewind").joined(), "");
  EXPECT_EQ(hotkey("Save State").joined(), "");
  // Clear also writes the empty value to the settings document, not just to the manager.
  EXPECT_EQ(settings.document[hotkey("Save State").path]->value, "");
  // Clear ended the settle time of the assignment before it.
  EXPECT_FALSE(page.settleTimer->enabled());
  EXPECT_TRUE(window->dismissable());
}

// pendingMapping points into the manager's hotkeys, so it has to be dropped when they are set up
// again. The selection goes with it.
TEST_F(HotkeyPage, ReloadingEndsAPendingAssignment) {
  select(page, {row("Rewind")});
  activate(page, 1);
  inputManager.initialize();
  page.reloadMappings();
  EXPECT_FALSE(page.pendingMapping);
  EXPECT_TRUE(window->dismissable());
  EXPECT_FALSE(page.assignButton->enabled());
  EXPECT_EQ(page.mappingTable->selectedItems().size(), 0u);
}

// The manager holds 1 for "or" and 0 for "and". A choice updates the stored word and this number
// together, and the hotkey reports the same number.
TEST_F(HotkeyPage, TheLogicChoiceStoresAndSetsTheManagersLogic) {
  EXPECT_TRUE(page.logicOrChoice->checked());
  EXPECT_EQ(inputManager.logic, 1u);
  page.logicAndChoice->doActivate();
  EXPECT_EQ(settings.input.hotkey.logic, "and");
  EXPECT_EQ(inputManager.logic, 0u);
  EXPECT_EQ(hotkey("Rewind").logic(), 0u);
  page.logicOrChoice->doActivate();
  EXPECT_EQ(settings.input.hotkey.logic, "or");
  EXPECT_EQ(inputManager.logic, 1u);
}

// This test has no fixture, so it resets both globals at its start and end.
TEST(HotkeyPageStart, AStoredAndIsAppliedAndAnUnknownLogicIsLeftAlone) {
  settings = Settings{};
  inputManager = InputManager{};
  settings.input.hotkey.logic = "and";
  HotkeySettings chosen;
  chosen.create();
  EXPECT_TRUE(chosen.logicAndChoice->checked());
  EXPECT_EQ(inputManager.logic, 0u);

  // The manager is not reset here: its logic is still 0 from the first page. Had "xor" been
  // treated as "or", it would now be 1.
  settings.input.hotkey.logic = "xor";
  HotkeySettings unknown;
  unknown.create();
  EXPECT_FALSE(unknown.logicAndChoice->checked());
  EXPECT_FALSE(unknown.logicOrChoice->checked());
  EXPECT_EQ(inputManager.logic, 0u);
  EXPECT_EQ(settings.input.hotkey.logic, "xor");
  settings = Settings{};
  inputManager = InputManager{};
}

}
