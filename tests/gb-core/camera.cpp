// The camera sensor through the cartridge's RAM window: registers, the
// capture handshake, and the picture's tile data.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "rig.hpp"

namespace tarquil::test {
namespace {

std::string logged;
void keepLog(GB_machine*, const char* text, uint32_t) { logged += text; }

// The sensor's picture, set by each test.
uint8_t (*scene)(uint8_t x, uint8_t y) = nullptr;
uint8_t fromScene(GB_machine*, uint8_t x, uint8_t y) { return scene(x, y); }
int captureRequests = 0;
void countCapture(GB_machine*) { captureRequests++; }

struct GBCamera : ::testing::Test {
  Rig rig{GB_MODEL_DMG_B, cartridge(0xFC, 0x04)};
  void SetUp() override {
    logged.clear();
    captureRequests = 0;
    GB_on_log(rig.get(), keepLog);
    rig.write(0x0000, 0x0A);
  }
  void registers(bool mapped) { rig.write(0x4000, mapped ? 0x10 : 0x00); }
  void reg(uint8_t index, uint8_t value) {
    registers(true);
    rig.write(uint16_t(0xA000 + index), value);
    registers(false);
  }
  // Gain 1.0 and an exposure of 4096: a pixel's value is its brightness.
  // Every cell of the dither matrix gets the same three thresholds.
  void plain(uint8_t edge = 0x00, uint8_t t0 = 64, uint8_t t1 = 128, uint8_t t2 = 192) {
    reg(1, uint8_t(0x04 | edge));
    reg(2, 0x10);
    reg(3, 0x00);
    for(int cell = 0; cell < 16; cell++) {
      reg(uint8_t(6 + 3 * cell), t0);
      reg(uint8_t(7 + 3 * cell), t1);
      reg(uint8_t(8 + 3 * cell), t2);
    }
  }
  // The shade (0-3) of pixel (x, y) as the game reads it back.
  int shade(unsigned x, unsigned y) {
    uint16_t at = uint16_t(0xA100 + (y / 8) * 0x100 + (x / 8) * 0x10 + (y % 8) * 2);
    int bit = 7 - int(x % 8);
    return ((rig.read(at) >> bit) & 1) | ((rig.read(uint16_t(at + 1)) >> bit) & 1) << 1;
  }
  std::vector<uint8_t> image() {
    std::vector<uint8_t> bytes;
    for(uint16_t a = 0xA100; a < 0xAF00; a++) bytes.push_back(rig.read(a));
    return bytes;
  }
};

TEST_F(GBCamera, RegistersAreStoredAndReadAsTheSensorDoes) {
  registers(true);
  rig.write(0xA001, 0x5A);
  rig.write(0xA035, 0x77);
  rig.write(0xA0B4, 0x66);  // the block repeats every 0x80 bytes: register 0x34
  EXPECT_EQ(rig->camera_regs[1], 0x5A);
  EXPECT_EQ(rig->camera_regs[0x35], 0x77);
  EXPECT_EQ(rig->camera_regs[0x34], 0x66);
  EXPECT_EQ(rig.read(0xA001), 0x00) << "only register 0 reads back";
  rig.write(0xA000, 0xFE);
  EXPECT_EQ(rig.read(0xA000), 0x00) << "register 0 keeps only its capture bit";
  EXPECT_EQ(rig.read(0xA080), 0x00);

  auto before = std::vector<uint8_t>(rig->camera_regs, rig->camera_regs + 54);
  rig.write(0xA036, 0x36);
  EXPECT_EQ(logged, "Wrote invalid camera register 36: 36\n");
  EXPECT_EQ(std::vector<uint8_t>(rig->camera_regs, rig->camera_regs + 54), before);
  EXPECT_EQ(rig->camera_regs_mapped, true);
  EXPECT_EQ(rig->cart_ram[0], 0xFF) << "register writes do not reach the RAM";
}

TEST_F(GBCamera, ACaptureHoldsThePictureUntilTheHostIsDone) {
  scene = [](uint8_t, uint8_t) -> uint8_t { return 255; };  // shade 0: bytes of 0
  GB_camera_set_pixel_source(rig.get(), fromScene);
  plain();
  registers(true);
  rig.write(0xA000, 0x01);
  EXPECT_EQ(rig.read(0xA000), 0x00) << "no host that captures: nothing starts";
  registers(false);
  EXPECT_EQ(rig.read(0xA100), 0x00);

  GB_camera_set_capture_request(rig.get(), countCapture);
  registers(true);
  rig.write(0xA000, 0x03);
  rig.write(0xA000, 0x01);  // already capturing
  EXPECT_EQ(captureRequests, 1);
  EXPECT_EQ(rig.read(0xA000), 0x01);
  registers(false);
  EXPECT_EQ(rig.read(0xA100), 0xFF);
  EXPECT_EQ(rig.read(0xAEFF), 0xFF);

  GB_camera_capture_done(rig.get());
  registers(true);
  EXPECT_EQ(rig.read(0xA000), 0x00);
  registers(false);
  EXPECT_EQ(rig.read(0xA100), 0x00);
}

TEST_F(GBCamera, ThePictureIsTileDataOfTheDitheredScene) {
  scene = [](uint8_t x, uint8_t y) -> uint8_t {
    static const uint8_t levels[4] = {0, 100, 150, 255};  // shades 3, 2, 1, 0
    return levels[(x / 3 + y * 5) % 4];
  };
  GB_camera_set_pixel_source(rig.get(), fromScene);
  plain();
  for(unsigned y : {0u, 7u, 8u, 57u, 111u}) {
    for(unsigned x = 0; x < 128; x++) ASSERT_EQ(shade(x, y), 3 - int((x / 3 + y * 5) % 4)) << x << "," << y;
  }
  // Only bank 0 and 0xA100-0xAEFF show the picture.
  rig->cart_ram[0] = 0x12;
  rig->cart_ram[0xF00] = 0x34;
  rig->cart_ram[0x2100] = 0x56;
  EXPECT_EQ(rig.read(0xA000), 0x12);
  EXPECT_EQ(rig.read(0xAF00), 0x34);
  rig.write(0x4000, 0x01);
  EXPECT_EQ(rig.read(0xA100), 0x56);
  EXPECT_EQ(GB_camera_image_byte(rig.get(), 0xE00), 0xFF) << "past the picture";
}

TEST_F(GBCamera, GainAndExposureScaleTheBrightness) {
  struct Case {
    uint8_t brightness, gain;
    uint16_t exposure;
    int want;  // the pixel's value
  };
  const Case cases[] = {
    {200, 31, 0x0800, 166},  // 200 x 1.6669808 = 333.4, then 333 x 2048 / 4096
    {200, 0, 0x1000, 176},   // 200 x 0.880939 = 176.2
    {255, 4, 0x0FFF, 254},   // 255 x 4095 / 4096 = 254.9
    {1, 4, 0x0001, 0},
  };
  GB_camera_set_pixel_source(rig.get(), fromScene);
  for(const Case& c : cases) {
    static uint8_t brightness;
    brightness = c.brightness;
    scene = [](uint8_t, uint8_t) { return brightness; };
    // A pixel is 3 when its value is below every threshold, else 0.
    plain(0, uint8_t(c.want + 1), uint8_t(c.want + 1), uint8_t(c.want + 1));
    reg(1, c.gain);
    reg(2, uint8_t(c.exposure >> 8));
    reg(3, uint8_t(c.exposure));
    EXPECT_EQ(shade(20, 20), 3) << int(c.brightness) << " gain " << int(c.gain);
    plain(0, uint8_t(c.want), uint8_t(c.want), uint8_t(c.want));
    reg(1, c.gain);
    reg(2, uint8_t(c.exposure >> 8));
    reg(3, uint8_t(c.exposure));
    EXPECT_EQ(shade(20, 20), 0) << int(c.brightness) << " gain " << int(c.gain);
  }
}

TEST_F(GBCamera, EdgeEnhancementTakesNeighboursPastTheEdgeFromColumnAndRowZero) {
  GB_camera_set_pixel_source(rig.get(), fromScene);
  // Ratio 1: value x 5 minus the four neighbours. Column 127's right
  // neighbour is column 0: 500 - 3 x 100 - 0 = 200, or with 200 there, 0.
  plain(0xE0, 150, 150, 150);
  reg(4, 2 << 4);
  scene = [](uint8_t x, uint8_t) -> uint8_t { return x == 0 ? 0 : 100; };
  EXPECT_EQ(shade(127, 20), 0);
  scene = [](uint8_t x, uint8_t) -> uint8_t { return x == 0 ? 200 : 100; };
  EXPECT_EQ(shade(127, 20), 3);
  // Row 111's lower neighbour is row 0: 500 - 300 - 0.
  scene = [](uint8_t, uint8_t y) -> uint8_t { return y == 0 ? 0 : 100; };
  EXPECT_EQ(shade(40, 111), 0);
  // Row 0's upper neighbour is row 0 itself: 500 - 400 = 100, where row 111
  // would give 500 - 300 - 250 = -50.
  plain(0xE0, 0, 0, 0);
  reg(4, 2 << 4);
  scene = [](uint8_t, uint8_t y) -> uint8_t { return y == 111 ? 250 : 100; };
  EXPECT_EQ(shade(40, 0), 0);
  EXPECT_EQ(shade(40, 110), 3) << "below it row 111: 500 - 300 - 250";

  // Each subtraction truncates: 1 x 4 (ratio 0.75) less 0.75 four times is
  // 3, 2, 1, 0, where one truncation would leave 1.
  scene = [](uint8_t, uint8_t) -> uint8_t { return 1; };
  plain(0xE0, 1, 1, 1);
  reg(4, 1 << 4);
  EXPECT_EQ(shade(60, 60), 3);
  // Below 0xE0 there is no enhancement.
  plain(0xC0, 1, 1, 1);
  reg(4, 1 << 4);
  EXPECT_EQ(shade(60, 60), 0);
}

TEST_F(GBCamera, WithoutAPixelSourceTheSensorSeesNoiseThatChangesWithRegisterZero) {
  plain();
  auto first = image();
  EXPECT_EQ(image(), first) << "the same seed gives the same picture";
  EXPECT_NE(std::count(first.begin(), first.end(), first[0]), ptrdiff_t(first.size()));
  reg(0, 0x00);
  EXPECT_NE(image(), first);
}

TEST_F(GBCamera, AStateLoadKeepsTheRegistersToWhatTheCartridgeCanHold) {
  rig->camera_regs[0] = 0xFF;
  GB_camera_state_loaded(rig.get());
  EXPECT_EQ(rig->camera_regs[0], 0x00) << "no host to finish the capture";

  GB_camera_set_capture_request(rig.get(), countCapture);
  rig->camera_regs[0] = 0x81;
  GB_camera_state_loaded(rig.get());
  EXPECT_EQ(rig->camera_regs[0], 0x01);
  EXPECT_EQ(captureRequests, 1) << "the capture is asked for again";

  Rig plainCartridge(GB_MODEL_DMG_B, cartridge(0x1B, 0x03));
  plainCartridge->camera_regs_mapped = true;
  plainCartridge->camera_regs[0] = 0x01;
  GB_camera_state_loaded(plainCartridge.get());
  EXPECT_FALSE(plainCartridge->camera_regs_mapped);
  EXPECT_EQ(plainCartridge->camera_regs[0], 0x00);
}

}  // namespace
}  // namespace tarquil::test
