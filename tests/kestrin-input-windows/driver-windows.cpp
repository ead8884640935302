// The driver as the front object builds it: not ready without a window,
// ready with one, the poll order, and a second initialize that builds its
// devices from empty.

#include "fixture.hpp"

namespace {
auto inputCount(const molv::HID::Device& device) -> uint32_t {
  uint32_t count = 0;
  for(auto& group : device) count += group.size();
  return count;
}
}

TEST(InputFrontObject, TheWindowsDriverStartsOnceItHasAWindow) {
  FakeXInput fake;
  ASSERT_FAKE_XINPUT(fake);
  HWND window = sharedWindow();
  {
    kestrin::Input front;
    EXPECT_FALSE(front.create("Windows")) << "no window yet";
    EXPECT_EQ(front.driver(), "Windows");
    EXPECT_FALSE(front.ready());
    EXPECT_TRUE(front.hasContext());
    EXPECT_TRUE(front.poll().size() == 2) << "keyboard and mouse, even before initialize";
    EXPECT_TRUE(front.setContext((uintptr_t)window));
    EXPECT_TRUE(front.ready());
    // Wine's DirectInput finds no pads here, and no XInput pad answers.
    auto devices = front.poll();
    EXPECT_EQ(names(devices), (std::vector<std::string>{"Keyboard", "Mouse"}));
    EXPECT_EQ(inputCount(*devices[0]), 102u);
    EXPECT_EQ(inputCount(*devices[1]), 8u);
    // A new driver carries nothing over: the preferred one starts without a window.
    EXPECT_FALSE(front.create(""));
    EXPECT_EQ(front.driver(), "Windows");
    EXPECT_FALSE(front.ready());
    EXPECT_TRUE(front.create("None"));
    EXPECT_EQ(front.driver(), "None");
  }
}

TEST_F(DriverTest, NoWindowOrNoDirectInputLeavesTheDriverNotReady) {
  driver->context = 0;
  EXPECT_FALSE(driver->initialize());
  EXPECT_FALSE(driver->ready());
  driver->context = (uintptr_t)window;
  driver->directInput = nullptr;
  EXPECT_FALSE(driver->initialize());
  EXPECT_FALSE(driver->ready());
  driver->directInput = &directInput;
  EXPECT_TRUE(driver->initialize());
  EXPECT_TRUE(driver->ready());
}

TEST_F(DriverTest, PollReportsKeyboardMouseXInputThenDirectInput) {
  FakeXInput fake;
  ASSERT_FAKE_XINPUT(fake);
  FakeDevice pad;
  directInput.devices = {&pad};
  start();
  fake.connect(1);
  auto devices = driver->poll();
  ASSERT_EQ(devices.size(), 4u);
  EXPECT_TRUE(devices[0]->isKeyboard());
  EXPECT_TRUE(devices[1]->isMouse());
  EXPECT_EQ(devices[2]->id(), xinputID(1));
  EXPECT_EQ(devices[3]->vendorID(), 0x1234);
  // The same objects on every poll.
  auto again = driver->poll();
  for(uint32_t n = 0; n < 4; n++) EXPECT_EQ(&*again[n], &*devices[n]);
  delete driver;  // before the scripted pad goes
  driver = nullptr;
}

TEST_F(DriverTest, ASecondInitializeBuildsTheDevicesFromEmpty) {
  FakeXInput fake;
  ASSERT_FAKE_XINPUT(fake);
  FakeDevice pad;
  directInput.devices = {&pad};
  start();
  HWND other = testWindow();
  driver->context = (uintptr_t)other;
  EXPECT_TRUE(driver->setContext((uintptr_t)other));
  EXPECT_EQ(driver->keyboard.keys.size(), 102u);
  EXPECT_EQ(inputCount(*driver->keyboard.hid), 102u);
  EXPECT_EQ(inputCount(*driver->mouse.hid), 8u);
  EXPECT_EQ(driver->joypadXInput.pads.size(), 4u);
  EXPECT_EQ(driver->joypadDirectInput.joypads.size(), 1u);
  EXPECT_EQ(pad.references, 1) << "the first setup's device was released";
  EXPECT_EQ(pad.cooperativeWindow, other);

  // The pads read through the library as it is loaded now.
  fake.connect(0);
  EXPECT_EQ(driver->poll().size(), 4u);
  deliver(keyRecord(0x1e, 0));
  driver->poll();
  EXPECT_EQ(key("A"), 1);
  delete driver;
  driver = nullptr;
  DestroyWindow(other);
}
