/*
 * Drives a mouse through its latch and compares the polls, the scaled motion and the 32 report
 * bits. Each change of the latch level polls motion and buttons and scales the motion by the
 * current speed, so speed and inputs must be in place before the edge. Reads mean two things: with
 * the latch high they step the speed, with it low they shift the report out.
 */
#include <superfamicom/controller/mouse.hpp>

#include "fixture.hpp"

namespace ControllerTest {

namespace {

// The 32-bit report of a mouse, as the game reads it on data line 1.
auto report(bool l, bool r, uint32_t speed, bool dy, uint32_t y, bool dx, uint32_t x) -> std::string {
  // Eight zeros, right, left, two speed bits, the signature 0001, then a sign and seven magnitude
  // bits for y and the same for x. Motion is sign and magnitude, not two's complement: y = -5 is 1
  // followed by 0000101.
  std::string bits = "00000000";
  bits += r ? '1' : '0';
  bits += l ? '1' : '0';
  bits += speed & 2 ? '1' : '0';
  bits += speed & 1 ? '1' : '0';
  bits += "0001";
  bits += dy ? '1' : '0';
  for(int b = 6; b >= 0; b--) bits += y >> b & 1 ? '1' : '0';
  bits += dx ? '1' : '0';
  for(int b = 6; b >= 0; b--) bits += x >> b & 1 ? '1' : '0';
  return bits;
}

}

using MouseTest = Console;

TEST_F(MouseTest, PollsMotionAndButtonsAtBothEdgesOfTheLatch) {
  Mouse mouse(1);
  const std::vector<Poll> once = {
    {1, DeviceID::Mouse, Mouse::Xaxis}, {1, DeviceID::Mouse, Mouse::Yaxis},
    {1, DeviceID::Mouse, Mouse::Left}, {1, DeviceID::Mouse, Mouse::Right},
  };
  mouse.latch(true);
  EXPECT_EQ(host.takePolls(), once);
  mouse.latch(true);
  EXPECT_TRUE(host.takePolls().empty());
  mouse.latch(false);
  EXPECT_EQ(host.takePolls(), once);
  mouse.latch(false);
  reads(mouse, 40);
  EXPECT_TRUE(host.takePolls().empty());
}

// Speeds 0, 1 and 2 scale by 1, 1.5 and 2; the fraction is dropped and the result capped at 127,
// the most seven bits hold. The magnitude of -32768 does not fit in 16 bits, so it needs a wider
// type before the cap.
TEST_F(MouseTest, ScalesMotionBySpeedAndLimitsItTo127) {
  struct Case { int16_t motion; uint32_t speed; bool negative; int32_t magnitude; };
  const Case cases[] = {
    {0, 0, false, 0},
    {5, 0, false, 5},
    {-3, 1, true, 4},      // 4.5 truncated
    {3, 1, false, 4},
    {85, 1, false, 127},   // 127.5
    {84, 1, false, 126},
    {63, 2, false, 126},
    {64, 2, false, 127},   // 128 limited
    {-200, 2, true, 127},
    {127, 0, false, 127},
    {128, 0, false, 127},
    {-32768, 0, true, 127},
    {32767, 2, false, 127},
    {-1, 3, true, 1},      // speeds beyond 2 cannot be reached; they scale by 1
  };
  for(auto& c : cases) {
    for(auto axis : {Mouse::Xaxis, Mouse::Yaxis}) {
      host.clearInputs();
      host.set(0, DeviceID::Mouse, axis, c.motion);
      Mouse mouse(0);
      mouse.speed = c.speed;
      mouse.latch(true);
      bool negative = axis == Mouse::Xaxis ? mouse.dx : mouse.dy;
      int32_t magnitude = axis == Mouse::Xaxis ? mouse.x : mouse.y;
      EXPECT_EQ(negative, c.negative) << c.motion << " at speed " << c.speed;
      EXPECT_EQ(magnitude, c.magnitude) << c.motion << " at speed " << c.speed;
    }
  }
}

TEST_F(MouseTest, ReportCarriesButtonsSpeedSignatureAndMotion) {
  struct Case { int16_t x, y; bool l, r; uint32_t speed; };
  const Case cases[] = {
    {0, 0, false, false, 0},
    {9, -5, false, true, 0},
    {-100, 42, true, false, 1},
    {-1, -1, true, true, 2},
    {1000, -1000, false, false, 2},
  };
  for(auto& c : cases) {
    host.clearInputs();
    host.set(0, DeviceID::Mouse, Mouse::Xaxis, c.x);
    host.set(0, DeviceID::Mouse, Mouse::Yaxis, c.y);
    host.set(0, DeviceID::Mouse, Mouse::Left, c.l);
    host.set(0, DeviceID::Mouse, Mouse::Right, c.r);
    Mouse mouse(0);
    mouse.speed = c.speed;
    strobe(mouse);
    // The magnitudes come from the mouse itself, so this compares the layout of the bits; the
    // scaling has its own test above.
    auto expected = report(c.l, c.r, c.speed, c.y < 0, uint32_t(mouse.y), c.x < 0, uint32_t(mouse.x));
    EXPECT_EQ(reads(mouse, 32), expected) << c.x << "," << c.y;
    EXPECT_EQ(reads(mouse, 5), "11111") << "after the report every read is 1";
  }
}

TEST_F(MouseTest, ButtonsCountAsPressedByTheirLow16Bits) {
  // As 16 bits this is 0x8000, whose low byte is zero, so a test of bit 0 or of the low byte would
  // miss the press.
  host.set(0, DeviceID::Mouse, Mouse::Left, -32768);
  Mouse mouse(0);
  mouse.latch(true);
  EXPECT_TRUE(mouse.l);
  EXPECT_FALSE(mouse.r);
}

TEST_F(MouseTest, ReadsWhileLatchedCycleTheSpeed) {
  Mouse mouse(0);
  mouse.latch(true);
  std::vector<uint32_t> speeds;
  for(int n = 0; n < 4; n++) {
    EXPECT_EQ(mouse.data(), 0);
    speeds.push_back(mouse.speed);
  }
  // The speed wraps from 2 to 0. These reads return 0 and leave the counter alone, so the report
  // still starts at its first bit.
  EXPECT_EQ(speeds, (std::vector<uint32_t>{1, 2, 0, 1}));
  EXPECT_EQ(mouse.counter, 0u);

  // Three more reads bring it round to 1 again; the report shows it.
  reads(mouse, 3);
  mouse.latch(false);
  // Bits 10 and 11 are the speed, high bit first.
  EXPECT_EQ(reads(mouse, 12).substr(10), "01");

  // One read while latched: 1 -> 2, and the new motion is scaled by 2.
  host.set(0, DeviceID::Mouse, Mouse::Xaxis, 10);
  mouse.latch(true);
  // Must come before the release, whose edge scales the motion with the new speed: 10 x 2 = 20.
  mouse.data();
  mouse.latch(false);
  EXPECT_EQ(mouse.x, 20);
  EXPECT_EQ(reads(mouse, 12).substr(10), "10");
}

TEST_F(MouseTest, DataLine2StaysLow) {
  host.set(0, DeviceID::Mouse, Mouse::Xaxis, -127);
  host.set(0, DeviceID::Mouse, Mouse::Yaxis, -127);
  host.set(0, DeviceID::Mouse, Mouse::Left, 1);
  host.set(0, DeviceID::Mouse, Mouse::Right, 1);
  Mouse mouse(0);
  strobe(mouse);
  for(char bits : reads(mouse, 40)) EXPECT_LE(bits, '1');
}

// Each pulse of the latch takes the motion twice: the second poll sees only
// what moved in between, and that is what the report carries.
TEST_F(MouseTest, APulseReportsTheMotionOfTheSecondEdge) {
  Mouse mouse(0);
  host.set(0, DeviceID::Mouse, Mouse::Xaxis, 30);
  mouse.latch(true);
  EXPECT_EQ(mouse.x, 30);
  // The second edge replaces the first motion rather than adding to it, so the result is 2 to the
  // left, not 28 to the right.
  host.set(0, DeviceID::Mouse, Mouse::Xaxis, -2);
  mouse.latch(false);
  EXPECT_TRUE(mouse.dx);
  EXPECT_EQ(mouse.x, 2);
}

}
