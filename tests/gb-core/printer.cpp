// The printer on the serial port, fed bit by bit the way the port drives it:
// each outgoing bit, then the incoming one.

#include <gtest/gtest.h>

#include <vector>

#include "rig.hpp"

namespace tarquil::test {
namespace {

struct Page {
  std::vector<uint32_t> pixels;
  unsigned height = 0, top = 0, bottom = 0, exposure = 0;
};
std::vector<Page> pages;

void printed(GB_machine*, uint32_t* pixels, uint8_t height, uint8_t top, uint8_t bottom, uint8_t exposure) {
  pages.push_back({std::vector<uint32_t>(pixels, pixels + height * 160u), height, top, bottom, exposure});
}

uint32_t grey(GB_machine*, uint8_t r, uint8_t, uint8_t) { return r; }

struct GBPrinter : ::testing::Test {
  Rig rig;
  void SetUp() override {
    pages.clear();
    GB_on_rgb_encode(rig.get(), grey);
    GB_printer_attach(rig.get(), printed);
  }

  uint8_t exchange(uint8_t out) {
    uint8_t in = 0;
    for(int bit = 7; bit >= 0; bit--) {
      rig->serial_out_callback(rig.get(), out >> bit & 1);
      in = uint8_t(in << 1 | rig->serial_in_callback(rig.get()));
    }
    return in;
  }
  // One packet; the answers to its last two bytes (acknowledge, status).
  std::pair<uint8_t, uint8_t> packet(uint8_t command, const std::vector<uint8_t>& data, bool compressed = false,
                                     int checksumError = 0) {
    std::vector<uint8_t> body = {command, uint8_t(compressed), uint8_t(data.size()), uint8_t(data.size() >> 8)};
    body.insert(body.end(), data.begin(), data.end());
    uint16_t sum = uint16_t(checksumError);
    for(auto byte : body) sum = uint16_t(sum + byte);
    exchange(0x88);
    exchange(0x33);
    for(auto byte : body) exchange(byte);
    exchange(uint8_t(sum));
    exchange(uint8_t(sum >> 8));
    uint8_t acknowledge = exchange(0x00);
    uint8_t status = exchange(0x00);
    return {acknowledge, status};
  }
  // A band of 16 lines: tile row r of every tile has low plane |low|.
  std::vector<uint8_t> band(uint8_t low, uint8_t high) {
    std::vector<uint8_t> data;
    for(unsigned tile = 0; tile < 40; tile++) {
      for(unsigned row = 0; row < 8; row++) data.insert(data.end(), {low, high});
    }
    return data;
  }
};

TEST_F(GBPrinter, AWrongChecksumIsReportedAndNotRun) {
  packet(0x01, {});
  // The packet is dropped before its answer bytes: none comes back.
  auto answer = packet(0x04, band(0xff, 0x00), false, 1);
  EXPECT_EQ(answer.first, 0x00);
  EXPECT_EQ(rig->printer.status & 1, 1);
  EXPECT_EQ(rig->printer.image_fill, 0);
  // The next packet starts with the error cleared.
  auto poll = packet(0x0f, {});
  EXPECT_EQ(poll.first, 0x81);
  EXPECT_EQ(poll.second & 1, 0);
}

TEST_F(GBPrinter, DataPacketsFillTheImageAndPrintAPage) {
  packet(0x01, {});
  for(unsigned n = 0; n < 9; n++) {
    auto answer = packet(0x04, band(0xf0, 0xcc));
    EXPECT_EQ(answer.first, 0x81);
  }
  EXPECT_EQ(rig->printer.image_fill, 9 * 2560);
  // Palette 0b11100100 gives each pixel its own shade; margins 2 and 3.
  auto answer = packet(0x02, {0x01, 0x23, 0xe4, 0x40});
  EXPECT_EQ(answer.first, 0x81);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].height, 144u);
  EXPECT_EQ(pages[0].top, 2u);
  EXPECT_EQ(pages[0].bottom, 3u);
  EXPECT_EQ(pages[0].exposure, 0x40u);
  // Planes 0xf0 / 0xcc: pixels 3 3 1 1 2 2 0 0, as greys.
  const uint32_t expected[8] = {0, 0, 170, 170, 85, 85, 255, 255};
  for(unsigned x = 0; x < 8; x++) EXPECT_EQ(pages[0].pixels[x], expected[x]) << x;
  EXPECT_EQ(pages[0].pixels[143 * 160 + 159], 255u);
  EXPECT_EQ(rig->printer.image_fill, 0);
  // Printing at the next poll, done at the one after.
  EXPECT_EQ(packet(0x0f, {}).second, 0x06);
  EXPECT_EQ(packet(0x0f, {}).second, 0x04);
}

TEST_F(GBPrinter, ACompressedRunRepeatsItsByte) {
  packet(0x04, {0x81, 0xaa}, true);
  ASSERT_EQ(rig->printer.payload_length, 3);
  for(unsigned n = 0; n < 3; n++) EXPECT_EQ(rig->printer.payload[n], 0xaa);
  // A literal run of two, then a repeat run of two.
  packet(0x04, {0x01, 0x11, 0x22, 0x80, 0x33}, true);
  ASSERT_EQ(rig->printer.payload_length, 4);
  EXPECT_EQ(rig->printer.payload[1], 0x22);
  EXPECT_EQ(rig->printer.payload[3], 0x33);
}

TEST_F(GBPrinter, BandsPastTheImageAreIgnored) {
  packet(0x01, {});
  for(unsigned n = 0; n < 14; n++) packet(0x04, band(uint8_t(n), 0x00));
  EXPECT_LE(rig->printer.image_fill, 32000);
  packet(0x02, {0x01, 0x00, 0xe4, 0x40});
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].height, 192u);  // twelve bands
}

TEST_F(GBPrinter, ThroughTheSerialPort) {
  // The game clocks one byte out: the printer sees it and answers in SB.
  rig.write(0xFF01, 0x88);
  rig.write(0xFF02, 0x81);
  rig.tick(8 * 512 + 64);
  EXPECT_EQ(rig->printer.packet_phase, 1);
  EXPECT_EQ(rig.read(0xFF02) & 0x80, 0);
  GB_serial_detach(rig.get());
  EXPECT_EQ(rig->serial_out_callback, nullptr);
  EXPECT_EQ(rig->printer.packet_phase, 0);
}

}
}
