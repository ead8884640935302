/*
 * Tests the page that binds controller inputs, from choosing a port and device to storing the
 * assignment. Activating a table cell makes one slot of a mapping pending; the next fitting event
 * fills it, and a settle timer then blocks further binding for a short time. Events come from
 * simulated keys, pad and pointer or from the page's own mouse buttons. Results are read from the
 * mapping, the settings document, the table cell and the status text, which have to agree. The
 * fixture shares the global inputManager and settings with the page.
 */
#include "page-fixture.hpp"

namespace {

using namespace tarquil::test;
using molv::string;

struct InputPage : PageFixture {
  InputSettings page;

  // The page is created first and stays without ports until the manager is initialized and
  // reloadPorts reads its lists.
  void SetUp() override {
    PageFixture::SetUp();
    window.append(page);
    page.create();
    inputManager.initialize();
    page.reloadPorts();
  }
  // Chooses the device of the first port by its manager name.
  auto chooseDevice(const char* name) -> InputDevice* {
    // The position in the combo is not the device's index, because devices without mappings are
    // left out. Each item therefore carries the real index as a property. doChange runs the page's
    // handler after the selection is set.
    for(auto& item : page.deviceCombo->items()) {
      auto& device = inputManager.ports[0].devices[(uint32_t)molv::toNatural(item.property("index"))];
      if(device.name == name) {
        item.setSelected();
        page.deviceCombo->doChange();
        return page.activeDevice();
      }
    }
    return nullptr;
  }
  // Needs an active device. An unknown name records a failure and falls back to row 0.
  auto row(const char* name) -> uint32_t {
    auto device = page.activeDevice();
    for(uint32_t n = 0; n < device->mappings.size(); n++) if(device->mappings[n].name == name) return n;
    ADD_FAILURE() << name;
    return 0;
  }
  auto mapping(const char* name) -> InputMapping& { return page.activeDevice()->mappings[row(name)]; }
  // Sends a change from an old value of 0 to value.
  auto press(const DeviceHandle& device, uint32_t group, uint32_t input, int16_t value) -> void {
    page.inputEvent(device, group, input, 0, value, false);
  }
  auto visibleMouseButtons() -> std::vector<std::string> {
    std::vector<std::string> texts;
    for(auto* button : {&page.mouseButton1, &page.mouseButton2, &page.mouseButton3})
      if((*button)->visible()) texts.push_back((*button)->text().data());
    return texts;
  }
};

// The device "None" has no mappings and so is not offered, which makes the device at index 1 the
// first choice. The table has five columns: the name and four slots.
TEST_F(InputPage, ListsBothControllerPortsAndOnlyDevicesWithMappings) {
  ASSERT_EQ(page.portCombo->itemCount(), 2u);
  EXPECT_EQ(page.portCombo->item(0)->text(), "Controller Port 1");
  EXPECT_EQ(page.portCombo->item(1)->text(), "Controller Port 2");
  EXPECT_TRUE(page.portCombo->item(0)->selected());
  for(auto& item : page.deviceCombo->items()) {
    auto& device = inputManager.ports[0].devices[(uint32_t)molv::toNatural(item.property("index"))];
    EXPECT_TRUE(device.mappings) << device.name.data();
    EXPECT_NE(item->text(), "None");
  }
  auto first = page.activeDevice();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name, "Gamepad");
  EXPECT_EQ(page.deviceCombo->selected()->text(), "Gamepad");
  ASSERT_EQ(page.mappingTable->itemCount(), first->mappings.size());
  ASSERT_EQ(page.mappingTable->columnCount(), 5u);
  EXPECT_EQ(page.mappingTable->column(0)->text(), "Name");
  EXPECT_EQ(page.mappingTable->column(4)->text(), "Mapping # 4");
  EXPECT_EQ(cellText(page.mappingTable, 4, 0), "B");
  EXPECT_TRUE(page.mappingTable->item(4)->cell(0)->font().bold());

