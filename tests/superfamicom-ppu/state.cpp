/*
 * Checks the saved form of ppufast: its exact size and byte layout, a bit-for-bit round trip, and
 * how loading treats values outside their range. The State fixture saves by running serialize
 * twice, first to count and then to write, and loads by running the same function in load mode.
 * Tests call power(false) between the two so that what they find afterwards came from the bytes.
 * Serializing also empties the static line queue, so even a save changes the renderer.
 */
#include <vector>

#include "fixture.hpp"

namespace PPUTest {

namespace {

struct State : Console {
  auto save() -> std::vector<uint8_t> {
    // The first pass only counts, and its size sets the buffer for the second, so both passes have
    // to visit the same fields.
    molv::serializer size;
    ppufast.serialize(size);
    molv::serializer s(size.size());
    ppufast.serialize(s);
    return {s.data(), s.data() + s.size()};
  }

  auto load(const std::vector<uint8_t>& bytes) -> void {
    molv::serializer s(bytes.data(), uint32_t(bytes.size()));
    // One serialize function serves every direction, so the mode has to be set before the call.
    s.setMode(molv::serializer::Load);
    ppufast.serialize(s);
  }

  // Every field of the section at a value other than its power-on one.
  auto scramble() -> void {
    // A fixed seed gives the same contents on each run. The shift drops the lowest bits, which
    // repeat after short periods in a generator of this kind.
    uint32_t seed = 0x1234567;
    auto next = [&] { seed = seed * 1103515245 + 12345; return seed >> 8; };
    ppu.frequency = 21'281'370;
    ppu.clock = -1234;
    // 77 full lines and 222 further clocks leave the counter part-way through a line, so both of
    // its coordinates are non-zero.
    for(uint32_t n = 0; n < 77; n++) ppufast.counter.tick(1364);
    ppufast.counter.tick(222);
    ppufast.reservedFlag = true;
    ppufast.overscanLatch = ppufast.hiresLatch = ppufast.hdLatch = ppufast.supersampleLatch = true;
    // The values fill the fields in declaration order, so adding or reordering a field shifts
    // those after it. The first is vramReadBuffer, checked after the round trip.
    ppufast.latch = {0xbeef, 1, 2, 0x3ff, 4, 5, true, true, true, 9, 10, 11, 12};
    auto& io = ppufast.io;
    io.forceBlank = false;
    io.brightness = 9;
    io.oamReloadAddress = 0x2a4;
    io.oamAddress = 0x1ff;
    io.oamPriorityRotation = io.bg3Priority = true;
    io.bgMode = 6;
    io.vramIncrementHigh = true;
    io.vramRemap = 2;
    io.vramStep = 32;
    io.vramAddress = 0xfedc;
    io.cgramAddress = 0x99;
    io.cgramHighByte = true;
    io.hcounterLatch = 0x155;
    io.vcounterLatch = 0x106;
    io.interlace = io.overscan = io.pseudoHires = io.extBackground = true;
    io.mosaicSize = 13;
    io.mosaicCountdown = 7;
    io.mode7HFlip = io.mode7VFlip = true;
    io.mode7Repeat = 2;
    io.mode7A = 0x1111; io.mode7B = 0x2222; io.mode7C = 0x3333; io.mode7D = 0x4444;
    io.mode7X = 0x5555; io.mode7Y = 0x6666; io.mode7HOffset = 0x7777; io.mode7VOffset = 0x8888;
    io.window1Left = 1; io.window1Right = 2; io.window2Left = 3; io.window2Right = 4;
    // Counts 1 to 4 so that the layers differ and a swap of two would show. The & 3 keeps two-bit
    // fields in range, which makes bg4's value 0.
    uint8_t k = 0;
    for(auto* bg : {&io.bg1, &io.bg2, &io.bg3, &io.bg4}) {
      k++;
      *bg = {};
      bg->window1Enable = bg->window2Invert = bg->windowSub = bg->subEnable = true;
      bg->windowLogic = k & 3;
      bg->tiledataAddress = uint16_t(0x1000 * k);
      bg->screenAddress = uint16_t(0x0400 * k);
      bg->screenSize = k & 3;
      bg->tileSize = k & 1;
      bg->hoffset = uint16_t(0x101 * k);
      bg->voffset = uint16_t(0x202 * k);
      bg->tileMode = k;
      bg->priority[0] = k;
      bg->priority[1] = uint8_t(k + 10);
    }
    io.obj.window2Enable = io.obj.windowMain = io.obj.mainEnable = io.obj.interlace = true;
    io.obj.windowLogic = 3;
    io.obj.baseSize = 5;
    io.obj.nameSelect = 2;
    io.obj.tiledataAddress = 0x4000;
    io.obj.firstObject = 77;
    io.obj.rangeOver = io.obj.timeOver = true;
    for(uint8_t p = 0; p < 4; p++) io.obj.priority[p] = uint8_t(p * 3 + 1);
    io.colorWindow.window1Invert = io.colorWindow.window2Enable = true;
    io.colorWindow.windowLogic = 1;
    io.colorWindow.clipMode = 2;
    io.colorWindow.preventMode = 3;
    for(uint32_t n = 0; n < 7; n++) io.mathEnable[n] = n != 4 && (n & 1);
    io.directColor = io.addSubscreen = io.colorHalve = io.colorSubtract = true;
    io.fixedColor = 0x5a5a;
    for(auto& word : ppufast.vram) word = uint16_t(next());
    // Loading brings entries back to 15 bits, so a set bit 15 would not survive the round trip.
    // The object fields below are masked to their widths for the same reason.
    for(auto& entry : ppufast.cgram) entry = uint16_t(next() & 0x7fff);
    for(auto& o : ppufast.oam) {
      uint32_t r = next();
      o = {uint16_t(r & 0x1ff), uint8_t(r >> 9), uint8_t(r >> 3), bool(r & 1), bool(r & 2), bool(r & 4),
           uint8_t(r >> 4 & 3), uint8_t(r >> 6 & 7), bool(r & 8)};
    }
  }
};

TEST_F(State, TheSectionIs67595Bytes) {
  molv::serializer size;
  ppufast.serialize(size);
  // The sum is 267 bytes up to vram, 65536 of vram, 512 of cgram and 128 objects of 10 bytes each.
  EXPECT_EQ(size.size(), 67'595u);
}

TEST_F(State, FieldsLieWhereTheFormatPutsThem) {
  // The four bytes differ, so a wrong byte order would be seen.
  ppu.frequency = 0x01020304;
  ppu.clock = -2;
  ppufast.reservedFlag = true;
  ppufast.io.forceBlank = false;
  ppufast.io.brightness = 0x0c;
  ppufast.io.fixedColor = 0x1357;
  ppufast.vram[0] = 0xa1b2;
  ppufast.cgram[255] = 0x7654;
  ppufast.oam[127].size = true;
  ppufast.oam[0].x = 0x1c3;
  auto bytes = save();
  ASSERT_EQ(bytes.size(), 67'595u);
  EXPECT_EQ(bytes[0], 0x04);  // thread frequency, least significant byte first
  EXPECT_EQ(bytes[3], 0x01);
  EXPECT_EQ(bytes[4], 0xfe);  // clock -2 as i64
  EXPECT_EQ(bytes[11], 0xff);
  EXPECT_EQ(bytes[12 + 26], 1);  // reservedFlag follows the 26-byte counter
  EXPECT_EQ(bytes[58], 0);       // io.forceBlank
  EXPECT_EQ(bytes[59], 0x0c);    // io.brightness
  EXPECT_EQ(bytes[58 + 207], 0x57);  // fixedColor ends the 209-byte io record
  EXPECT_EQ(bytes[58 + 208], 0x13);
  // The io record starts at 58 and is 209 bytes long, so vram begins at 267. Cgram follows 65536
  // bytes later, and oam 512 bytes after that.
  EXPECT_EQ(bytes[267], 0xb2);   // vram
  EXPECT_EQ(bytes[268], 0xa1);
  EXPECT_EQ(bytes[267 + 65536 + 510], 0x54);  // cgram[255]
  EXPECT_EQ(bytes[267 + 65536 + 512], 0xc3);  // oam[0].x
  EXPECT_EQ(bytes[267 + 65536 + 513], 0x01);
  EXPECT_EQ(bytes.back(), 1);    // oam[127].size
}

TEST_F(State, SaveAndLoadGiveBackEveryFieldBitForBit) {
  scramble();
  auto first = save();
  auto clock = ppu.clock;
  auto beam = ppufast.counter.beam;
  auto vram0 = ppufast.vram[0], vram1 = ppufast.vram[32767];
  auto oam9 = ppufast.oam[9];
  // Wipes the state, and the next line sets a clock that differs from the saved one, so the values
  // compared below have to come from the load.
  ppu.power(false);
  ppu.clock = 999;
  ppu.frequency = 21'281'370;  // a state loads only at the console's own rate
  load(first);
  // Comparing a second save covers every field that is written, but not one that serialize leaves
  // out. The direct checks below look at the fields themselves.
  EXPECT_EQ(save(), first);
  EXPECT_EQ(ppu.clock, clock);
  EXPECT_EQ(ppu.frequency, 21'281'370u);
  EXPECT_EQ(ppufast.counter.beam.vcounter, beam.vcounter);
  EXPECT_EQ(ppufast.counter.beam.hcounter, beam.hcounter);
  EXPECT_EQ(ppufast.vram[0], vram0);
  EXPECT_EQ(ppufast.vram[32767], vram1);
  EXPECT_EQ(ppufast.oam[9].x, oam9.x);
  EXPECT_EQ(ppufast.oam[9].y, oam9.y);
  EXPECT_EQ(ppufast.oam[9].palette, oam9.palette);
  EXPECT_EQ(ppufast.io.bg3.tileMode, 3);
  EXPECT_EQ(ppufast.io.obj.firstObject, 77);
  EXPECT_EQ(ppufast.io.mosaicSize, 13);
  EXPECT_TRUE(ppufast.reservedFlag);
  EXPECT_EQ(ppufast.latch.vramReadBuffer, 0xbeef);
}

TEST_F(State, EveryPassEmptiesTheQueue) {
  for(auto mode : {molv::serializer::Size, molv::serializer::Save, molv::serializer::Load}) {
    // Each pass empties the queue, so two lines are queued again for every mode.
    beamAt(100);
    ppufast.lines[4].queue();
    ppufast.lines[5].queue();
    ASSERT_EQ(PPUfast::Line::count, 2u);
    // The load pass reads this fresh buffer, so its register values mean nothing and only the
    // queue is checked.
    molv::serializer s(67'595);
    s.setMode(mode);
    ppufast.serialize(s);
    EXPECT_EQ(PPUfast::Line::count, 0u) << mode;
    EXPECT_EQ(PPUfast::Line::start, 0u) << mode;
  }
}

TEST_F(State, AHiresFrameStaysWideAfterALoad) {
  backdrop(0x1234);
  write(0x2105, 0x05);
  for(uint32_t n = 0; n < 50; n++) line();
  // The mode is back to 1 before the save, so the 512-pixel width has to come from what the state
  // remembers of the 50 earlier lines.
  write(0x2105, 0x01);
  auto bytes = save();
  ppu.power(false);
  load(bytes);
  while(ppufast.counter.vcounter() != ppu.vblankLine) line();
  // Lines still in the queue are drawn before refresh delivers the frame.
  PPUfast::Line::flush();
  ppu.refresh();
  ASSERT_EQ(screen.frames().size(), 1u);
  EXPECT_EQ(screen.frames()[0].width, 512u);
}

TEST_F(State, ADamagedStateIsBroughtIntoRange) {
  // The fields are set directly because the registers would mask these values. Saving writes them
  // as they are, and loading brings them into range.
  ppufast.io.brightness = 200;
  ppufast.io.bgMode = 9;
  ppufast.io.bg2.tileMode = 77;
  ppufast.io.bg4.windowLogic = 1000;
  ppufast.io.obj.baseSize = 12;
  ppufast.io.obj.firstObject = 200;
  ppufast.io.obj.nameSelect = 9;
  ppufast.io.colorWindow.clipMode = 5;
  ppufast.io.mosaicSize = 0;
  ppufast.io.mosaicCountdown = 250;
  ppufast.io.oamAddress = 0xffff;
  ppufast.io.fixedColor = 0xffff;
  ppufast.io.mathEnable[PPUfast::objectLow] = true;
  ppufast.cgram[3] = 0xffff;
  ppufast.oam[5].priority = 9;
  ppufast.oam[5].palette = 8;
  ppufast.oam[5].x = 0xffff;
  // With a clock this far behind, catching up would take practically forever, so the load has to
  // limit it.
  ppu.clock = INT64_MIN;
  ppufast.counter.beam.lineClocks = 3;
  auto bytes = save();
  ppu.power(false);
  load(bytes);
  const auto& io = ppufast.io;
  // Most of these checks accept any value in range, whether it was masked or clamped. Inactive,
  // objectLow and the 1364-clock line are exact.
  EXPECT_LT(io.brightness, 16);
  EXPECT_LT(io.bgMode, 8);
  EXPECT_EQ(io.bg2.tileMode, TileMode::Inactive);
  EXPECT_LT(io.bg4.windowLogic, 4u);
  EXPECT_LT(io.obj.baseSize, 8);
  EXPECT_LT(io.obj.firstObject, 128);
  EXPECT_LT(io.obj.nameSelect, 4);
  EXPECT_LT(io.colorWindow.clipMode, 4u);
  EXPECT_GE(io.mosaicSize, 1);
  EXPECT_LE(io.mosaicCountdown, 17);
  EXPECT_LT(io.oamAddress, 0x400);
  EXPECT_LT(io.fixedColor, 0x8000);
  EXPECT_FALSE(io.mathEnable[PPUfast::objectLow]);
  EXPECT_LT(ppufast.cgram[3], 0x8000);
  EXPECT_LT(ppufast.oam[5].priority, 4);
  EXPECT_LT(ppufast.oam[5].palette, 8);
  EXPECT_LT(ppufast.oam[5].x, 0x200);
  EXPECT_GT(ppu.clock, -1'000'000);
  EXPECT_EQ(ppufast.counter.lineClocks(), 1364u);
  // And a frame renders from it.
  ppu.clock = 0;
  // Display on at full brightness. The clock was set to 0 just above because the loaded one is
  // merely bounded and could still be far behind.
  write(0x2100, 0x0f);
  frame();
  EXPECT_EQ(screen.frames().size(), 1u);
}

}

}
