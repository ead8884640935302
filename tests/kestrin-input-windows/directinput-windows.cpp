// DirectInput joypads through scripted DirectInput objects: setup (format,
// cooperative level, ranges, force feedback, identifiers), the XInput
// filter, state conversion, failures, rumble and release.

#include "fixture.hpp"

#include <molv/hash/crc32.hpp>

namespace {

using Joypad = molv::HID::Joypad;

// The CRC covers the narrow characters without the terminator, although the fake device holds its
// path as a wide string.
auto pathID(const char* path) -> uint32_t {
  molv::Hash::CRC32 crc;
  crc.input(path, strlen(path));
  return crc.value();
}

// Two scripted pads for the tests. The n of pad and values counts the joypads the driver opened,
// which differs from the position in directInput.devices once a controller is skipped.
struct DirectInputTest : DriverTest {
  FakeDevice first;
  FakeDevice second;
  auto pad(uint32_t n) -> kestrin::InputJoypadDirectInput::Pad& { return driver->joypadDirectInput.joypads[n]; }
  auto values(uint32_t n, uint32_t group) -> std::vector<int16_t> {
    std::vector<int16_t> list;
    for(auto& input : (*pad(n).hid)[group]) list.push_back(input.value);
    return list;
  }
};

}

TEST_F(DirectInputTest, AJoypadIsSetUpForPollingAndRumble) {
  first.actuators = 2;
  directInput.devices = {&first};
  start();
  EXPECT_EQ(directInput.enumType, (DWORD)DI8DEVCLASS_GAMECTRL);
  EXPECT_EQ(directInput.enumFlags, (DWORD)DIEDFL_ATTACHEDONLY);
  ASSERT_EQ(driver->joypadDirectInput.joypads.size(), 1u);
  EXPECT_EQ(first.dataFormat, &c_dfDIJoystick2);
  EXPECT_EQ(first.cooperativeWindow, window);
  EXPECT_EQ(first.cooperativeFlags, (DWORD)(DISCL_NONEXCLUSIVE | DISCL_BACKGROUND));
  // FakeDevice lists six axes by default and counts each well-formed range request, so a missed
  // axis or a repeated one changes this number.
  EXPECT_EQ(first.rangeCalls, 6) << "one range per absolute axis";
  EXPECT_EQ(first.autoCenter, (DWORD)DIPROPAUTOCENTER_OFF);

  ASSERT_EQ(first.effectCalls, 1);
  auto& effect = first.effectParameters;
  // This is sizeof(DIEFFECT) with 64-bit pointers: eight DWORDs (32), four pointers (32) and two
  // DWORDs padded to 8 bytes each (16).
  EXPECT_EQ(effect.dwSize, 80u);
  EXPECT_EQ(effect.dwFlags, (DWORD)(DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS));
  EXPECT_EQ(effect.dwDuration, INFINITE);
  EXPECT_EQ(effect.dwGain, 10000u);
  EXPECT_EQ(effect.dwTriggerButton, (DWORD)DIEB_NOTRIGGER);
  EXPECT_EQ(effect.cAxes, 2u);
  EXPECT_EQ(first.effectMagnitude, 10000);

  auto& hid = *pad(0).hid;
  EXPECT_TRUE(hid.rumble());
  EXPECT_EQ(hid.name, "Joypad");
  // The high half is the CRC of the device path and the low half is vendor then product. The
  // product GUID carries them the other way round, as 0x56781234, so the driver has to swap them.
  EXPECT_EQ(hid.id(), uint64_t(pathID("\\\\?\\hid#vid_1234&pid_5678#1")) << 32 | 0x1234'5678u);
  EXPECT_EQ(hid[Joypad::Axis].size(), 6u);
  // Four POV hats with an x and a y input each.
  EXPECT_EQ(hid[Joypad::Hat].size(), 8u);
  EXPECT_EQ(hid[Joypad::Trigger].size(), 0u);
  ASSERT_EQ(hid[Joypad::Button].size(), 128u);
  EXPECT_EQ(hid[Joypad::Axis][5].name, "5");
  EXPECT_EQ(hid[Joypad::Button][127].name, "127");

  EXPECT_TRUE(driver->rumble(hid.id(), true));
  EXPECT_EQ(first.theEffect.starts, 1);
  EXPECT_EQ(first.theEffect.startIterations, 1u);
  // FakeEffect starts this field at ~0, so a 0 here proves that Start was called with no flags.
  EXPECT_EQ(first.theEffect.startFlags, 0u);
  EXPECT_TRUE(driver->rumble(hid.id(), false));
  EXPECT_EQ(first.theEffect.stops, 1);
}

TEST_F(DirectInputTest, AJoypadWithoutAnEffectTakesNoRumble) {
  second.actuators = 1;
  second.createEffectFails = true;
  second.path = L"\\\\?\\hid#vid_1234&pid_5678#2";
  directInput.devices = {&first, &second};
  start();
  ASSERT_EQ(driver->joypadDirectInput.joypads.size(), 2u);
  // The rumble capability follows the actuators, while driver->rumble also needs a created effect.
  // The first pad has no actuators, so no effect is even requested; the second has one, so it
  // reports rumble, but its effect stays null and the request is turned down.
  EXPECT_FALSE(pad(0).hid->rumble());
  EXPECT_EQ(first.effectCalls, 0);
  EXPECT_EQ(first.autoCenter, ~0u) << "auto-centre stays for a pad without actuators";
  EXPECT_FALSE(driver->rumble(pad(0).hid->id(), true));
  EXPECT_TRUE(pad(1).hid->rumble());
  EXPECT_EQ(pad(1).effect, nullptr);
  EXPECT_FALSE(driver->rumble(pad(1).hid->id(), true));

  // Identical controllers on two ports: same vendor and product, not the same id.
  EXPECT_NE(pad(0).hid->id(), pad(1).hid->id());
  EXPECT_EQ(pad(0).hid->vendorID(), pad(1).hid->vendorID());
  EXPECT_EQ(pad(0).hid->productID(), pad(1).hid->productID());
}

TEST_F(DirectInputTest, StatesAreConvertedAndFailedPadsLeftOut) {
  second.path = L"second";
  directInput.devices = {&first, &second};
  start();
  auto& state = first.state;
  // 70000 lies outside 16 bits: cutting it would give 4464, clamping gives 32767.
  state.lX = -32768, state.lY = 32767, state.lZ = 0, state.lRx = 1, state.lRy = -1, state.lRz = 70000;
  // POV angles are hundredths of a degree clockwise from up. 4500 is up and right, 18000 is down,
  // and 36000 and 65535 are no direction, so hats 1 and 3 read 0, 0.
  state.rgdwPOV[0] = 4500;
  state.rgdwPOV[1] = 36000;
  state.rgdwPOV[2] = 18000;
  state.rgdwPOV[3] = 65535;
  state.rgbButtons[0] = 0x80;
  // DirectInput marks a pressed button with the high bit, but a lone low bit has to count as
  // pressed as well.
  state.rgbButtons[127] = 0x01;
  auto devices = driver->poll();
  EXPECT_EQ(names(devices), (std::vector<std::string>{"Keyboard", "Mouse", "Joypad", "Joypad"}));
  EXPECT_EQ(values(0, Joypad::Axis), (std::vector<int16_t>{-32768, 32767, 0, 1, -1, 32767})) << "clamped, not cut to 16 bits";
  EXPECT_EQ(values(0, Joypad::Hat), (std::vector<int16_t>{32767, -32767, 0, 0, 0, 32767, 0, 0}));
  auto buttons = values(0, Joypad::Button);
  EXPECT_EQ(buttons[0], 1);
  EXPECT_EQ(buttons[1], 0);
  EXPECT_EQ(buttons[127], 1);

  // A failed poll is followed by an acquire; a failed state read leaves the pad out.
  first.pollFails = true;
  second.stateFails = true;
  // Setup and the first poll may have acquired the device already, so only the increase is
  // compared.
  int acquires = first.acquires;
  devices = driver->poll();
  EXPECT_EQ(first.acquires, acquires + 1);
  // Keyboard, mouse and the first pad. Its Poll fails, but GetDeviceState still answers in the
  // fake, so it stays in the list.
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[2]->id(), pad(0).hid->id());
}