  // The second port's devices come from its own list.
  page.portCombo->item(1).setSelected();
  page.portCombo->doChange();
  // Compares addresses, since a device name alone would not tell which port it belongs to.
  EXPECT_EQ(page.activeDevice(), &inputManager.ports[1].devices[1]);
  // A restarted driver rebuilds the lists from the first port.
  inputManager.initialize();
  page.reloadPorts();
  EXPECT_EQ(page.activeDevice(), &inputManager.ports[0].devices[1]);
}

// Column 3 is slot 2, and the prompt counts from one, so it says # 3. While the slot waits, the
// window cannot be dismissed and the mouse buttons are shown.
TEST_F(InputPage, AKeyPressBindsTheSlotOfTheActivatedColumn) {
  select(page, {row("B")});
  EXPECT_TRUE(page.assignButton->enabled());
  activate(page, 3);
  ASSERT_EQ(page.pendingMapping, &mapping("B"));
  EXPECT_EQ(page.pendingSlot, 2u);
  EXPECT_EQ(cellText(page.mappingTable, row("B"), 3), "(assign ...)");
  EXPECT_TRUE(page.mappingTable->item(row("B"))->cell(3)->icon());
  EXPECT_EQ(status(), "Press a key or button for mapping # 3 [B] ...");
  EXPECT_FALSE(window->dismissable());
  EXPECT_EQ(visibleMouseButtons(), (std::vector<std::string>{"Mouse Left", "Mouse Middle", "Mouse Right"}));

  press(keys, 0, 0, 0);          // a release
  press(pointer, 1, 0, 1);       // a live click
  press(pointer, 0, 0, 30000);   // a live movement
  EXPECT_EQ(page.pendingMapping, &mapping("B"));
  press(keys, 0, 0, 1);
  EXPECT_FALSE(page.pendingMapping);
  EXPECT_EQ(status(), "Mapping assigned.");
  // The stored text gives device, group and input: the press was group 0, input 0 of the keyboard,
  // whose number is 0x10.
  EXPECT_EQ(mapping("B").assignments[2], "0x10/0/0");
  EXPECT_EQ(settings.document[mapping("B").path]->value, mapping("B").joined());
  EXPECT_EQ(cellText(page.mappingTable, row("B"), 3), mapping("B").bindings[2].text());
  EXPECT_NE(cellText(page.mappingTable, row("B"), 3), "");

  // Within the settle time nothing more binds and Escape stays off.
  press(keys, 0, 1, 1);
  EXPECT_EQ(mapping("B").assignments[2], "0x10/0/0");
  EXPECT_FALSE(window->dismissable());
  EXPECT_TRUE(page.settleTimer->enabled());
  EXPECT_EQ(page.settleTimer->interval(), 200u);
  // Fires the timer by hand, so the test need not wait out the 200 milliseconds.
  page.settleTimer->doActivate();
  EXPECT_FALSE(page.settleTimer->enabled());
  EXPECT_EQ(status(), "");
  EXPECT_TRUE(window->dismissable());
  EXPECT_TRUE(visibleMouseButtons().empty());
}

// Escape, input 2 of the keyboard, does not cancel: it replaces the old "0x10/0/1" with an empty
// text, reports an assignment and starts the settle time like any other key.
TEST_F(InputPage, EscapeClearsThePendingSlotAsAnAssignment) {
  mapping("A").setAssignment("0x10/0/1", 0);
  select(page, {row("A")});
  activate(page, 0);  // the name column gives slot 0
  EXPECT_EQ(page.pendingSlot, 0u);
  press(keys, 0, 2, 1);
  EXPECT_EQ(mapping("A").assignments[0], "");
  EXPECT_EQ(status(), "Mapping assigned.");
  EXPECT_FALSE(window->dismissable());
}

