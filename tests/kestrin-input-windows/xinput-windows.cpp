// XInput pads through the scripted library: which pads are listed, their
// identifiers and inputs, the stick, trigger, D-pad and button conversions,
// and rumble.

#include "fixture.hpp"

namespace {
// The library is loaded when the fixture is constructed, before SetUp makes the driver, and freed
// after TearDown has deleted it.
struct XInputTest : DriverTest {
  FakeXInput fake;
  // Reads the stored value directly, so it also works for a pad that poll no longer lists.
  auto value(uint32_t user, uint32_t group, uint32_t input) -> int16_t {
    return (*driver->joypadXInput.pads[user].hid)[group][input].value;
  }
};
using Joypad = molv::HID::Joypad;
}

TEST_F(XInputTest, PadsAreListedByUserIndexWhileTheyAnswer) {
  ASSERT_FAKE_XINPUT(fake);
  start();
  // All four pads exist from the start, before one is connected; being listed by poll is a
  // separate matter.
  ASSERT_EQ(driver->joypadXInput.pads.size(), 4u);
  auto& pad = *driver->joypadXInput.pads[0].hid;
  EXPECT_TRUE(pad.rumble());
  std::vector<std::vector<std::string>> inputs;
  for(auto& group : pad) {
    inputs.emplace_back();
    for(auto& input : group) inputs.back().push_back(input.name.data());
  }
  // Both the order of the groups and the order inside them are checked, since the cases below
  // address inputs by number.
  EXPECT_EQ(inputs, (std::vector<std::vector<std::string>>{
    {"LeftThumbX", "LeftThumbY", "RightThumbX", "RightThumbY"}, {"HatX", "HatY"}, {"LeftTrigger", "RightTrigger"},
    {"A", "B", "X", "Y", "Back", "Start", "LeftShoulder", "RightShoulder", "LeftThumb", "RightThumb", "Guide"}}));

  EXPECT_EQ(names(driver->poll()), (std::vector<std::string>{"Keyboard", "Mouse"}));
  // Connected as 2 then 0 but listed as 0 then 2, behind the keyboard and the mouse: the user
  // index decides, not the order of plugging in.
  fake.connect(2);
  fake.connect(0);
  auto devices = driver->poll();
  ASSERT_EQ(devices.size(), 4u);
  EXPECT_EQ(devices[2]->id(), xinputID(0));
  EXPECT_EQ(devices[3]->id(), xinputID(2));
  // Spelled out in full, so the layout of the identifier is checked apart from the helper that
  // builds it.
  EXPECT_EQ(devices[3]->id(), 0x0000'0002'045e'028eull);
  fake.disconnect(0);
  devices = driver->poll();
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[2]->id(), xinputID(2));
}

