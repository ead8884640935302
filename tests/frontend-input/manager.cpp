/*
 * Drives the global input manager against a fake host. The tests list device handles in host.list
 * and store assignment texts in the settings, then call initialize or poll and read back mappings,
 * bindings and the host's counters. Raw values written into a device reach a mapping only through
 * its own poll. The manager limits its polls by time, so a test has to call advance before a poll
 * that should take effect.
 */
#include "fake-host.hpp"

namespace {

using namespace tarquil::test;

struct Manager : InputFixture {};

TEST_F(Manager, EveryInputGetsAMappingAndASettingsEntry) {
  inputManager.initialize();
  ASSERT_EQ(inputManager.ports.size(), 3u);
  auto& gamepad = inputManager.ports[0].devices[1];
  EXPECT_EQ(gamepad.name, "Gamepad");
  // 12 inputs, then a turbo companion for B, A, Y, X, L and R.
  ASSERT_EQ(gamepad.mappings.size(), 18u);
  EXPECT_EQ(gamepad.mappings[4].path, "SuperFamicom/ControllerPort1/Gamepad/B");
  EXPECT_TRUE(gamepad.mappings[4].hasTurbo);
  // B is the first input with a turbo companion, so that companion sits right behind the plain
  // inputs 0 to 11.
  EXPECT_EQ(gamepad.mappings[4].turboIndex, 12u);
  EXPECT_EQ(gamepad.mappings[12].path, "SuperFamicom/ControllerPort1/Gamepad/TurboB");
  EXPECT_EQ(gamepad.mappings[12].index, 12u);
  EXPECT_FALSE(gamepad.mappings[0].hasTurbo);
  auto& multitap = inputManager.ports[1].devices[3];
  EXPECT_EQ(multitap.mappings[0].path, "SuperFamicom/ControllerPort2/SuperMultitap/Port2-Up");
  // Every mapping has its entry, bound or not.
  for(auto& port : inputManager.ports)
    for(auto& device : port.devices)
      for(auto& mapping : device.mappings) EXPECT_TRUE(settings.document[mapping.path]) << mapping.path.data();

  EXPECT_EQ(inputManager.mapping(0, 1, 4), &gamepad.mappings[4]);
  EXPECT_EQ(inputManager.mapping(0, 1, 12), &gamepad.mappings[12]);  // first turbo mapping
  // The mappings end at 17 and the ports at 2, so both lookups are out of range and give null.
  EXPECT_EQ(inputManager.mapping(0, 1, 18), nullptr);
  EXPECT_EQ(inputManager.mapping(5, 1, 0), nullptr);
  host.withEmulator = false;
  EXPECT_EQ(inputManager.mapping(0, 1, 4), nullptr);
}

TEST_F(Manager, StoredAssignmentsBindWhenTheDevicesArrive) {
  auto keys = keyboard(0x10, {"A"});
  // The text reads device id, group, input: the first key of keyboard 0x10. It is in place before
  // initialize sets up the mappings.
  settings.document("SuperFamicom/ControllerPort1/Gamepad/B")->value = "0x10/0/0";
  inputManager.initialize();
  auto* b = inputManager.mapping(0, 1, 4);
  EXPECT_FALSE(b->bindings[0].device);
  host.list = {keys};
  advance();
  inputManager.poll();
  // The pointer taken before the poll still serves: a new device list rebinds the mapping in
  // place.
  EXPECT_EQ(b->bindings[0].device.data(), keys.data());
  (*keys)[0][0].value = 1;
  EXPECT_EQ(b->poll(), 1);
}

TEST_F(Manager, PollingIsRateLimitedAndRebindsOnAChangedList) {
  settings.input.frequency = 0;  // polls at most once a millisecond
  auto a = keyboard(1, {"A"}), b = mouse(2);
  host.list = {a, b};
  inputManager.initialize();
  // The counts below are relative to this one, whatever initialize polled itself.
  uint32_t polls = host.polls;
  inputManager.poll();
  EXPECT_EQ(host.polls, polls);
  advance(1);
  inputManager.poll();
  EXPECT_EQ(host.polls, polls + 1);
  EXPECT_EQ(inputManager.devices.size(), 2u);

  // The same devices in another order count as a change.
  settings.document("SuperFamicom/ControllerPort1/Gamepad/B")->value = "0x1/0/0";
  inputManager.mapping(0, 1, 4)->readAssignments("0x1/0/0");
  host.list = {b, a};
  advance(1);
  inputManager.poll();
  EXPECT_EQ(inputManager.devices[0].data(), b.data());
  // The binding follows the device's id, so it finds the keyboard at position 1, where the mouse
  // was before.
  EXPECT_EQ(inputManager.mapping(0, 1, 4)->bindings[0].device.data(), a.data());

  host.isModal = true;
  advance(1);
  inputManager.poll();
  // One poll came from the reordered list; the modal one added none.
  EXPECT_EQ(host.polls, polls + 2);
}

TEST_F(Manager, TurboFollowsTheVideoFrames) {
  auto keys = keyboard(1, {"B", "TurboB"});
  host.list = {keys};
  settings.document("SuperFamicom/ControllerPort1/Gamepad/B")->value = "0x1/0/0";
  settings.document("SuperFamicom/ControllerPort1/Gamepad/TurboB")->value = "0x1/0/1";
  // At 4 the phase changes after four frames, at 0 after each frame. Initializing in each round
  // starts the phase at 0 again.
  for(uint32_t frequency : {4u, 0u}) {
    settings.input.turbo.frequency = frequency;
    inputManager.initialize();
    auto* b = inputManager.mapping(0, 1, 4);
    (*keys)[0][0].value = 1;  // B itself held too: the turbo phase wins
    (*keys)[0][1].value = 1;
    std::string seen;
    for(int frame = 0; frame < 10; frame++) {
      seen += char('0' + b->poll());
      inputManager.frame();
    }
    EXPECT_EQ(seen, frequency == 4 ? "0000111100" : "0101010101") << frequency;
    (*keys)[0][1].value = 0;
    // An eleventh turbo reading would be 0 in both rounds, so this 1 comes from B itself.
    EXPECT_EQ(b->poll(), 1);
    (*keys)[0][0].value = 0;
  }
}

TEST_F(Manager, EventsReachThePanelsOnlyFromTheMainLoopWithTheirFocus) {
  auto keys = keyboard(1, {"A"});
  host.list = {keys};
  inputManager.initialize();
  EXPECT_EQ(host.cancels, 1u);

  host.press(keys, 0, 0, 1);
  advance();
  inputManager.poll();
  EXPECT_TRUE(host.events.empty());  // the settings window has no focus

  host.settingsHasFocus = true;
  host.press(keys, 0, 0, 0);
  advance();
  inputManager.poll(false);  // a controller read inside a frame
  EXPECT_TRUE(host.events.empty());
  advance();
  inputManager.poll();
  // The release read inside the frame is delivered late, not lost; the press made without focus
  // never arrives.
  ASSERT_EQ(host.events.size(), 1u);
  EXPECT_EQ(host.events[0].value, 0);

  inputManager.initialize();
  EXPECT_EQ(host.cancels, 2u);
}

TEST_F(Manager, FindMouse) {
  auto keys = keyboard(1, {"A"}), pointer = mouse(2);
  EXPECT_FALSE(inputManager.findMouse());
  host.list = {keys, pointer};
  inputManager.initialize();
  // The keyboard comes first in the list, so the mouse is found by its kind, not its position.
  EXPECT_EQ(inputManager.findMouse().data(), pointer.data());
}

}