// In groups 0 and 1 a value must go beyond 16384 either way: 16384 is ignored, while 16385 binds.
// The gamepad button adds the direction, Hi or Lo; the mouse axis stores none. Group 2 binds the
// button only when positive, and group 3 binds it at 1 with no suffix. The axis takes neither of
// these two groups.
TEST_F(InputPage, JoypadEventsBindByTheMappingsKind) {
  struct Case {
    const char* device;
    const char* mapping;
    uint32_t group, input;
    int16_t value;
    const char* bound;  // null: not taken
  } cases[] = {
    {"Gamepad", "B", 0, 0, 16384, nullptr},
    {"Gamepad", "B", 0, 0, 16385, "0x30/0/0/Hi"},
    {"Gamepad", "B", 1, 1, -16385, "0x30/1/1/Lo"},
    {"Gamepad", "B", 2, 0, -32768, nullptr},
    {"Gamepad", "B", 2, 1, 20000, "0x30/2/1/Hi"},
    {"Gamepad", "B", 3, 2, 1, "0x30/3/2"},
    {"Mouse", "X-axis", 0, 1, 16385, "0x30/0/1"},
    {"Mouse", "X-axis", 1, 0, -16385, "0x30/1/0"},
    {"Mouse", "X-axis", 0, 0, 16384, nullptr},
    {"Mouse", "X-axis", 2, 0, 32767, nullptr},
    {"Mouse", "X-axis", 3, 0, 1, nullptr},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mapping << " " << c.group << "/" << c.input << " " << c.value);
    ASSERT_TRUE(chooseDevice(c.device));
    // The cases reuse the same mappings, so the slot is emptied first; a value left by the case
    // before would spoil the check for an empty one.
    mapping(c.mapping).unbind(0);
    select(page, {row(c.mapping)});
    activate(page, 1);
    press(pad, c.group, c.input, c.value);
    if(c.bound) {
      EXPECT_FALSE(page.pendingMapping);
      EXPECT_EQ(mapping(c.mapping).assignments[0], c.bound);
    } else {
      EXPECT_EQ(page.pendingMapping, &mapping(c.mapping));
      EXPECT_EQ(mapping(c.mapping).assignments[0], "");
    }
    // Ends the wait of a case that was not taken, or the settle time of one that was, before the
    // next case begins.
    page.cancelMapping();
  }
}

// The same buttons send different inputs. For Y, the third one sends group 1, input 2, giving
// 0x20/1/2. For an axis mapping just two are shown, named after the axes, and the second sends
// group 0, input 1.
TEST_F(InputPage, TheMouseButtonsFeedTheMouseByTheMappingsKind) {
  select(page, {row("Y")});
  activate(page, 2);
  page.mouseButton3->doActivate();
  EXPECT_EQ(mapping("Y").assignments[1], "0x20/1/2");
  page.settleTimer->doActivate();

  ASSERT_TRUE(chooseDevice("Mouse"));
  select(page, {row("Y-axis")});
  activate(page, 1);
  EXPECT_EQ(visibleMouseButtons(), (std::vector<std::string>{"Mouse X-axis", "Mouse Y-axis"}));
  page.mouseButton2->doActivate();
  EXPECT_EQ(mapping("Y-axis").assignments[0], "0x20/0/1");

  // Without a mouse among the host devices the buttons do nothing.
  page.settleTimer->doActivate();
  // Takes the pointer off the host and polls, so that the manager notices the change before the
  // next button is pressed.
  host.list = {keys};
  advance();
  inputManager.poll();
  select(page, {row("X-axis")});
  activate(page, 1);
  page.mouseButton1->doActivate();
  EXPECT_EQ(page.pendingMapping, &mapping("X-axis"));
}

// The pending mapping belongs to the device being left, so the change has to drop it and the
// selection.
TEST_F(InputPage, ChangingTheDeviceEndsAPendingAssignment) {
  select(page, {row("B")});
  activate(page, 1);
  ASSERT_TRUE(page.pendingMapping);
  ASSERT_TRUE(chooseDevice("Mouse"));
  EXPECT_FALSE(page.pendingMapping);
  EXPECT_EQ(status(), "");
  EXPECT_TRUE(window->dismissable());
  EXPECT_FALSE(page.assignButton->enabled());
  EXPECT_FALSE(page.clearButton->enabled());
  // The key that would have bound reaches no mapping.
  press(keys, 0, 0, 1);
  // Looks through all devices of the port, in case the key bound something other than the mapping
  // that was waiting.
  for(auto& device : inputManager.ports[0].devices)
    for(auto& each : device.mappings) EXPECT_EQ(each.joined(), "") << each.path.data();
}