TEST(DirectInputHat, AnglesGiveDirections) {
  struct Case {
    DWORD angle;
    int16_t x, y;
  };
  // Diagonals appear at the exact 45 degree marks: 4499 is still plain up, 4500 is up and right,
  // and 35999 is plain up again. Values from 36000 on, including the 0xffffffff of a centred hat,
  // give 0, 0.
  const Case cases[] = {
    {0, 0, -32767}, {4499, 0, -32767}, {4500, 32767, -32767}, {9000, 32767, 0}, {13500, 32767, 32767},
    {18000, 0, 32767}, {22500, -32767, 32767}, {27000, -32767, 0}, {31500, -32767, -32767}, {35999, 0, -32767},
    {36000, 0, 0}, {65535, 0, 0}, {0xffffffff, 0, 0},
  };
  for(auto& test : cases) {
    // Neither value is a possible result, so a hat that leaves one of them unwritten fails even in
    // the centred cases.
    int16_t x = 1, y = 1;
    kestrin::InputJoypadDirectInput::hat(test.angle, x, y);
    EXPECT_EQ(x, test.x) << test.angle;
    EXPECT_EQ(y, test.y) << test.angle;
  }
}

TEST_F(DirectInputTest, AxesOfADeviceThatKeepsItsRangeAreScaled) {
  struct Case {
    const char* what;
    bool answers;
    LONG minimum, maximum;
    std::vector<LONG> raw;
    std::vector<int16_t> scaled;
  };
  // The expected values fit (raw - minimum) * 65535 / (maximum - minimum) - 32768, rounded down
  // and clamped. For -1000..1000, raw 500 gives 1500 * 65535 / 2000 = 49151, less 32768 = 16383;
  // raw 0 gives 32767 - 32768 = -1, so the middle is not exactly 0.
  const Case cases[] = {
    {"reported 0..65535", true, 0, 65535, {0, 32768, 65535, 1, 65534, 100000}, {-32768, 0, 32767, -32767, 32766, 32767}},
    {"reported -1000..1000", true, -1000, 1000, {-1000, 1000, 0, -2000, 2000, 500}, {-32768, 32767, -1, -32768, 32767, 16383}},
    {"no answer: DirectInput's default 0..65535", false, 0, 0, {0, 65535, 32768, 0, 0, 0}, {-32768, 32767, 0, -32768, -32768, -32768}},
  };
  for(auto& test : cases) {
    SCOPED_TRACE(test.what);
    FakeDevice device;
    device.refusesRange = true;
    device.answersRange = test.answers;
    device.keptMinimum = test.minimum;
    device.keptMaximum = test.maximum;
    directInput.devices = {&device};
    start();
    auto& state = device.state;
    state.lX = test.raw[0], state.lY = test.raw[1], state.lZ = test.raw[2];
    state.lRx = test.raw[3], state.lRy = test.raw[4], state.lRz = test.raw[5];
    driver->poll();
    EXPECT_EQ(values(0, Joypad::Axis), test.scaled);
    // The device lives for one pass of the loop, so the driver must let go of it before the pass
    // ends.
    driver->terminate();
  }
}

