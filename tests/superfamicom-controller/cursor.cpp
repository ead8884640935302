#include <superfamicom/controller/justifier.hpp>
#include <superfamicom/controller/light-gun.hpp>
#include <superfamicom/controller/super-scope.hpp>

#include <memory>

#include "fixture.hpp"

namespace ControllerTest {

namespace {

constexpr uint16_t Paper = 0x1234;  // never a cursor colour

// A frame with room to the right of every row, which a cursor must never
// touch, and a guard row below it.
struct Frame {
  Frame(uint32_t width, uint32_t height) : width(width), height(height), stride(width + 16),
    pixels(size_t(stride) * (height + 1), Paper) {}

  auto draw(Controller& device) -> void { device.draw(pixels.data(), stride * 2, width, height); }
  auto at(int32_t x, int32_t y) const -> uint16_t { return pixels[size_t(y) * stride + size_t(x)]; }
  auto count(uint16_t colour) const -> uint32_t {
    uint32_t n = 0;
    for(uint32_t y = 0; y < height; y++) {
      for(uint32_t x = 0; x < width; x++) n += at(x, y) == colour;
    }
    return n;
  }
  // Every pixel outside the picture is still paper.
  auto untouchedOutside() const -> bool {
    for(uint32_t y = 0; y <= height; y++) {
      for(uint32_t x = 0; x < stride; x++) {
        if((x >= width || y >= height) && at(x, y) != Paper) return false;
      }
    }
    return true;
  }