// All four slots are filled first, with texts such as 0x10/0/2 for slot 2, so a slot that Clear
// skipped would show in joined. "Right" is not selected and must keep its binding.
TEST_F(InputPage, ClearEmptiesEverySlotOfTheSelectedRows) {
  for(auto name : {"Up", "Down", "Left"}) {
    for(uint32_t slot = 0; slot < 4; slot++) mapping(name).setAssignment(string{"0x10/0/", slot}, slot);
  }
  mapping("Right").setAssignment("0x10/0/0", 0);
  select(page, {row("Up"), row("Down"), row("Left")});
  EXPECT_FALSE(page.assignButton->enabled());
  EXPECT_TRUE(page.clearButton->enabled());
  page.clearButton->doActivate();
  for(auto name : {"Up", "Down", "Left"}) {
    EXPECT_EQ(mapping(name).joined(), "");
    EXPECT_EQ(settings.document[mapping(name).path]->value, "");
    EXPECT_EQ(cellText(page.mappingTable, row(name), 1), "");
  }
  EXPECT_EQ(mapping("Right").assignments[0], "0x10/0/0");
}

TEST_F(InputPage, AssignClearsTheRowAndWaitsForSlotZero) {
  for(uint32_t slot = 0; slot < 4; slot++) mapping("L").setAssignment(string{"0x10/0/", slot}, slot);
  select(page, {row("L")});
  page.assignButton->doActivate();
  EXPECT_EQ(mapping("L").joined(), "");
  EXPECT_EQ(page.pendingMapping, &mapping("L"));
  EXPECT_EQ(page.pendingSlot, 0u);
  // Nothing selected: activation and Assign do nothing.
  page.cancelMapping();
  select(page, {});
  // The cell passed in is valid, yet nothing starts, because the page goes by the selected row.
  page.mappingTable->doActivate(page.mappingTable->item(0)->cell(1));
  page.assignButton->doActivate();
  EXPECT_FALSE(page.pendingMapping);
}

// Binding B starts the settle timer. Activating A has to stop it, since its firing would otherwise
// end the new wait.
TEST_F(InputPage, AnEarlierAssignmentsTimerDoesNotEndANewOne) {
  select(page, {row("B")});
  activate(page, 1);
  press(keys, 0, 0, 1);
  select(page, {row("A")});
  activate(page, 1);
  EXPECT_FALSE(page.settleTimer->enabled());
  EXPECT_EQ(page.pendingMapping, &mapping("A"));
}

// The eight items stand for the rates 1 to 8, so item 7 is rate 8. The counter is set to 3
// beforehand to show that a new rate starts it again from 0.
TEST_F(InputPage, TurboRateAndFocusPolicy) {
  EXPECT_EQ(page.turboCombo->itemCount(), 8u);
  EXPECT_EQ(page.turboCombo->selected()->text(), "4");
  inputManager.turboCounter = 3;
  page.turboCombo->item(7).setSelected();
  page.turboCombo->doChange();
  EXPECT_EQ(settings.input.turbo.frequency, 8u);
  EXPECT_EQ(inputManager.turboFrequency, 8u);
  EXPECT_EQ(inputManager.turboCounter, 0u);

  EXPECT_TRUE(page.defocusPause->checked());
  page.defocusBlock->doActivate();
  EXPECT_EQ(settings.input.defocus, "Block");
  page.defocusAllow->doActivate();
  EXPECT_EQ(settings.input.defocus, "Allow");
}

// An unknown policy checks no choice and stays stored as it was. A rate of 12 is beyond the eight
// items, and the combo then shows the first, "1".
TEST(InputPageStart, AnUnknownFocusPolicyChecksNoChoice) {
  settings = Settings{};
  settings.input.defocus = "Sometimes";
  settings.input.turbo.frequency = 12;
  InputSettings page;
  page.create();
  EXPECT_FALSE(page.defocusPause->checked());
  EXPECT_FALSE(page.defocusBlock->checked());
  EXPECT_FALSE(page.defocusAllow->checked());
  EXPECT_EQ(settings.input.defocus, "Sometimes");
  EXPECT_EQ(page.turboCombo->selected()->text(), "1");
  settings = Settings{};
}

}