TEST_F(DirectInputTest, XInputControllersAreLeftToXInputWhenItIsThere) {
  molv::vector<kestrin::RawInput::Device> raw;
  kestrin::RawInput::Device other{nullptr, "\\\\?\\HID#VID_0001&PID_0002", 2, 0x0001, 0x0002, false};
  kestrin::RawInput::Device xinput{nullptr, "\\\\?\\HID#VID_045E&PID_028E&IG_00#1", 2, 0x045e, 0x028e, true};
  raw.append(other);
  raw.append(xinput);
  // Both fakes keep the default path, which matches neither raw record, so vendor and product are
  // all that can tie a joypad to its record and that record's XInput flag.
  first.vendor = 0x045e, first.product = 0x028e;
  second.vendor = 0x0001, second.product = 0x0002;
  directInput.devices = {&first, &second};

  for(bool available : {true, false}) {
    SCOPED_TRACE(available ? "XInput available" : "XInput missing");
    kestrin::InputJoypadDirectInput part(front);
    part.rawDevices = &raw;
    ASSERT_TRUE(part.initialize(window, &directInput, available));
    ASSERT_EQ(part.joypads.size(), available ? 1u : 2u);
    // The other controller is listed second, so it is the last joypad in both passes, whether or
    // not the XInput one comes before it.
    auto& last = part.joypads[part.joypads.size() - 1];
    EXPECT_EQ(last.vendorID, 0x0001);
    EXPECT_FALSE(last.isXInputDevice);
    if(!available) {
      EXPECT_TRUE(part.joypads[0].isXInputDevice);
    }
    EXPECT_EQ(first.references, available ? 0 : 1) << "the XInput controller's device is created only without XInput";
    part.terminate();
  }
  kestrin::InputJoypadDirectInput part(front);
  EXPECT_FALSE(part.initialize(nullptr, &directInput, false)) << "no window";
}

TEST_F(DirectInputTest, AControllerThatCannotBeOpenedIsSkipped) {
  first.createFails = true;
  directInput.devices = {&first, &second};
  start();
  ASSERT_EQ(driver->joypadDirectInput.joypads.size(), 1u);
  // A failed CreateDevice does not end the enumeration, and the skipped controller leaves no gap:
  // the second device becomes joypad 0.
  EXPECT_EQ(pad(0).device, &second);
}

TEST_F(DirectInputTest, EndingTheDriverReleasesEveryObject) {
  first.actuators = 1;
  directInput.devices = {&first, &second};
  start();
  EXPECT_EQ(directInput.references, 1);
  // CreateDevice raises a device from 0 to 1, and an effect is handed out at 1. A count of 1 is
  // therefore a single holder, and the zeros below show that each reference was given back once.
  EXPECT_EQ(first.references, 1);
  EXPECT_EQ(first.theEffect.references, 1);
  // The driver is deleted here rather than left to the fixture, so that the counts can be read
  // afterwards.
  delete driver;
  driver = nullptr;
  EXPECT_EQ(directInput.references, 0);
  EXPECT_EQ(first.references, 0);
  EXPECT_EQ(second.references, 0);
  EXPECT_EQ(first.unacquires, 1);
  EXPECT_EQ(second.unacquires, 1);
  EXPECT_EQ(first.theEffect.references, 0);
}
