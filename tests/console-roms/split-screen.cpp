#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <headless/host.hpp>
#include <headless/rom-builder.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/memory/bus.hpp>
#include <superfamicom/ppu-fast/ppu.hpp>
#include <superfamicom/ppu/ppu.hpp>

// Two modes side by side on every line, as a public split-screen demo draws
// them: HDMA sets mode 3 and BG1 alone on the main screen for every line,
// and an H-IRQ at H = 43, taken from a WAI loop, turns force blank on,
// switches to mode 5 with BG2 on the main screen and turns force blank off
// again, all inside the line's visible part. Mode 3 shows on the left,
// mode 5 (hires, interlaced) on the right. The program takes the demo's
// path to the clock: FastROM, the interrupt through a bank-0 stub and a
// WRAM jump into bank $80, the same handler instructions.

namespace {

using Headless::Code;
using Headless::Frame;

constexpr uint16_t MainLoop = 0x8800, Handler = 0x8900, IrqStub = 0x8a00, NmiStub = 0x8b00, BareReturn = 0x8c00;
constexpr uint16_t TableTM = 0xc000, TableMode = 0xc200;

// Map rows of BG1 that hold tiles: console lines 17-48, 65-96 and 113-200
// (the scroll of -1 puts map row r on lines 8r + 1 to 8r + 8).
auto bg1Row(uint32_t row) -> bool { return (row >= 2 && row <= 5) || (row >= 8 && row <= 11) || (row >= 14 && row <= 24); }
constexpr uint32_t ContentLines = 32 + 32 + 88;

// |split|: the demo; otherwise mode 5 with BG2 on the main screen for the
// whole line, by the same HDMA channels, and no interrupt. |scroll|: the
// layers' horizontal scroll (the demo's is 0).
auto build(bool split, uint8_t scroll = 0) -> molv::vector<uint8_t> {
  Headless::LoROMBuilder rom(4);
  rom.mapMode = 0x30;
  Headless::RandomBytes random{0x2545f491};
  // Bank 1: BG2's map, BG1's map, BG2's 2bpp tiles; bank 2: BG1's 8bpp
  // tiles; bank 3: the colours, colour 0 black.
  for(uint32_t row = 0; row < 32; row++) {
    for(uint32_t column = 0; column < 32; column++) {
      uint32_t at = 2 * (row * 32 + column);
      // BG2 on the right: 16-pixel columns 21-31 of the 512-pixel line.
      uint16_t bg2 = 0;
      if(column >= 21) bg2 = uint16_t((2 + random.next() % 14 + 32 * (random.next() % 8)) | (random.next() & 0xfc) << 8);
      rom.at(1, at) = uint8_t(bg2), rom.at(1, at + 1) = uint8_t(bg2 >> 8);
      uint16_t bg1 = 0;
      if(column < 12 && bg1Row(row)) bg1 = uint16_t((1 + random.next() % 95) | (random.next() & 0xe0) << 8);
      rom.at(1, 0x800 + at) = uint8_t(bg1), rom.at(1, 0x800 + at + 1) = uint8_t(bg1 >> 8);
    }
  }
  for(uint32_t n = 0; n < 0x2000; n++) rom.at(1, 0x1000 + n) = random.next();
  for(uint32_t n = 0; n < 32; n++) rom.at(1, 0x1000 + n) = rom.at(1, 0x1000 + 256 + n) = 0;  // characters 0, 1, 16, 17
  for(uint32_t n = 64; n < 96 * 64; n++) rom.at(2, n) = random.next();
  for(uint32_t n = 2; n < 512; n++) rom.at(3, n) = random.next();
  // HDMA tables in bank $80: a repeat entry of 127 lines, one of 112, and
  // one more that the frame never reaches.
  auto table = [&](uint16_t address, uint8_t value, uint8_t last) {
    std::vector<uint8_t> bytes{0xff};
    bytes.insert(bytes.end(), 127, value);
    bytes.push_back(0xf0);
    bytes.insert(bytes.end(), 111, value);
    bytes.push_back(last);
    bytes.push_back(0xf0);
    bytes.insert(bytes.end(), 112, value);
    bytes.push_back(0);
    for(uint8_t byte : bytes) rom.put(address++, {byte});
  };
  table(TableTM, split ? 0x01 : 0x02, split ? 0x01 : 0x02);
  table(TableMode, split ? 0x23 : 0x25, split ? 0x21 : 0x25);

  Code code{rom, 0x8000};
  code.emit({0x78, 0x18, 0xfb, 0xc2, 0x10, 0xa2, 0xff, 0x1f, 0x9a});  // sei; clc; xce; rep #$10; ldx #$1fff; txs
  code.set8(0x420d, 0x01);  // banks $80 on at 6 clocks an access
  code.set8(0x2100, 0x80).set8(0x4200, 0x00);
  code.set8(0x2115, 0x80);
  code.set16(0x2116, 0x0000).dma(0x01, 0x18, 1, 0x0000, 0x0800);
  code.set16(0x2116, 0x0800).dma(0x01, 0x18, 1, 0x0800, 0x0800);
  code.set16(0x2116, 0x1000).dma(0x01, 0x18, 1, 0x1000, 0x2000);
  code.set16(0x2116, 0x4000).dma(0x01, 0x18, 2, 0x0000, 96 * 64);
  code.set8(0x2121, 0x00).dma(0x00, 0x22, 3, 0, 512);
  code.set8(0x2105, 0x23).set8(0x2106, 0x00).set8(0x2107, 0x08).set8(0x2108, 0x00).set8(0x2109, 0x00).set8(0x210a, 0x00);
  code.set8(0x210b, 0x14).set8(0x210c, 0x00);
  for(uint16_t reg = 0x210d; reg <= 0x2114; reg += 2) code.set8(reg, scroll).set8(reg, 0x00).set8(uint16_t(reg + 1), 0xff).set8(uint16_t(reg + 1), 0x07);
  code.set8(0x2101, 0x00).set8(0x2123, 0x22).set8(0x2124, 0x00).set8(0x2125, 0x00);
  code.set8(0x2126, 120).set8(0x2127, 160).set8(0x2128, 0).set8(0x2129, 0).set8(0x212a, 0).set8(0x212b, 0);
  code.set8(0x212c, 0x03).set8(0x212d, split ? 0x02 : 0x8f).set8(0x212e, 0x03).set8(0x212f, 0x03);
  code.set8(0x2130, 0x30).set8(0x2131, 0x00).set8(0x2132, 0xe0).set8(0x2133, 0x01);
  code.hdma(6, 0x00, 0x2c, 0x80, uint16_t(TableTM - 0x8000)).hdma(7, 0x00, 0x05, 0x80, uint16_t(TableMode - 0x8000));
  code.set8(0x4207, 43).set8(0x4208, 0);
  // WRAM $0024: jml $80:Handler; $0028: jml $80:BareReturn.
  code.set8(0x0024, 0x5c).set8(0x0025, uint8_t(Handler)).set8(0x0026, Handler >> 8).set8(0x0027, 0x80);
  code.set8(0x0028, 0x5c).set8(0x0029, uint8_t(BareReturn)).set8(0x002a, BareReturn >> 8).set8(0x002b, 0x80);
  code.emit({0xad, 0x12, 0x42, 0x10, 0xfb});  // lda $4212; bpl: the vertical blank
  code.set8(0x420c, 0xc0).set8(0x2100, 0x0f).set8(0x4200, split ? 0x91 : 0x81);
  code.emit({0x5c, uint8_t(MainLoop), MainLoop >> 8, 0x80});  // jml $80:MainLoop

  // 16-bit A, 8-bit X and Y, asleep in WAI whenever the interrupt comes.
  Code{rom, MainLoop}.emit({0xc2, 0x20, 0xe2, 0x10, 0x58, 0xcb, 0x80, 0xfd});  // rep; sep; cli; wai; bra wai
  Code{rom, Handler}.emit({
    0x0b, 0xa9, 0x00, 0x21, 0x5b,  // phd; lda #$2100; tcd
    0xc2, 0x20, 0xe2, 0x10,        // rep #$20; sep #$10
    0xa9, 0x8f, 0x02, 0xa2, 0x25, 0xa0, 0x0f,  // lda #$028f; ldx #$25; ldy #$0f
    0x85, 0x00,                    // sta $00: force blank on, $2101 = $02
    0xeb, 0x85, 0x2c,              // xba; sta $2c: TM = $02, TS = $8f
    0x86, 0x05,                    // stx $05: mode 5
    0x84, 0x00,                    // sty $00: force blank off
    0x2b, 0x6b,                    // pld; rtl
  });
  Code{rom, IrqStub}.emit({0x22, 0x24, 0x00, 0x00, 0xaf, 0x11, 0x42, 0x00, 0x40});  // jsl $000024; lda $004211; rti
  Code{rom, NmiStub}.emit({
    0x22, 0x28, 0x00, 0x00, 0xe2, 0x20,        // jsl $000028; sep #$20
    0xa9, 0x80, 0x8d, 0x00, 0x21,              // force blank
    0xad, 0x10, 0x42,                          // lda $4210
    0xad, 0x12, 0x42, 0x29, 0x01, 0xd0, 0xf9,  // wait for the controller reading
    0xa9, uint8_t(split ? 0x91 : 0x81), 0x8d, 0x00, 0x42,
    0xa9, 0x0f, 0x8d, 0x00, 0x21, 0xc2, 0x20, 0x40,  // display on; rep #$20; rti
  });
  Code{rom, BareReturn}.emit({0x6b});
  rom.word(0xffee, IrqStub);
  return rom.build(0x8000, NmiStub);
}

auto boot(Headless::Host& host, bool split, bool fast, bool deinterlace = true, uint8_t scroll = 0) -> void {
  ASSERT_TRUE(host.insert(build(split, scroll), "split.sfc"));
  ASSERT_TRUE(host.configure("Hacks/PPU/Fast", fast ? "true" : "false"));
  ASSERT_TRUE(host.configure("Hacks/PPU/Deinterlace", deinterlace ? "true" : "false"));
  ASSERT_TRUE(host.configure("Video/BlurEmulation", "false"));
  ASSERT_TRUE(host.configure("Hacks/Entropy", "None"));
  ASSERT_TRUE(host.boot());
}

// ---- The timing path, against the demo's figures.

struct Landing {
  bool field;
  uint16_t v, h;
  uint16_t reg;
  uint8_t data;
};
std::vector<Landing>* landings = nullptr;

// Every write to $2100-$213F, with the S-CPU's beam as the write lands.
auto watchWrites(bool fast) -> void {
  using namespace SuperFamicom;
  auto reader = [fast](uint32_t address, uint8_t data) -> uint8_t {
    return fast ? ppufast.readIO(address, data) : ppu.readIO(address, data);
  };
  auto writer = [fast](uint32_t address, uint8_t data) -> void {
    if(landings) landings->push_back({cpu.field(), uint16_t(cpu.vcounter()), uint16_t(cpu.hcounter()), uint16_t(address), data});
    fast ? ppufast.writeIO(address, data) : ppu.writeIO(address, data);
  };
  bus.map(reader, writer, "00-3f,80-bf:2100-213f", 0, 0, 0);
}

// The force-blank write lands at 510, 512 or 514 (phases A, B, C): the CPU
// wakes from WAI on its 6-clock idle cycles and a line is 6 x 227 + 2
// clocks, so the phase moves on by 2 clocks a line and comes back every
// three. Which line of a frame starts with which phase the vertical blank
// decides (the demo's table for each field holds in some frames here, not
// in all): every phase is met on every third line.
auto nextPhase(uint32_t h) -> uint32_t { return h == 514 ? 510 : h + 2; }

class SplitScreenTiming : public testing::TestWithParam<bool> {};

TEST_P(SplitScreenTiming, WritesLandWhereTheDemoPutsThem) {
  Headless::Host host;
  boot(host, true, GetParam());
  watchWrites(GetParam());
  host.run(8);
  std::vector<Landing> log;
  landings = &log;
  host.run(6);
  landings = nullptr;
  ASSERT_FALSE(log.empty());

  // The handler's six writes, after the force-blank one.
  struct Write { uint16_t reg; uint8_t data; uint16_t after; };
  const Write handler[] = {{0x2100, 0x8f, 0}, {0x2101, 0x02, 6}, {0x212c, 0x02, 82},
                           {0x212d, 0x8f, 88}, {0x2105, 0x25, 106}, {0x2100, 0x0f, 124}};
  uint32_t lines = 0, lastLine = 0, lastPhase = 0;
  bool fields[2] = {};
  uint32_t phases[2][3] = {};
  for(size_t n = 0; n < log.size(); n++) {
    const Landing& write = log[n];
    if(write.reg == 0x212c && write.data == 0x01) {
      EXPECT_TRUE(write.h >= 1128 && write.h <= 1136) << "TM by HDMA on line " << write.v << " at " << write.h;
    }
    if(write.reg == 0x2105 && write.data == 0x23) {
      EXPECT_TRUE(write.h >= 1136 && write.h <= 1144) << "mode by HDMA on line " << write.v << " at " << write.h;
    }
    if(write.reg != 0x2100 || write.data != 0x8f || write.v < 1 || write.v > 224) continue;
    ASSERT_LE(n + 6, log.size());
    const uint32_t expected = write.h;
    EXPECT_TRUE(expected == 510 || expected == 512 || expected == 514) << "line " << write.v << ": force blank at " << expected;
    if(lastLine && write.v == lastLine + 1) {
      EXPECT_EQ(expected, nextPhase(lastPhase)) << "line " << write.v;
    }
    lastLine = write.v, lastPhase = expected;
    if(expected >= 510 && expected <= 514) phases[write.field][(expected - 510) / 2]++;
    for(uint32_t k = 0; k < 6; k++) {
      const Landing& next = log[n + k];
      EXPECT_EQ(next.reg, handler[k].reg) << "line " << write.v << ", write " << k;
      EXPECT_EQ(next.data, handler[k].data) << "line " << write.v << ", write " << k;
      EXPECT_EQ(next.v, write.v) << "line " << write.v << ", write " << k;
      EXPECT_EQ(next.h, expected + handler[k].after) << "line " << write.v << " (field " << write.field << "), write " << k;
    }
    fields[write.field] = true;
    lines++;
  }
  // Every visible line of six frames, both fields, each phase on a third.
  EXPECT_EQ(lines, 6u * 224);
  EXPECT_TRUE(fields[0] && fields[1]);
  for(auto& field : phases) {
    for(uint32_t count : field) EXPECT_TRUE(count >= 3 * 74 && count <= 3 * 75) << count;
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, SplitScreenTiming, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Fast" : "Dot"; });

// ---- The pictures.

auto pictures(bool split, bool fast, bool deinterlace = true, uint8_t scroll = 0) -> std::vector<Frame> {
  Headless::Host host;
  boot(host, split, fast, deinterlace, scroll);
  host.run(8);
  std::vector<Frame> frames;
  for(uint32_t n = 0; n < 6; n++) {
    host.run(1);
    frames.push_back(host.frame());
  }
  return frames;
}

// The lores columns that show mode 3 on every line: the force blank starts
// at column 113.
constexpr uint32_t LeftColumns = 113;

auto lineList(const std::vector<uint32_t>& lines) -> std::string {
  std::string text;
  for(uint32_t n = 0; n < lines.size() && n < 12; n++) text += std::to_string(lines[n]) + " ";
  if(lines.size() > 12) text += "... (" + std::to_string(lines.size()) + ")";
  return text;
}

// The fast renderer draws each line in the mode it starts in: its left side
// equals the dot-based one on every row of every frame, in both fields,
// with each field in its own frame or both in every frame.
class SplitScreenLeft : public testing::TestWithParam<bool> {};

TEST_P(SplitScreenLeft, FastLeftSideEqualsDotLeftSideInEveryFrame) {
  auto fast = pictures(true, true, GetParam());
  auto dot = pictures(true, false);
  for(uint32_t n = 0; n < fast.size(); n++) {
    ASSERT_EQ(dot[n].width, 512u);
    ASSERT_EQ(dot[n].height, 480u);
    ASSERT_EQ(fast[n].width, 256u) << "frame " << n;
    ASSERT_EQ(fast[n].height, 480u) << "frame " << n;
    std::vector<uint32_t> differing, lit;
    for(uint32_t row = 0; row < 480; row++) {
      bool same = true, shows = false;
      for(uint32_t x = 0; x < 2 * LeftColumns; x++) {
        same = same && fast[n].at(x / 2, row) == dot[n].at(x, row);
        shows = shows || dot[n].at(x, row);
      }
      if(!same && (differing.empty() || differing.back() != row / 2)) differing.push_back(row / 2);
      if(shows && (lit.empty() || lit.back() != row / 2)) lit.push_back(row / 2);
    }
    EXPECT_TRUE(differing.empty()) << "frame " << n << ": left side of picture lines " << lineList(differing);
    EXPECT_EQ(lit.size(), ContentLines) << "frame " << n;
    if(n) {
      EXPECT_TRUE(fast[n] == fast[n - 1]) << "frame " << n << " of the fast renderer differs from the one before";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, SplitScreenLeft, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Deinterlaced" : "ByField"; });

// The right side stands where mode 5 from the line's start puts it, in
// every frame and both fields: past the window (lores columns 120-160),
// the split picture equals the whole-line mode-5 one. With the demo's
// scroll of 0 and with scrolls that leave the beam inside a tile.
class SplitScreenRight : public testing::TestWithParam<uint8_t> {};

TEST_P(SplitScreenRight, DotRightSideStandsWhereWholeLineModeFivePutsIt) {
  auto split = pictures(true, false, true, GetParam());
  auto whole = pictures(false, false, true, GetParam());
  constexpr uint32_t First = 2 * 161;
  uint32_t shown = 0;
  for(uint32_t n = 0; n < split.size(); n++) {
    ASSERT_EQ(split[n].width, 512u);
    ASSERT_EQ(whole[n].width, 512u);
    std::vector<uint32_t> differing;
    for(uint32_t row = 0; row < 480; row++) {
      bool same = true;
      for(uint32_t x = First; x < 512; x++) {
        same = same && split[n].at(x, row) == whole[n].at(x, row);
        shown += whole[n].at(x, row) != 0;
      }
      if(!same) differing.push_back(row);
    }
    EXPECT_TRUE(differing.empty()) << "frame " << n << ": right side of rows " << lineList(differing);
    if(n) {
      EXPECT_TRUE(split[n] == split[n - 1]) << "frame " << n << " of the split differs from the one before";
    }
  }
  // The whole-line picture has a right side to compare with.
  EXPECT_GT(shown, 100u * 480 * split.size());
}

INSTANTIATE_TEST_SUITE_P(Scrolls, SplitScreenRight, testing::Values(uint8_t(0), uint8_t(3), uint8_t(13)),
                         [](const testing::TestParamInfo<uint8_t>& info) { return "Scroll" + std::to_string(info.param); });

}