  uint32_t width, height, stride;
  std::vector<uint16_t> pixels;
};

auto scopeAt(int32_t x, int32_t y) -> std::unique_ptr<SuperScope> {
  auto scope = std::make_unique<SuperScope>(PortID::ControllerPort2);
  scope->x = x;
  scope->y = y;
  return scope;
}

}

using CursorTest = Console;

// The accurate renderer's 512 x 480 frame with a 225-line picture: the
// centre of the picture lands on (256, 256) and the cross has arms of 8.
TEST_F(CursorTest, CrossWithOutlineScaledToTheFrame) {
  SuperScope scope(PortID::ControllerPort2);
  Frame frame(512, 480);
  frame.draw(scope);
  const int32_t cx = 256, cy = 256;
  for(int32_t d = -8; d <= 8; d++) {
    EXPECT_EQ(frame.at(cx + d, cy), LightGun::Green) << d;
    EXPECT_EQ(frame.at(cx, cy + d), LightGun::Green) << d;
  }
  for(int32_t d = -9; d <= 9; d++) {
    if(d == 0) continue;
    for(int32_t side : {-1, 1}) {
      EXPECT_EQ(frame.at(cx + d, cy + side), 0) << d;
      EXPECT_EQ(frame.at(cx + side, cy + d), 0) << d;
    }
  }
  for(auto [x, y] : std::vector<std::pair<int32_t, int32_t>>{{cx - 9, cy}, {cx + 9, cy}, {cx, cy - 9}, {cx, cy + 9}}) {
    EXPECT_EQ(frame.at(x, y), 0) << x << "," << y;
  }
  for(auto [x, y] : std::vector<std::pair<int32_t, int32_t>>{{cx - 10, cy}, {cx + 10, cy}, {cx, cy + 10}, {cx + 2, cy + 2}, {cx - 10, cy - 1}}) {
    EXPECT_EQ(frame.at(x, y), Paper) << x << "," << y;
  }
  // 33 pixels of the cross; the outline of 2 x 19 + 2 x 19 - 4 + 4 pixels
  // less the 4 the cross covers.
  EXPECT_EQ(frame.count(LightGun::Green), 33u);
  EXPECT_EQ(frame.count(0), 72u);
}

TEST_F(CursorTest, ScalesWithTheFrameSizeAndPictureHeight) {
  struct Case { uint32_t width, height, vblank; int32_t x, y; int32_t cx, cy, arm; };
  const Case cases[] = {
    {256, 240, 225, 128, 120, 128, 128, 4},
    {256, 224, 225, 100, 200, 100, 199, 4},   // 224 / 225 x 200 = 199.1
    {512, 480, 240, 128, 120, 256, 240, 8},
    {512, 240, 225, 10, 30, 20, 32, 8},
    {1024, 960, 225, 128, 120, 512, 512, 16}, // an enhanced mode at scale 4
  };
  for(auto& c : cases) {
    vblankLine = c.vblank;
    auto scope = scopeAt(c.x, c.y);
    Frame frame(c.width, c.height);
    frame.draw(*scope);
    EXPECT_EQ(frame.at(c.cx, c.cy), LightGun::Green) << c.width << "x" << c.height;
    EXPECT_EQ(frame.at(c.cx + c.arm, c.cy), LightGun::Green) << c.width << "x" << c.height;
    EXPECT_EQ(frame.at(c.cx + c.arm + 1, c.cy), 0) << c.width << "x" << c.height;
    EXPECT_EQ(frame.at(c.cx, c.cy - c.arm - 1), 0) << c.width << "x" << c.height;
    EXPECT_EQ(frame.count(LightGun::Green), uint32_t(4 * c.arm + 1)) << c.width << "x" << c.height;
  }
}

// At the corners and off the picture the cursor is clipped: what lies in
// the frame is drawn, nothing is written outside it.
TEST_F(CursorTest, ClippedAtTheFrameEdges) {
  struct Case { int32_t x, y; uint32_t green; };
  const Case cases[] = {
    {0, 0, 9},          // centre at (0, 0): two arms of 4 and the centre
    {255, 224, 10},     // near the bottom right: (255, 238), arms cut at 255 and 239
    {-16, -16, 0},      // left of and above the frame entirely
    {272, 241, 0},      // right of and below it
    {-2, 120, 3},       // centre off the left edge: three pixels of the right arm
  };
  vblankLine = 225;
  for(auto& c : cases) {
    auto scope = scopeAt(c.x, c.y);
    Frame frame(256, 240);
    frame.draw(*scope);
    EXPECT_EQ(frame.count(LightGun::Green), c.green) << c.x << "," << c.y;
    EXPECT_TRUE(frame.untouchedOutside()) << c.x << "," << c.y;
  }
}

TEST_F(CursorTest, SuperScopeTurnsRedWithTurbo) {
  auto scope = scopeAt(128, 120);
  scope->turbo = true;
  Frame frame(256, 240);
  frame.draw(*scope);
  EXPECT_EQ(frame.count(LightGun::Red), 17u);
  EXPECT_EQ(frame.count(LightGun::Green), 0u);
}

TEST_F(CursorTest, JustifiersDrawGunOneGreenAndOnlyAChainedGunTwoRed) {
  Justifier one(PortID::ControllerPort2, false);
  one.player2 = {20, 20, false, false};  // even when on the picture, a lone gun 2 is not drawn
  Frame lone(256, 240);
  lone.draw(one);
  EXPECT_EQ(lone.count(LightGun::Green), 17u);
  EXPECT_EQ(lone.count(LightGun::Red), 0u);
  EXPECT_EQ(lone.at(128, 128), LightGun::Green);

  Justifier two(PortID::ControllerPort2, true);
  Frame pair(256, 240);
  pair.draw(two);
  EXPECT_EQ(pair.at(112, 128), LightGun::Green);
  EXPECT_EQ(pair.at(144, 128), LightGun::Red);
  EXPECT_EQ(pair.count(LightGun::Green), 17u);
  EXPECT_EQ(pair.count(LightGun::Red), 17u);

  // Gun 2 is drawn last: where the crosses meet, its outline and cross win.
  two.player2.x = two.player1.x + 2;
  Frame overlap(256, 240);
  overlap.draw(two);
  EXPECT_EQ(overlap.at(114, 128), LightGun::Red);
  EXPECT_EQ(overlap.at(113, 128), LightGun::Red);
  EXPECT_EQ(overlap.at(112, 128), LightGun::Red);
  EXPECT_EQ(overlap.at(112, 127), 0);
  EXPECT_EQ(overlap.at(113, 127), 0);
  EXPECT_EQ(overlap.at(112, 124), LightGun::Green);
}

}
