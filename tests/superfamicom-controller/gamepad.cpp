#include <superfamicom/controller/gamepad.hpp>

#include "fixture.hpp"

namespace ControllerTest {

namespace {

// The order in which a released latch polls the pad: serial order, by input number.
const std::vector<uint32_t> serialOrder = {4, 6, 10, 11, 0, 1, 2, 3, 5, 7, 8, 9};

auto expectedPolls(uint32_t port, uint32_t device, uint32_t first) -> std::vector<Poll> {
  std::vector<Poll> result;
  for(uint32_t input : serialOrder) result.push_back({port, device, first + input});
  return result;
}

}

using GamepadTest = Console;

TEST_F(GamepadTest, PollsTwelveButtonsOnlyWhenTheLatchIsReleased) {
  for(uint32_t port : {PortID::ControllerPort1, PortID::ControllerPort2}) {
    Gamepad pad(port);
    pad.latch(true);
    EXPECT_TRUE(host.takePolls().empty()) << "raising the latch polls nothing";
    pad.latch(true);
    pad.latch(false);
    EXPECT_EQ(host.takePolls(), expectedPolls(port, DeviceID::Gamepad, 0));
    pad.latch(false);
    EXPECT_TRUE(host.takePolls().empty()) << "a latch already low polls nothing";
    reads(pad, 20);
    EXPECT_TRUE(host.takePolls().empty()) << "reads after the release use the captured buttons";
  }
}

// One button pressed: its bit is the only 1 among the first sixteen reads.
// The report ends in the signature 0000 and then reads 1 for ever.
TEST_F(GamepadTest, ShiftsTheButtonsOutInSerialOrder) {
  struct Case { Gamepad::Input input; uint32_t position; };
  const Case cases[] = {
    {Gamepad::B, 0}, {Gamepad::Y, 1}, {Gamepad::Select, 2}, {Gamepad::Start, 3},
    {Gamepad::Up, 4}, {Gamepad::Down, 5}, {Gamepad::Left, 6}, {Gamepad::Right, 7},
    {Gamepad::A, 8}, {Gamepad::X, 9}, {Gamepad::L, 10}, {Gamepad::R, 11},
  };
  for(auto& c : cases) {
    host.clearInputs();
    host.set(1, DeviceID::Gamepad, c.input, 1);
    Gamepad pad(1);
    strobe(pad);
    std::string expected(16, '0');
    expected[c.position] = '1';
    expected += "1111";
    EXPECT_EQ(reads(pad, 20), expected) << "input " << c.input;
  }
}

TEST_F(GamepadTest, AnyNonZeroAnswerIsAPress) {
  for(int16_t value : {int16_t(1), int16_t(-1), int16_t(0x100), int16_t(-32768)}) {
    host.set(0, DeviceID::Gamepad, Gamepad::A, value);
    Gamepad pad(0);
    strobe(pad);
    EXPECT_EQ(reads(pad, 9).back(), '1') << value;
  }
}

TEST_F(GamepadTest, OppositeDirectionsTogetherReadAsNeither) {
  struct Case { std::vector<Gamepad::Input> held; std::string directions; };
  const Case cases[] = {
    {{Gamepad::Up, Gamepad::Down}, "0000"},
    {{Gamepad::Left, Gamepad::Right}, "0000"},
    {{Gamepad::Up, Gamepad::Down, Gamepad::Left}, "0010"},
    {{Gamepad::Down, Gamepad::Right}, "0101"},
    {{Gamepad::Up, Gamepad::Left, Gamepad::Right}, "1000"},
  };
  for(auto& c : cases) {
    host.clearInputs();
    for(auto input : c.held) host.set(0, DeviceID::Gamepad, input, 1);
    Gamepad pad(0);
    strobe(pad);
    EXPECT_EQ(reads(pad, 8).substr(4), c.directions);
  }
}

TEST_F(GamepadTest, WhileLatchedEveryReadIsTheLiveBButton) {
  Gamepad pad(1);
  pad.latch(true);
  host.set(1, DeviceID::Gamepad, Gamepad::B, 1);
  EXPECT_EQ(pad.data(), 1);
  host.set(1, DeviceID::Gamepad, Gamepad::B, 0);
  EXPECT_EQ(pad.data(), 0);
  host.set(1, DeviceID::Gamepad, Gamepad::B, 1);
  EXPECT_EQ(pad.data(), 1);
  EXPECT_EQ(pad.counter, 0u);
  EXPECT_EQ(host.takePolls(), (std::vector<Poll>(3, {1, DeviceID::Gamepad, Gamepad::B})));

  // Released with B held; B let go before the first read: the read shows
  // the state at the release.
  pad.latch(false);
  host.takePolls();
  host.set(1, DeviceID::Gamepad, Gamepad::B, 0);
  EXPECT_EQ(pad.data(), 1);
  EXPECT_TRUE(host.takePolls().empty());
}

TEST_F(GamepadTest, WhileLatchedTheLiveAnswerKeepsItsLowTwoBits) {
  Gamepad pad(0);
  pad.latch(true);
  for(auto [value, bits] : std::vector<std::pair<int16_t, uint8_t>>{{1, 1}, {2, 2}, {3, 3}, {7, 3}, {-1, 3}, {0x100, 0}}) {
    host.set(0, DeviceID::Gamepad, Gamepad::B, value);
    EXPECT_EQ(pad.data(), bits) << value;
  }
}

TEST_F(GamepadTest, ALatchRaisedTwiceRestartsTheReportOnce) {
  host.set(0, DeviceID::Gamepad, Gamepad::Start, 1);
  Gamepad pad(0);
  strobe(pad);
  EXPECT_EQ(reads(pad, 3), "000");
  pad.latch(false);  // already low: the report goes on
  EXPECT_EQ(reads(pad, 1), "1");
  pad.latch(true);
  pad.latch(true);
  pad.latch(false);
  EXPECT_EQ(reads(pad, 4), "0001");
}

TEST_F(GamepadTest, TheSeventeenthAndEveryLaterReadIsOne) {
  Gamepad pad(0);
  strobe(pad);
  EXPECT_EQ(reads(pad, 16), std::string(16, '0'));
  EXPECT_EQ(reads(pad, 100), std::string(100, '1'));
  // Even a held latch reads 1 once the report is through, until it changes.
  pad.counter = 16;
  pad.latched = true;
  EXPECT_EQ(pad.data(), 1);
}

// The automatic joypad read as the S-CPU performs it: both latches high,
// both low, then sixteen pairs of reads. The host sees exactly port 1's
// twelve polls followed by port 2's, and nothing during the reads: the
// order a recorded movie depends on.
TEST_F(GamepadTest, AutomaticReadPollsPort1ThenPort2InSerialOrder) {
  controllerPort1.connect(DeviceID::Gamepad);
  controllerPort2.connect(DeviceID::Gamepad);
  host.set(0, DeviceID::Gamepad, Gamepad::X, 1);
  host.set(1, DeviceID::Gamepad, Gamepad::Select, 1);

  uint16_t joy1 = 0, joy2 = 0;
  controllerPort1.latch(true);
  controllerPort2.latch(true);
  controllerPort1.latch(false);
  controllerPort2.latch(false);
  for(int n = 0; n < 16; n++) {
    joy1 = uint16_t(joy1 << 1 | (controllerPort1.data() & 1));
    joy2 = uint16_t(joy2 << 1 | (controllerPort2.data() & 1));
  }

  auto expected = expectedPolls(0, DeviceID::Gamepad, 0);
  auto second = expectedPolls(1, DeviceID::Gamepad, 0);
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(host.takePolls(), expected);
  EXPECT_EQ(joy1, 0x0040);  // X: bit 9 of the report, the standard JOY1 layout
  EXPECT_EQ(joy2, 0x2000);  // Select
}

}