TEST_F(XInputTest, StatesAreConvertedToSignedInputs) {
  struct Case {
    const char* what;
    XINPUT_GAMEPAD gamepad;
    uint32_t group;
    std::vector<int16_t> values;  // the group's inputs
  };
  auto sticks = [](SHORT lx, SHORT ly, SHORT rx, SHORT ry) { XINPUT_GAMEPAD g{}; g.sThumbLX = lx, g.sThumbLY = ly, g.sThumbRX = rx, g.sThumbRY = ry; return g; };
  auto triggers = [](BYTE left, BYTE right) { XINPUT_GAMEPAD g{}; g.bLeftTrigger = left, g.bRightTrigger = right; return g; };
  auto buttons = [](WORD bits) { XINPUT_GAMEPAD g{}; g.wButtons = bits; return g; };
  // Vertical axes are expected as -1 - y, which maps the whole 16-bit range without overflow: 0
  // gives -1, 32767 gives -32768 and -32768 gives 32767. Triggers fit value * 257 - 32768, so 128
  // gives 32896 - 32768 = 128 and 255 gives 32767. Opposite D-pad directions cancel to 0.
  const Case cases[] = {
    {"centred sticks", sticks(0, 0, 0, 0), Joypad::Axis, {0, -1, 0, -1}},
    {"up is negative", sticks(-32768, 32767, 32767, 32767), Joypad::Axis, {-32768, -32768, 32767, -32768}},
    {"down is positive", sticks(1234, -32768, -1234, -32768), Joypad::Axis, {1234, 32767, -1234, 32767}},
    {"triggers released", triggers(0, 0), Joypad::Trigger, {-32768, -32768}},
    {"triggers half and full", triggers(128, 255), Joypad::Trigger, {128, 32767}},
    {"D-pad left", buttons(XINPUT_GAMEPAD_DPAD_LEFT), Joypad::Hat, {-32767, 0}},
    {"D-pad right and down", buttons(XINPUT_GAMEPAD_DPAD_RIGHT | XINPUT_GAMEPAD_DPAD_DOWN), Joypad::Hat, {32767, 32767}},
    {"D-pad up", buttons(XINPUT_GAMEPAD_DPAD_UP), Joypad::Hat, {0, -32767}},
    {"D-pad left with right, up with down", buttons(0x000f), Joypad::Hat, {0, 0}},
    {"A", buttons(0x1000), Joypad::Button, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"B and Y", buttons(0xa000), Joypad::Button, {0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
    {"X", buttons(0x4000), Joypad::Button, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"Back and Start", buttons(0x0030), Joypad::Button, {0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0}},
    {"shoulders", buttons(0x0300), Joypad::Button, {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0}},
    {"thumbs", buttons(0x00c0), Joypad::Button, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0}},
    // Only the reader exported by ordinal reports the Guide button.
    {"Guide", buttons(0x0400), Joypad::Button, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
  };
  ASSERT_FAKE_XINPUT(fake);
  start();
  for(auto& test : cases) {
    SCOPED_TRACE(test.what);
    // Replaces the pad's whole state, so nothing held in one row carries over to the next.
    fake.connect(1, test.gamepad);
    driver->poll();
    std::vector<int16_t> values;
    for(auto& input : (*driver->joypadXInput.pads[1].hid)[test.group]) values.push_back(input.value);
    EXPECT_EQ(values, test.values);
  }
}

TEST_F(XInputTest, ChangesAreAnnouncedAndAnUnpluggedPadKeepsItsValues) {
  ASSERT_FAKE_XINPUT(fake);
  start();
  XINPUT_GAMEPAD gamepad{};
  gamepad.wButtons = 0x1000;
  fake.connect(3, gamepad);
  driver->poll();
  // Drops the announcements of the first reading, so only the step from one state to the other is
  // counted.
  changes.clear();
  gamepad.wButtons = 0;
  gamepad.bLeftTrigger = 255;
  fake.connect(3, gamepad);
  driver->poll();
  // The sticks and the D-pad did not change and stay silent. The trigger comes first because its
  // group stands before the buttons.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].id, xinputID(3));
  EXPECT_EQ(changes[0].group, (uint32_t)Joypad::Trigger);
  // A released trigger rests at the bottom of the range, not at 0.
  EXPECT_EQ(changes[0].oldValue, -32768);
  EXPECT_EQ(changes[0].newValue, 32767);
  EXPECT_EQ(changes[1].group, (uint32_t)Joypad::Button);
  EXPECT_EQ(changes[1].input, 0u);
  EXPECT_EQ(changes[1].oldValue, 1);
  EXPECT_EQ(changes[1].newValue, 0);

  changes.clear();
  fake.disconnect(3);
  // Only the keyboard and the mouse are left.
  EXPECT_EQ(driver->poll().size(), 2u);
  EXPECT_TRUE(changes.empty());
  // Unplugging announces no release: the trigger still reads fully pulled, as last seen.
  EXPECT_EQ(value(3, Joypad::Trigger, 0), 32767);
}

TEST_F(XInputTest, RumbleDrivesBothMotorsOfTheMatchingPad) {
  ASSERT_FAKE_XINPUT(fake);
  start();
  fake.connect(1);
  XINPUT_VIBRATION vibration{};
  EXPECT_TRUE(driver->rumble(xinputID(1), true));
  // The library counts the settings it accepted, so this also shows that one rumble call sets the
  // motors exactly once.
  EXPECT_EQ(fake.vibration(1, &vibration), 1u);
  // The top of the 16-bit speed range; rumble is either full or off.
  EXPECT_EQ(vibration.wLeftMotorSpeed, 65535);
  EXPECT_EQ(vibration.wRightMotorSpeed, 65535);
  EXPECT_TRUE(driver->rumble(xinputID(1), false));
  EXPECT_EQ(fake.vibration(1, &vibration), 2u);
  EXPECT_EQ(vibration.wLeftMotorSpeed, 0);
  EXPECT_EQ(vibration.wRightMotorSpeed, 0);
  // The count is what proves it, since a motor speed of 0 could also have been set.
  EXPECT_EQ(fake.vibration(0, &vibration), 0u) << "no other pad was touched";

  EXPECT_FALSE(driver->rumble(driver->keyboard.hid->id(), true));
  EXPECT_FALSE(driver->rumble(driver->mouse.hid->id(), true));
  // User indexes run from 0 to 3, so 4 matches no pad.
  EXPECT_FALSE(driver->rumble(xinputID(4), true));
  // Pad 1 is connected and only the lowest 16 bits differ, so matching the user index alone is not
  // enough.
  EXPECT_FALSE(driver->rumble(0x0000'0001'045e'028full, true)) << "another product";
}
