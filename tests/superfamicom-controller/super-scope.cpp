/*
 * Checks the Super Scope in controller port 2 by setting host inputs and reading its serial report
 * as a string of bits. Input takes two paths: the buttons are polled at the first read after a
 * latch change, while motion is polled by latchPointer, which moves the cursor and latches the
 * beam position if the cursor is on the picture. The two meet in the report, where an off-screen
 * cursor sets a flag and hides the trigger.
 */
#include <superfamicom/controller/super-scope.hpp>

#include "fixture.hpp"

namespace ControllerTest {

namespace {
  constexpr uint32_t Port2 = PortID::ControllerPort2;
}

struct SuperScopeTest : Console {
  // The input keeps this level until it is set again, so one call holds a button down over many
  // samples.
  auto press(SuperScope::Input input, bool pressed) -> void {
    host.set(Port2, DeviceID::SuperScope, input, pressed);
  }
  // One report's first bits as a game reads them after a latch pulse.
  auto sample(SuperScope& scope, uint32_t bits = 8) -> std::string {
    // Without the pulse the reads would carry on in the old report and poll no buttons.
    strobe(scope);
    return reads(scope, bits);
  }
  // One frame's aim: the host's motion, then the first vertical-blank line.
  auto aim(SuperScope& scope, int16_t dx, int16_t dy) -> void {
    // The values are movements relative to the present position, so successive aims add up.
    host.set(Port2, DeviceID::SuperScope, SuperScope::Xaxis, dx);
    host.set(Port2, DeviceID::SuperScope, SuperScope::Yaxis, dy);
    scope.latchPointer();
  }
};

TEST_F(SuperScopeTest, PollsButtonsAtTheFirstReadAndMotionOncePerFrame) {
  SuperScope scope(Port2);
  scope.latch(true);
  scope.latch(false);
  EXPECT_TRUE(host.takePolls().empty()) << "the latch polls nothing";
  reads(scope, 1);
  // The order of the polls is compared too, with Turbo ahead of Trigger.
  EXPECT_EQ(host.takePolls(), (std::vector<Poll>{
    {Port2, DeviceID::SuperScope, SuperScope::Turbo}, {Port2, DeviceID::SuperScope, SuperScope::Trigger},
    {Port2, DeviceID::SuperScope, SuperScope::Cursor}, {Port2, DeviceID::SuperScope, SuperScope::Pause},
  }));
  // Reading on past the eight report bits polls nothing more; only a latch change does that.
  reads(scope, 20);
  EXPECT_TRUE(host.takePolls().empty());
  scope.latchPointer();
  EXPECT_EQ(host.takePolls(), (std::vector<Poll>{
    {Port2, DeviceID::SuperScope, SuperScope::Xaxis}, {Port2, DeviceID::SuperScope, SuperScope::Yaxis},
  }));
}

TEST_F(SuperScopeTest, ReportLayoutAndEnd) {
  SuperScope scope(Port2);
  press(SuperScope::Cursor, true);
  // The cursor button is the second bit, and after the eighth bit every read gives 1.
  EXPECT_EQ(sample(scope, 12), "01000000" "1111");
  press(SuperScope::Cursor, false);
  press(SuperScope::Turbo, true);
  press(SuperScope::Trigger, true);
  press(SuperScope::Pause, true);
  // From the left, the bits are trigger, cursor, turbo and pause; the seventh is the off-screen
  // flag.
  EXPECT_EQ(sample(scope), "10110000");
}

TEST_F(SuperScopeTest, ReadsWhileLatchedAdvanceTheReport) {
  SuperScope scope(Port2);
  press(SuperScope::Cursor, true);
  scope.latch(true);
  EXPECT_EQ(reads(scope, 10), "0100000011");
  scope.latch(false);
  EXPECT_EQ(reads(scope, 2), "01") << "a latch change starts a new report";
}

TEST_F(SuperScopeTest, MovesWithinSixteenPixelsOfThePicture) {
  struct Case {
    uint32_t vblank; int16_t dx, dy; int32_t x, y; bool offscreen;
  };
  // The cursor starts at 128,120 and is clamped to -16..272 across and from -16 to 16 past the
  // vertical-blank line down, so 241 or 256. It is on the picture for x 0..255 and y from 0 to the
  // line before vertical blank: dx 127 gives 255, still on, and 128 gives 256, off.
  const Case cases[] = {
    {225, 0, 0, 128, 120, false},
    {225, 1000, 0, 272, 120, true},
    {225, -1000, 0, -16, 120, true},
    {225, 0, -1000, 128, -16, true},
    {225, 0, 1000, 128, 241, true},
    {240, 0, 1000, 128, 256, true},
    {225, 127, 0, 255, 120, false},
    {225, 128, 0, 256, 120, true},
    {225, -128, 0, 0, 120, false},
    {225, -129, 0, -1, 120, true},
    {225, 0, 104, 128, 224, false},
    {225, 0, 105, 128, 225, true},
    {240, 0, 105, 128, 225, false},
    {240, 0, 120, 128, 240, true},
    {225, 0, -120, 128, 0, false},
    {225, 0, -121, 128, -1, true},
    {225, 32767, -32768, 272, -16, true},
  };
  for(auto& c : cases) {
    vblankLine = c.vblank;
    latches.clear();
    // A new scope for each case puts the cursor back at its start.
    SuperScope scope(Port2);
    aim(scope, c.dx, c.dy);
    EXPECT_EQ(scope.x, c.x) << c.dx << "," << c.dy << " vdisp " << c.vblank;
    EXPECT_EQ(scope.y, c.y) << c.dx << "," << c.dy << " vdisp " << c.vblank;
    EXPECT_EQ(scope.offscreen, c.offscreen) << c.dx << "," << c.dy << " vdisp " << c.vblank;
    if(c.offscreen) {
      EXPECT_TRUE(latches.empty());
    } else {
      EXPECT_EQ(latches, (std::vector<Latched>{{uint32_t(c.x), uint32_t(c.y)}}));
    }
  }
}

TEST_F(SuperScopeTest, LatchesTheBeamAtTheCursorEveryFrameItIsOnThePicture) {
  SuperScope scope(Port2);
  aim(scope, 0, 0);
  aim(scope, -100, 50);
  aim(scope, 300, 0);   // off the right edge
  aim(scope, -40, -10); // back on
  // The move by 300 stops at 272 and latches nothing. The next one counts from there, 272 - 40 =
  // 232; from an unclamped 328 it would still be off the picture.
  EXPECT_EQ(latches, (std::vector<Latched>{{128, 120}, {28, 170}, {232, 160}}));
}

TEST_F(SuperScopeTest, OffScreenTheTriggerReadsZeroAndTheFlagIsSet) {
  SuperScope scope(Port2);
  aim(scope, 1000, 0);
  press(SuperScope::Trigger, true);
  EXPECT_EQ(sample(scope), "00000010");
  EXPECT_TRUE(scope.trigger) << "the trigger was pulled; only the report hides it";
}

// The flag of the report follows the cursor as it is at the first read,
// against the vertical-blank line as it is then.
TEST_F(SuperScopeTest, OffScreenIsJudgedAgainAtEverySample) {
  SuperScope scope(Port2);
  aim(scope, 0, 110);  // y = 230: off a 225-line picture, on a 240-line one
  EXPECT_EQ(sample(scope).substr(6, 1), "1");
  // The cursor does not move between the samples; only the picture's height changes, and 230 is
  // below 240.
  vblankLine = 240;
  EXPECT_EQ(sample(scope).substr(6, 1), "0");
}

TEST_F(SuperScopeTest, TriggerFiresOncePerPullWithoutTurboAndEverySampleWithIt) {
  SuperScope scope(Port2);
  press(SuperScope::Trigger, true);
  std::string fired;
  // One bit is enough, as the first read of a report already polls the buttons.
  for(int n = 0; n < 4; n++) fired += sample(scope, 1);
  EXPECT_EQ(fired, "1000");
  press(SuperScope::Trigger, false);
  // This sample is needed for the scope to notice the release; without it the next press would
  // look like the same pull.
  EXPECT_EQ(sample(scope, 1), "0");
  press(SuperScope::Trigger, true);
  EXPECT_EQ(sample(scope, 1), "1");

  // Turbo on: a held trigger fires on every sample.
  press(SuperScope::Turbo, true);
  fired.clear();
  for(int n = 0; n < 4; n++) fired += sample(scope, 1);
  EXPECT_EQ(fired, "1111");
}

TEST_F(SuperScopeTest, TurboTogglesOncePerPress) {
  SuperScope scope(Port2);
  std::string turbo;
  for(bool pressed : {true, true, true, false, false, true, false, true}) {
    press(SuperScope::Turbo, pressed);
    turbo += sample(scope).substr(2, 1);
  }
  // The state flips at the first, sixth and eighth samples, where a press follows a release, and
  // outlasts letting go of the button.
  EXPECT_EQ(turbo, "11111001");
}

TEST_F(SuperScopeTest, PauseReportsOncePerPress) {
  SuperScope scope(Port2);
  std::string pause;
  for(bool pressed : {true, true, true, false, true, false}) {
    press(SuperScope::Pause, pressed);
    pause += sample(scope).substr(3, 1);
  }
  // Only the first and fifth samples see a new press; holding the button reports 0 again.
  EXPECT_EQ(pause, "100010");
}

TEST_F(SuperScopeTest, CursorButtonIsLive) {
  SuperScope scope(Port2);
  std::string cursor;
  for(bool pressed : {true, true, false, true}) {
    press(SuperScope::Cursor, pressed);
    cursor += sample(scope).substr(1, 1);
  }
  // The bit equals the button's level at each sample, with no memory of earlier ones.
  EXPECT_EQ(cursor, "1101");
}

}
