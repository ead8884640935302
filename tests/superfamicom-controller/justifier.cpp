/*
 * Runs a light gun device on port 2, with one gun or two, through its serial report, its host
 * polls and its aim. A falling latch edge starts a report and flips `active`, which picks the gun
 * that the next latchPointer() polls, moves and may latch. Positions that reach the counter latch
 * collect in the fixture's shared `latches`. Inputs must therefore be set before the read or aim
 * that polls them, and a pulse must come before each aim if the guns are to alternate.
 */
#include <superfamicom/controller/justifier.hpp>

#include "fixture.hpp"

namespace ControllerTest {

namespace {
  constexpr uint32_t Port2 = PortID::ControllerPort2;
  const std::string signature = "111001010101";
}

// Gun 2's inputs are gun 1's shifted by SecondGun. The device id must match the gun under test,
// because its polls carry that id.
struct JustifierTest : Console {
  // Gun g (1 or 2): its motion for the coming frame.
  auto motion(uint32_t device, uint32_t gun, int16_t dx, int16_t dy) -> void {
    uint32_t first = gun == 1 ? 0 : Justifier::SecondGun;
    host.set(Port2, device, first + Justifier::Xaxis, dx);
    host.set(Port2, device, first + Justifier::Yaxis, dy);
  }
  auto button(uint32_t device, uint32_t gun, Justifier::Input input, bool pressed) -> void {
    host.set(Port2, device, (gun == 1 ? 0 : Justifier::SecondGun) + input, pressed);
  }
};

TEST_F(JustifierTest, StartPositions) {
  Justifier one(Port2, false), two(Port2, true);
  EXPECT_EQ(one.device, DeviceID::Justifier);
  EXPECT_EQ(two.device, DeviceID::Justifiers);
  EXPECT_EQ(std::make_pair(one.player1.x, one.player1.y), std::make_pair(128, 120));
  // A lone gun parks gun 2 off the picture, while a chained pair starts 16 either side of column
  // 128.
  EXPECT_EQ(std::make_pair(one.player2.x, one.player2.y), std::make_pair(-1, -1));
  EXPECT_EQ(std::make_pair(two.player1.x, two.player1.y), std::make_pair(112, 120));
  EXPECT_EQ(std::make_pair(two.player2.x, two.player2.y), std::make_pair(144, 120));
  EXPECT_FALSE(one.active);
  EXPECT_FALSE(two.active);
}

TEST_F(JustifierTest, ReportCarriesSignatureButtonsAndActiveGun) {
  struct Case { bool chained; bool trigger1, start1, trigger2, start2; };
  const Case cases[] = {
    {true, false, false, false, false},
    {true, true, false, false, true},
    {true, false, true, true, false},
    {false, true, true, true, true},  // a single gun never sees gun 2's buttons
  };
  for(auto& c : cases) {
    host.clearInputs();
    uint32_t device = c.chained ? DeviceID::Justifiers : DeviceID::Justifier;
    button(device, 1, Justifier::Trigger, c.trigger1);
    button(device, 1, Justifier::Start, c.start1);
    button(device, 2, Justifier::Trigger, c.trigger2);
    button(device, 2, Justifier::Start, c.start2);
    Justifier gun(Port2, c.chained);
    strobe(gun);  // the release hands the beam to gun 1
    // The order is 12 zeros, 12 signature bits, trigger 1, trigger 2, start 1, start 2, the active
    // flag and three zeros. The third case gives 0110 for the buttons.
    std::string expected = std::string(12, '0') + signature;
    expected += c.trigger1 ? '1' : '0';
    expected += c.chained && c.trigger2 ? '1' : '0';
    expected += c.start1 ? '1' : '0';
    expected += c.chained && c.start2 ? '1' : '0';
    expected += "1000";
    EXPECT_EQ(reads(gun, 32), expected);
    EXPECT_EQ(reads(gun, 4), "1111");
  }
}

// Neither edge of the latch polls; the first read takes the buttons for the whole report, and a
// lone gun does not ask for gun 2's.
TEST_F(JustifierTest, PollsButtonsAtTheFirstRead) {
  for(bool chained : {false, true}) {
    uint32_t device = chained ? DeviceID::Justifiers : DeviceID::Justifier;
    Justifier gun(Port2, chained);
    strobe(gun);
    EXPECT_TRUE(host.takePolls().empty());
    reads(gun, 1);
    std::vector<Poll> expected = {{Port2, device, Justifier::Trigger}, {Port2, device, Justifier::Start}};
    if(chained) {
      expected.push_back({Port2, device, Justifier::SecondGun + Justifier::Trigger});
      expected.push_back({Port2, device, Justifier::SecondGun + Justifier::Start});
    }
    EXPECT_EQ(host.takePolls(), expected);
    reads(gun, 40);
    EXPECT_TRUE(host.takePolls().empty());
  }
}

// Only a change from high to low flips `active`. The levels hold three such edges, at the second,
// sixth and eighth calls, giving 1, 0 and 1.
TEST_F(JustifierTest, EveryReleaseOfTheLatchSwitchesGuns) {
  Justifier gun(Port2, true);
  std::string active;
  for(bool level : {true, false, false, true, true, false, true, false}) {
    gun.latch(level);
    active += gun.active ? '1' : '0';
  }
  EXPECT_EQ(active, "01111001");
}

// Two guns: each frame only the gun that has the beam is polled, moved and,
// on the picture, latched.
TEST_F(JustifierTest, ChainedGunsAimOnAlternateFrames) {
  Justifier gun(Port2, true);
  motion(DeviceID::Justifiers, 1, 10, 5);
  motion(DeviceID::Justifiers, 2, -20, 30);
  for(int frame = 0; frame < 4; frame++) {
    strobe(gun);  // the game reads the guns once a frame
    host.takePolls();
    gun.latchPointer();
    // True means gun 1, which therefore has frames 0 and 2. A gun moves before it is latched, so
    // gun 1 records 112 + 10 = 122, then 132.
    uint32_t first = gun.active ? 0 : Justifier::SecondGun;
    EXPECT_EQ(host.takePolls(), (std::vector<Poll>{{Port2, DeviceID::Justifiers, first}, {Port2, DeviceID::Justifiers, first + 1}}));
  }
  EXPECT_EQ(std::make_pair(gun.player1.x, gun.player1.y), std::make_pair(132, 130));
  EXPECT_EQ(std::make_pair(gun.player2.x, gun.player2.y), std::make_pair(104, 180));
  EXPECT_EQ(latches, (std::vector<Latched>{{122, 125}, {124, 150}, {132, 130}, {104, 180}}));
}

TEST_F(JustifierTest, AGunLeftUnlatchedKeepsAiming) {
  Justifier gun(Port2, true);
  motion(DeviceID::Justifiers, 2, 1, 0);
  // Without a pulse `active` keeps its initial false, so every frame belongs to gun 2.
  for(int frame = 0; frame < 3; frame++) gun.latchPointer();
  EXPECT_EQ(gun.player2.x, 147);
  EXPECT_EQ(gun.player1.x, 112);
  EXPECT_EQ(latches, (std::vector<Latched>{{145, 120}, {146, 120}, {147, 120}}));
}

// One gun: on the frames that belong to the missing gun, inputs 4 and 5 are
// polled (a host answers 0 for inputs a device lacks), nothing moves and
// nothing is latched.
TEST_F(JustifierTest, ASingleGunLatchesOnEveryOtherFrame) {
  Justifier gun(Port2, false);
  motion(DeviceID::Justifier, 1, 2, -1);
  for(int frame = 0; frame < 4; frame++) {
    strobe(gun);
    host.takePolls();
    gun.latchPointer();
    uint32_t first = frame % 2 == 0 ? 0 : Justifier::SecondGun;
    EXPECT_EQ(host.takePolls(), (std::vector<Poll>{{Port2, DeviceID::Justifier, first}, {Port2, DeviceID::Justifier, first + 1}}));
  }
  EXPECT_EQ(std::make_pair(gun.player2.x, gun.player2.y), std::make_pair(-1, -1));
  EXPECT_EQ(latches, (std::vector<Latched>{{130, 119}, {132, 118}}));
}

// Both axes may run 16 past the picture: x from -16 to 272, y from -16 to 241 or 256 by the
// vertical-blank line. With that line at 225, 120 + 104 = 224 is latched and 120 + 105 = 225 is
// not.
TEST_F(JustifierTest, ClampsLikeTheSuperScopeAndLatchesOnlyOnThePicture) {
  struct Case { uint32_t vblank; int16_t dx, dy; int32_t x, y; bool latched; };
  const Case cases[] = {
    {225, 1000, 0, 272, 120, false},
    {225, -1000, -1000, -16, -16, false},
    {225, 0, 1000, 112, 241, false},
    {240, 0, 1000, 112, 256, false},
    {225, 143, 104, 255, 224, true},
    {225, 0, 105, 112, 225, false},
    {240, 0, 119, 112, 239, true},
  };
  for(auto& c : cases) {
    vblankLine = c.vblank;
    // The list is static and SetUp() clears it once per test, not once per case.
    latches.clear();
    Justifier gun(Port2, true);
    // Selects gun 1 without a pulse; a new device would move gun 2.
    gun.active = true;
    motion(DeviceID::Justifiers, 1, c.dx, c.dy);
    gun.latchPointer();
    EXPECT_EQ(gun.player1.x, c.x);
    EXPECT_EQ(gun.player1.y, c.y);
    EXPECT_EQ(latches.size(), c.latched ? 1u : 0u) << c.dx << "," << c.dy;
  }
}

}
