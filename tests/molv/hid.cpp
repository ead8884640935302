/*
 * Tests the model of host input devices: a device is a list of named groups, and a group is a list
 * of named inputs that each hold a value. The cases go from the fixed groups of each kind, through
 * growing lists and the id packed from three parts, to the lifetime of a device held through its
 * base type.
 */
#include <gtest/gtest.h>

#include <molv/hid.hpp>
#include <molv/shared-pointer.hpp>

#include <string>
#include <vector>

using namespace molv::HID;

namespace {

auto text(const molv::string& value) -> std::string {
  return std::string(value.data(), value.size());
}

// Keeps the order of the groups, so comparing the result checks their order and number as well as
// their names.
auto groupNames(const Device& device) -> std::vector<std::string> {
  std::vector<std::string> names;
  for(auto& group : device) names.push_back(text(group.name));
  return names;
}

// Holds all three answers, so that a case also states which kinds a device must deny being.
struct Kinds {
  bool keyboard, mouse, joypad;
};

auto kinds(const Device& device) -> Kinds {
  return {device.isKeyboard(), device.isMouse(), device.isJoypad()};
}

TEST(HostDevice, EachKindHasItsNameGroupsAndTests) {
  Keyboard keyboard;
  Mouse mouse;
  Joypad joypad;
  Device plain{"Plain"};
  struct Case {
    // A reference keeps the dynamic type, where a Device by value would slice it off; the devices
    // above must outlive the table.
    const Device& device;
    const char* name;
    std::vector<std::string> groups;
    Kinds kind;
  } cases[] = {
    {keyboard, "Keyboard", {"Button"}, {true, false, false}},
    {mouse, "Mouse", {"Axis", "Button"}, {false, true, false}},
    {joypad, "Joypad", {"Axis", "Hat", "Trigger", "Button"}, {false, false, true}},
    {plain, "Plain", {}, {false, false, false}},
  };
  for(auto& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(text(test.device.name), test.name);
    EXPECT_EQ(groupNames(test.device), test.groups);
    for(auto& group : test.device) EXPECT_EQ(group.size(), 0u);
    EXPECT_EQ(test.device.id(), 0u);
    EXPECT_FALSE(test.device.isNull());
    auto kind = kinds(test.device);
    EXPECT_EQ(kind.keyboard, test.kind.keyboard);
    EXPECT_EQ(kind.mouse, test.kind.mouse);
    EXPECT_EQ(kind.joypad, test.kind.joypad);
  }
  EXPECT_FALSE(joypad.rumble());
  // These constants are indexes into the group list and must follow its order: Trigger is the
  // third name of a joypad, hence 2.
  EXPECT_EQ(Keyboard::Button, 0u);
  EXPECT_EQ(Mouse::Button, 1u);
  EXPECT_EQ(Joypad::Trigger, 2u);
}

TEST(HostDevice, TheTestsAnswerThroughABaseHandle) {
  molv::shared_pointer<Device> device{new Joypad};
  EXPECT_TRUE(device->isJoypad());
  EXPECT_FALSE(device->isKeyboard());
  EXPECT_EQ(device->size(), 4u);
}

TEST(HostDevice, InputsKeepOrderNamesAndValuesAcrossGrowth) {
  Joypad joypad;
  // Refers into the joypad's own group list, so it is used just until that list grows; afterwards
  // the group is looked up afresh.
  auto& buttons = joypad[Joypad::Button];
  std::vector<std::string> expected;
  for(int n = 0; n < 40; n++) {
    auto name = "Button" + std::to_string(n);
    buttons.append(molv::string{name.c_str()});
    expected.push_back(name);
    EXPECT_EQ(buttons[n].value, 0);
    // Gives each input a value of its own, from -2000 for the first to 1900 for the last, so a
    // mix-up while growing would show.
    buttons[n].value = int16_t(n * 100 - 2000);
  }
  ASSERT_EQ(buttons.size(), expected.size());
  for(size_t n = 0; n < expected.size(); n++) {
    EXPECT_EQ(text(buttons[n].name), expected[n]);
    EXPECT_EQ(buttons[n].value, int16_t(n * 100 - 2000));
  }
  // Growing the device's own group list moves the groups with their inputs.
  for(int n = 0; n < 20; n++) joypad.append(molv::string{"Extra", n});
  // The four groups of a new joypad and the 20 added ones; the last, Extra19, is therefore at
  // index 23.
  EXPECT_EQ(joypad.size(), 24u);
  EXPECT_EQ(text(joypad[Joypad::Button].name), "Button");
  EXPECT_EQ(joypad[Joypad::Button].size(), 40u);
  EXPECT_EQ(text(joypad[Joypad::Button][39].name), "Button39");
  EXPECT_EQ(text(joypad[23].name), "Extra19");
}

TEST(HostDevice, IdPartsReplaceOnlyTheirOwnBits) {
  Joypad joypad;
  joypad.setPathID(3);
  joypad.setVendorID(0x045e);
  joypad.setProductID(0x028e);
  // The path fills the upper 32 bits, the vendor bits 16 to 31 and the product the lowest 16.
  EXPECT_EQ(joypad.id(), 0x0000'0003'045e'028eull);
  EXPECT_EQ(joypad.pathID(), 3u);
  EXPECT_EQ(joypad.vendorID(), 0x045e);
  EXPECT_EQ(joypad.productID(), 0x028e);

  joypad.setVendorID(0xffff);
  EXPECT_EQ(joypad.id(), 0x0000'0003'ffff'028eull);
  joypad.setPathID(0xdeadbeef);
  EXPECT_EQ(joypad.id(), 0xdead'beef'ffff'028eull);
  // Zero has to clear the old 0x028e; a setter that merely combined bits by OR would leave it
  // standing.
  joypad.setProductID(0);
  EXPECT_EQ(joypad.id(), 0xdead'beef'ffff'0000ull);
  joypad.setID(0x0123'4567'89ab'cdefull);
  EXPECT_EQ(joypad.pathID(), 0x01234567u);
  EXPECT_EQ(joypad.vendorID(), 0x89ab);
  EXPECT_EQ(joypad.productID(), 0xcdef);

  // The system keyboard and mouse are product 1 and 2 of path 0, vendor 0.
  Keyboard keyboard;
  keyboard.setProductID(1);
  Mouse mouse;
  mouse.setProductID(2);
  EXPECT_EQ(keyboard.id(), 1u);
  EXPECT_EQ(mouse.id(), 2u);
}

TEST(HostDevice, ValuesHoldTheWholeSignedRange) {
  Joypad joypad;
  joypad[Joypad::Trigger].append("Left");
  joypad[Joypad::Hat].append("X");
  joypad[Joypad::Hat].append("Y");
  auto& trigger = joypad[Joypad::Trigger][0];
  trigger.value = int16_t(0 * 257 - 32768);
  EXPECT_EQ(trigger.value, -32768);
  // A byte times 257 spreads over 16 bits: 255 * 257 is 65535, and less 32768 that is 32767, the
  // top of the range, as 0 gives its bottom.
  trigger.value = int16_t(255 * 257 - 32768);
  EXPECT_EQ(trigger.value, 32767);
  joypad[Joypad::Hat][0].value = -32767;
  joypad[Joypad::Hat][1].value = -32767;
  EXPECT_EQ(joypad[Joypad::Hat][0].value, -32767);
  EXPECT_EQ(joypad[Joypad::Hat][1].value, -32767);
  joypad.setRumble(true);
  EXPECT_TRUE(joypad.rumble());
}

TEST(HostDevice, ADerivedDeviceDiesWholeThroughItsBaseHandle) {
  molv::shared_pointer<Joypad> joypad{new Joypad};
  joypad->setRumble(true);
  // Gives the device an appended input to release when it is destroyed.
  joypad->operator[](Joypad::Axis).append("LeftThumbX");
  molv::shared_pointer<Device> device = joypad;
  // The converted handle shares the count, so dropping this one leaves a single reference and the
  // device alive.
  joypad.reset();
  EXPECT_EQ(device.references(), 1u);
  device.reset();  // the sanitizer build checks the release
}

}
