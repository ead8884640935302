#include "fixture.hpp"

namespace PPUTest {

namespace {

using Registers = Console;

TEST_F(Registers, PowerClearsEveryRegisterWithTheDisplayForcedBlank) {
  EXPECT_TRUE(ppufast.io.forceBlank);
  EXPECT_EQ(ppufast.io.mosaicSize, 1);
  EXPECT_EQ(ppufast.io.brightness, 0);
  EXPECT_EQ(ppufast.io.vramStep, 0);
  EXPECT_EQ(ppufast.latch.ppu1Bus, 0xff);  // the chips' bus bytes start high, as in the dot-based renderer
  EXPECT_EQ(ppufast.latch.ppu2Bus, 0xff);
  EXPECT_EQ(ppu.vblankLine, 225u);
  EXPECT_EQ(ppufast.itemLimit, 32u);
  EXPECT_EQ(ppufast.tileLimit, 34u);
  // Power runs again after the setting changes; both limits then read 128 instead of 32 sprites
  // and 34 tiles.
  configuration.hacks.ppu.noSpriteLimit = true;
  ppu.power(true);
  EXPECT_EQ(ppufast.itemLimit, 128u);
  EXPECT_EQ(ppufast.tileLimit, 128u);
}

// The argument of power separates the two cases: true clears the registers but keeps vram, cgram
// and oam, while false clears the memories as well.
TEST_F(Registers, ResetKeepsTheMemoriesAndClearsTheRegisters) {
  beamAt(230);
  // Bit 7 holds the address step back until the high byte is written, so 0xcd and 0xab land in the
  // same word 0x10 as 0xabcd.
  write(0x2115, 0x80);
  write(0x2116, 0x10);
  write(0x2118, 0xcd);
  write(0x2119, 0xab);
  color(3, 0x1234);
  write(0x2102, 0x00);
  // The low table stores bytes in pairs, so the second write is needed before 0x20 reaches x.
  write(0x2104, 0x20);
  write(0x2104, 0x30);
  write(0x2100, 0x0f);
  write(0x2105, 0x01);
  ppu.power(true);
  EXPECT_EQ(ppufast.vram[0x10], 0xabcd);
  EXPECT_EQ(ppufast.cgram[3], 0x1234);
  EXPECT_EQ(ppufast.oam[0].x, 0x20);
  EXPECT_TRUE(ppufast.io.forceBlank);
  EXPECT_EQ(ppufast.io.bgMode, 0);
  EXPECT_EQ(ppufast.io.vramAddress, 0);
  ppu.power(false);
  EXPECT_EQ(ppufast.vram[0x10], 0);
  EXPECT_EQ(ppufast.cgram[3], 0);
  EXPECT_EQ(ppufast.oam[0].x, 0);
}

TEST_F(Registers, OAMAddressAndPriorityRotation) {
  // The two registers form a 9-bit word address, and the byte address is twice that: bit 0 of 0x81
  // on top of 0x01 gives 0x101, doubled to 0x202. Bit 7 of $2103 turns rotation on.
  write(0x2102, 0x01);
  write(0x2103, 0x81);
  EXPECT_EQ(ppufast.io.oamReloadAddress, 0x202);
  EXPECT_EQ(ppufast.io.oamAddress, 0x202);
  EXPECT_TRUE(ppufast.io.oamPriorityRotation);
  EXPECT_EQ(ppufast.io.obj.firstObject, 0);  // (0x202 >> 2) & 0x7f
  // Clearing the ninth bit first leaves the low byte alone to decide: 0x45 doubled is 0x8a, and
  // 0x8a >> 2 makes object 0x22 the first one.
  write(0x2103, 0x80);
  write(0x2102, 0x45);
  EXPECT_EQ(ppufast.io.oamAddress, 0x08a);
  EXPECT_EQ(ppufast.io.obj.firstObject, 0x22);
  write(0x2103, 0x00);  // rotation off
  EXPECT_EQ(ppufast.io.obj.firstObject, 0);
}

TEST_F(Registers, OAMLowTableWritesGoInPairs) {
  beamAt(230);
  // Bit 8 of x lives in the high table. It is set in advance so that a low-table write which
  // replaced all of x would give 0x012 instead of 0x112.
  ppufast.oam[0].x = 0x100;
  write(0x2102, 0x00);
  write(0x2103, 0x00);
  write(0x2104, 0x12);
  EXPECT_EQ(ppufast.oam[0].x, 0x100);  // the even byte waits
  write(0x2104, 0x34);
  EXPECT_EQ(ppufast.oam[0].x, 0x112);  // bit 8 kept
  EXPECT_EQ(ppufast.oam[0].y, 0x35);   // stored one line down
  write(0x2104, 0x56);
  write(0x2104, 0xe5);                 // vflip, hflip, priority 2, palette 2, name 1
  const OAMObject& o = ppufast.oam[0];
  EXPECT_EQ(o.character, 0x56);
  EXPECT_TRUE(o.vflip);
  EXPECT_TRUE(o.hflip);
  EXPECT_EQ(o.priority, 2);
  EXPECT_EQ(o.palette, 2);
  EXPECT_TRUE(o.nameSelect);

  // Back to byte 0 to read the object out again. The second read has to return 0x34 although y
  // holds 0x35, so reading undoes the one-line offset. Each read steps one byte, which leaves the
  // address at 4.
  write(0x2102, 0x00);
  EXPECT_EQ(read(0x2138), 0x12);
  EXPECT_EQ(read(0x2138), 0x34);
  EXPECT_EQ(read(0x2138), 0x56);
  EXPECT_EQ(read(0x2138), 0xe5);
  EXPECT_EQ(ppufast.io.oamAddress, 4);
  EXPECT_EQ(ppufast.latch.ppu1Bus, 0xe5);
}

TEST_F(Registers, OAMHighTableHoldsXBit8AndSizeAndRepeatsEvery32Bytes) {
  beamAt(230);
  write(0x2102, 0x00);
  write(0x2103, 0x01);  // byte 0x200
  // Each object takes two bits, the lowest pair first: the lower bit is bit 8 of x and the upper
  // one is the size. Read from the right, objects 0 to 3 get 00, 11, 01 and 10.
  write(0x2104, 0b10'01'11'00);
  EXPECT_EQ(ppufast.oam[0].x >> 8, 0);
  EXPECT_FALSE(ppufast.oam[0].size);
  EXPECT_EQ(ppufast.oam[1].x >> 8, 1);
  EXPECT_TRUE(ppufast.oam[1].size);
  EXPECT_EQ(ppufast.oam[2].x >> 8, 1);
  EXPECT_FALSE(ppufast.oam[2].size);
  EXPECT_FALSE(ppufast.oam[3].x >> 8);
  EXPECT_TRUE(ppufast.oam[3].size);
  // Byte 0x3e1 is high-table byte 1 again.
  EXPECT_EQ(ppufast.readOAM(0x3e0), 0b10'01'11'00);
  // Only the low five bits pick the byte within the high table, so 0x3e1 and 0x201 are the same
  // cell. It covers objects 4 to 7, and 0xff sets both bits of each.
  ppufast.writeOAM(0x3e1, 0xff);
  EXPECT_EQ(ppufast.readOAM(0x201), 0xff);
  EXPECT_TRUE(ppufast.oam[7].size);
  EXPECT_EQ(ppufast.oam[7].x, 0x100);
}

TEST_F(Registers, OAMWritesDuringActiveDisplayLandOnByte218AfterAFlush) {
  write(0x2100, 0x00);  // display on
  beamAt(100);
  // The queued line shows when the flush happens. It has to be drawn from the OAM contents as they
  // stood before the write, so the queue must be empty once memory changes.
  ppufast.lines[5].queue();  // a line waiting to be drawn
  ASSERT_EQ(PPUfast::Line::count, 1u);
  write(0x2102, 0x00);
  write(0x2104, 0x12);  // even: latched, no flush
  EXPECT_EQ(PPUfast::Line::count, 1u);
  // The bits mark objects 96 and 99 and leave 97 and 98 clear. Byte 0x18 times four objects per
  // byte gives 96. The address register still counts normally from 0 to 2, although the data went
  // elsewhere.
  write(0x2104, 0b11'00'00'11);
  EXPECT_EQ(PPUfast::Line::count, 0u);
  EXPECT_EQ(ppufast.oam[0].x, 0);
  EXPECT_EQ(ppufast.oam[0].y, 0);
  // High-table byte 0x18 (objects 96-99) took both bytes, the second last.
  EXPECT_EQ(ppufast.oam[96].x, 0x100);
  EXPECT_TRUE(ppufast.oam[96].size);
  EXPECT_EQ(ppufast.oam[99].x, 0x100);
  EXPECT_TRUE(ppufast.oam[99].size);
  EXPECT_EQ(ppufast.oam[97].x, 0);
  EXPECT_EQ(ppufast.io.oamAddress, 2);
}

TEST_F(Registers, OAMReadsDuringActiveDisplayUseTheAddressLatch) {
  // The memory is filled directly, past the port, so the test does not depend on where port writes
  // land.
  ppufast.writeOAM(0, 0x77);
  ppufast.writeOAM(0x20, 0x99);
  write(0x2100, 0x00);
  beamAt(50);
  // Word address 8 is byte 0x10. During active display the data comes from byte 0, yet the address
  // register still steps from 0x10 to 0x11.
  write(0x2102, 0x08);
  EXPECT_EQ(read(0x2138), 0x77);  // byte 0, not byte 0x10
  EXPECT_EQ(ppufast.io.oamAddress, 0x11);
  beamAt(230);
  write(0x2102, 0x10);
  EXPECT_EQ(read(0x2138), 0x99);
}

TEST_F(Registers, ForcedBlankWriteAtTheVblankLineReloadsTheOAMAddress) {
  write(0x2103, 0x80);
  write(0x2102, 0x40);  // reload 0x080
  beamAt(230);
  // Two writes move the address from 0x080 to 0x082, so a reload can be told from an address that
  // was left alone.
  write(0x2104, 0x00);
  write(0x2104, 0x00);
  ASSERT_EQ(ppufast.io.oamAddress, 0x082);
  beamAt(224);
  write(0x2100, 0x80);
  EXPECT_EQ(ppufast.io.oamAddress, 0x082);  // not the vblank line
  beamAt(225);
  write(0x2100, 0x80);
  EXPECT_EQ(ppufast.io.oamAddress, 0x080);
  // The first object is worked out again from the reloaded address: 0x080 >> 2 is 0x20.
  EXPECT_EQ(ppufast.io.obj.firstObject, 0x20);
  write(0x2104, 0x00);
  write(0x2100, 0x00);  // display on now, still reloads: forceBlank was set
  EXPECT_EQ(ppufast.io.oamAddress, 0x080);
  // One more write steps the address to 0x081. The next $2100 write sees the display already on,
  // so that value has to survive.
  write(0x2104, 0x00);
  write(0x2100, 0x00);  // display was on: no reload
  EXPECT_EQ(ppufast.io.oamAddress, 0x081);
}

// One row per $2115 value: the low two bits choose the step, and bit 7, repeated in high, makes
// the step wait for the $2119 write.
struct StepCase { uint8_t control; uint32_t step; bool high; };

TEST_F(Registers, VRAMAddressStepsAfterTheChosenByte) {
  const StepCase cases[] = {
    {0x00, 1, false}, {0x01, 32, false}, {0x02, 128, false}, {0x03, 128, false},
    {0x80, 1, true}, {0x81, 32, true}, {0x83, 128, true},
  };
  beamAt(230);
  for(const auto& c : cases) {
    write(0x2115, c.control);
    write(0x2116, 0x00);
    write(0x2117, 0x20);
    write(0x2118, 0x11);
    // With bit 7 clear the address has already moved here, so the $2119 write below goes to the
    // next word and adds no second step. Otherwise it is still 0x2000.
    EXPECT_EQ(ppufast.io.vramAddress, 0x2000 + (c.high ? 0 : c.step)) << int(c.control);
    write(0x2119, 0x22);
    EXPECT_EQ(ppufast.io.vramAddress, 0x2000 + c.step) << int(c.control);
  }
  // This relies on the last row, 0x83, having bit 7 set: both of its bytes go to word 0x2000,
  // giving 0x2211.
  EXPECT_EQ(ppufast.vram[0x2000], 0x2211);
}

TEST_F(Registers, VRAMAddressWrapsAt16BitsAndIndexesAt15) {
  beamAt(230);
  write(0x2115, 0x00);
  // The register keeps all 16 bits, but the memory has 0x8000 words, so 0xffff selects word
  // 0x7fff. The step after the low byte then carries the register over to 0.
  write(0x2116, 0xff);
  write(0x2117, 0xff);
  write(0x2118, 0x5a);
  EXPECT_EQ(ppufast.vram[0x7fff], 0x005a);
  EXPECT_EQ(ppufast.io.vramAddress, 0x0000);
}

TEST_F(Registers, VRAMRemapRotatesTheLowBits) {
  // Remap 1, 2 and 3 rotate the low 8, 9 or 10 address bits left by three; the bits above stay.
  // For 0x1234 with remap 1, 0x34 becomes 0xa1, so the index is 0x12a1. With remap 3, the low ten
  // bits 0x234 become 0x1a4, giving 0x11a4.
  struct Case { uint8_t remap; uint16_t address; uint16_t index; };
  const Case cases[] = {
    {0, 0x1234, 0x1234}, {1, 0x1234, 0x12a1}, {2, 0x1234, 0x13a0}, {3, 0x1234, 0x11a4},
    {0, 0x8001, 0x0001}, {1, 0x00ff, 0x00ff}, {1, 0x0020, 0x0001},
  };
  beamAt(230);
  for(const auto& c : cases) {
    // Every row stores the same 0x1234, so the memory is cleared each time; a word left by an
    // earlier row could otherwise hide a wrong index.
    ppu.power(false);
    beamAt(230);
    write(0x2115, uint8_t(c.remap << 2 | 0x80));
    write(0x2116, uint8_t(c.address));
    write(0x2117, uint8_t(c.address >> 8));
    write(0x2118, 0x34);
    write(0x2119, 0x12);
    EXPECT_EQ(ppufast.vram[c.index], 0x1234) << int(c.remap) << " " << c.address;
    // The prefetch reads through the same translation.
    write(0x2116, uint8_t(c.address));
    // The data writes stepped the address past the cell, so both halves are set again to make the
    // prefetch read it back.
    write(0x2117, uint8_t(c.address >> 8));
    EXPECT_EQ(ppufast.latch.vramReadBuffer, 0x1234);
  }
}

TEST_F(Registers, VRAMWritesDuringActiveDisplayAreDroppedButStillStep) {
  write(0x2100, 0x00);
  beamAt(100);
  ppufast.lines[3].queue();
  // Control 0 steps after the low byte. The dropped 0xaa therefore moves the address from 0x40 to
  // 0x41, and the $2119 write leaves it there for the next part.
  write(0x2115, 0x00);
  write(0x2116, 0x40);
  write(0x2118, 0xaa);
  EXPECT_EQ(ppufast.vram[0x40], 0);
  EXPECT_EQ(ppufast.io.vramAddress, 0x41);
  EXPECT_EQ(PPUfast::Line::count, 1u);  // nothing changed, nothing drawn
  write(0x2119, 0xbb);
  EXPECT_EQ(ppufast.vram[0x41], 0);

  // With blocking off, the same beam position accepts the write at 0x41. Memory now changes, so
  // the waiting line has to be drawn first, and the address goes on to 0x42.
  configuration.hacks.ppu.noVRAMBlocking = true;
  write(0x2118, 0xcc);
  EXPECT_EQ(ppufast.vram[0x41], 0x00cc);
  EXPECT_EQ(PPUfast::Line::count, 0u);  // flushed first

  configuration.hacks.ppu.noVRAMBlocking = false;
  write(0x2100, 0x80);  // forced blank opens the port
  write(0x2118, 0xdd);
  EXPECT_EQ(ppufast.vram[0x42], 0x00dd);
}

// A low-byte read hands out the buffer, refills it from the current address and then steps. After
// an address is set, the first word is therefore returned twice before the next one appears.
TEST_F(Registers, VRAMReadsReturnTheBufferBeforeThePrefetch) {
  beamAt(230);
  ppufast.vram[0x100] = 0x1122;
  ppufast.vram[0x101] = 0x3344;
  write(0x2115, 0x00);
  write(0x2116, 0x00);
  write(0x2117, 0x01);  // prefetch 0x100
  EXPECT_EQ(read(0x2139), 0x22);
  EXPECT_EQ(read(0x213a), 0x11);  // no step on the high byte
  EXPECT_EQ(ppufast.io.vramAddress, 0x101);
  EXPECT_EQ(read(0x2139), 0x22);  // the buffer was refilled from 0x100 before the step
  // The read before this one refilled the buffer from 0x101, so the low byte of 0x3344 comes out
  // now.
  EXPECT_EQ(read(0x2139), 0x44);
  EXPECT_EQ(ppufast.latch.ppu1Bus, 0x44);

  write(0x2100, 0x00);
  beamAt(10);
  write(0x2116, 0x00);  // during active display the prefetch gives 0
  EXPECT_EQ(read(0x2139), 0x00);
}

TEST_F(Registers, CGRAMTakesTwoWritesAndDropsBit15) {
  write(0x2121, 0x05);
  // The first byte is only held, which is why entry 5 is still 0. The second one commits the pair
  // with bit 15 removed, turning 0xf2 into 0x72, and moves to the next entry.
  write(0x2122, 0x34);
  EXPECT_EQ(ppufast.cgram[5], 0);
  write(0x2122, 0xf2);
  EXPECT_EQ(ppufast.cgram[5], 0x7234);
  EXPECT_EQ(ppufast.io.cgramAddress, 6);
  color(0xff, 0x1111);
  EXPECT_EQ(ppufast.io.cgramAddress, 0);  // wraps

  write(0x2121, 0x05);
  EXPECT_EQ(read(0x213b), 0x34);
  EXPECT_EQ(ppufast.latch.ppu2Bus, 0x34);
  // An entry has 15 bits, so a high-byte read supplies seven of them. Setting the bus byte to 0x80
  // makes the borrowed top bit visible.
  ppufast.latch.ppu2Bus = 0x80;
  EXPECT_EQ(read(0x213b), 0x72 | 0x80);  // bit 7 from the bus
  EXPECT_EQ(ppufast.io.cgramAddress, 6);
  EXPECT_EQ(read(0x213b), 0x00);  // and on to entry 6
  // $2121 restarts at the low byte.
  write(0x2121, 0x05);
  // The single read of entry 6 left the port halfway through that entry; without the restart a
  // high byte would come out here.
  EXPECT_EQ(read(0x213b), 0x34);
}

TEST_F(Registers, CGRAMInTheDrawingPartOfALineUsesTheAddressLatch) {
  write(0x2100, 0x00);
  // At clock 500 of a visible line the pair goes to entry 0 instead of entry 5. The address
  // register ignores this and moves on from 5 to 6.
  beamAt(100, 500);
  write(0x2121, 0x05);
  write(0x2122, 0x34);
  write(0x2122, 0x12);
  EXPECT_EQ(ppufast.cgram[5], 0);
  EXPECT_EQ(ppufast.cgram[0], 0x1234);
  EXPECT_EQ(ppufast.io.cgramAddress, 6);
  beamAt(100, 1096);  // the horizontal blank
  color(7, 0x0abc);
  EXPECT_EQ(ppufast.cgram[7], 0x0abc);
  beamAt(0, 500);  // line 0 draws nothing
  color(8, 0x0def);
  EXPECT_EQ(ppufast.cgram[8], 0x0def);
}

TEST_F(Registers, ColourWritesNeverFlushTheQueue) {
  beamAt(100);
  ppufast.lines[9].queue();
  // Palette, mode and fixed colour are each written once while a line waits, and the count has to
  // stay at 1, unlike with the OAM and VRAM writes that change memory.
  color(1, 0x7fff);
  write(0x2105, 0x01);
  write(0x2132, 0xff);
  EXPECT_EQ(PPUfast::Line::count, 1u);
  // The queue is static, so the line is drained here and not left waiting after the test.
  PPUfast::Line::flush();
}

TEST_F(Registers, MultiplierIsSigned16By8) {
  struct Case { uint16_t a; uint8_t bHigh; uint8_t b0, b1, b2; };
  // The rows are -1 * 2 = -2 (0xfffffe), 256 * 2 = 0x000200, -32768 * -128 = 0x400000 and 32767 *
  // 127 = 0x3f7f81. The product is read as three bytes, lowest first.
  const Case cases[] = {
    {0xffff, 0x02, 0xfe, 0xff, 0xff},
    {0x0100, 0x02, 0x00, 0x02, 0x00},
    {0x8000, 0x80, 0x00, 0x00, 0x40},
    {0x7fff, 0x7f, 0x81, 0x7f, 0x3f},
  };
  for(const auto& c : cases) {
    write(0x211b, uint8_t(c.a));
    write(0x211b, uint8_t(c.a >> 8));
    // $211c also takes two writes, but only the second byte is the 8-bit factor, so the first one
    // can be 0.
    write(0x211c, 0x00);
    write(0x211c, c.bHigh);
    EXPECT_EQ(ppufast.io.mode7A, c.a);
    EXPECT_EQ(read(0x2134), c.b0);
    EXPECT_EQ(read(0x2135), c.b1);
    EXPECT_EQ(read(0x2136), c.b2);
    EXPECT_EQ(ppufast.latch.ppu1Bus, c.b2);
  }
}

TEST_F(Registers, Mode7RegistersShareOneLatch) {
  write(0x211f, 0x34);
  write(0x211f, 0x12);
  write(0x2120, 0x78);  // low byte from the previous write's data (0x12)
  EXPECT_EQ(ppufast.io.mode7X, 0x1234);
  EXPECT_EQ(ppufast.io.mode7Y, 0x7812);
  // $210d feeds the mode 7 offset through that same latch. Two writes supply both bytes, so what
  // the latch held before drops out.
  write(0x210d, 0xcd);
  write(0x210d, 0xab);
  EXPECT_EQ(ppufast.io.mode7HOffset, 0xabcd);
  // Bits 0 and 1 are the two flips and the top two bits are the repeat mode, so 0xc3 sets all of
  // them.
  write(0x211a, 0xc3);
  EXPECT_TRUE(ppufast.io.mode7HFlip);
  EXPECT_TRUE(ppufast.io.mode7VFlip);
  EXPECT_EQ(ppufast.io.mode7Repeat, 3u);
}

TEST_F(Registers, ScrollRegistersAssembleFromTheSharedLatches) {
  write(0x210f, 0xff);  // bg2 h: latches 0xff
  write(0x210f, 0x01);
  EXPECT_EQ(ppufast.io.bg2.hoffset, 0x01ff);
  write(0x2110, 0x22);  // bg2 v: scrollLatch = 0x22
  write(0x2111, 0x03);  // bg3 h: high 3, scrollLatch & ~7, hscrollLatch & 7 (0x01)
  // Horizontal scroll mixes two latches, and the vertical write before it changed only one. The
  // upper bits come from 0x22 and the low three from the older 0x01, so the result is 0x321.
  EXPECT_EQ(ppufast.io.bg3.hoffset, 0x0300 | 0x20 | 0x01);
  write(0x2112, 0x44);
  write(0x2112, 0x05);
  EXPECT_EQ(ppufast.io.bg3.voffset, 0x0544);
  // Vertical scroll uses the shared latch whole, here the 0x05 left by bg3, which gives 0x6605.
  // The same write sets the mode 7 offset; its low byte has another source and is masked off
  // below.
  write(0x210e, 0x66);
  EXPECT_EQ(ppufast.io.bg1.voffset, 0x6605);
  EXPECT_EQ(ppufast.io.mode7VOffset & 0xff00, 0x6600);
}

TEST_F(Registers, MosaicCountdownStartsOnlyWhenMosaicWasOff) {
  // The high nibble plus one is the size and the low nibble enables the layers. From an all-off
  // state the countdown becomes size + 1, here 17.
  write(0x2106, 0xf1);
  EXPECT_EQ(ppufast.io.mosaicSize, 16);
  EXPECT_EQ(ppufast.io.mosaicCountdown, 17);
  EXPECT_TRUE(ppufast.io.bg1.mosaicEnable);
  // A value no write would produce here shows that a repeated write with mosaic already on leaves
  // the countdown running.
  ppufast.io.mosaicCountdown = 3;
  write(0x2106, 0xf1);
  EXPECT_EQ(ppufast.io.mosaicCountdown, 3);
  write(0x2106, 0x20);  // all off, size 3
  EXPECT_EQ(ppufast.io.mosaicSize, 3);
  EXPECT_EQ(ppufast.io.mosaicCountdown, 3);
  // All layers were off after the last write, so this one restarts the countdown at 3 + 1 = 4.
  write(0x2106, 0x28);
  EXPECT_EQ(ppufast.io.mosaicCountdown, 4);
  EXPECT_TRUE(ppufast.io.bg4.mosaicEnable);
}

TEST_F(Registers, FixedColourChannelsBySelectBits) {
  write(0x2132, 0xe0);
  EXPECT_EQ(ppufast.io.fixedColor, 0x0000);
  // Bits 5, 6 and 7 select red, green and blue, and the low five bits are the level; channels not
  // selected keep theirs. 0x45 puts 5 into green, adding 0xa0 to 0x1f, and 0x9a puts 0x1a into
  // blue, adding 0x6800.
  write(0x2132, 0x3f);
  EXPECT_EQ(ppufast.io.fixedColor, 0x001f);
  write(0x2132, 0x45);
  EXPECT_EQ(ppufast.io.fixedColor, 0x00bf);
  write(0x2132, 0x9a);
  EXPECT_EQ(ppufast.io.fixedColor, 0x68bf);
}

TEST_F(Registers, LayerAndWindowRegisters) {
  write(0x2123, 0x9c);  // bg1: w2 enabled+inverted; bg2: w1 invert, w2 enable
  EXPECT_FALSE(ppufast.io.bg1.window1Invert);
  EXPECT_FALSE(ppufast.io.bg1.window1Enable);
  EXPECT_TRUE(ppufast.io.bg1.window2Invert);
  EXPECT_TRUE(ppufast.io.bg1.window2Enable);
  EXPECT_TRUE(ppufast.io.bg2.window1Invert);
  EXPECT_TRUE(ppufast.io.bg2.window2Enable);
  EXPECT_FALSE(ppufast.io.bg2.window1Enable);
  // Each nibble holds invert and enable for window 1, then the same for window 2, from the lowest
  // bit up. The objects get 0xf and the colour window 0x2, which is window 1 enable alone.
  write(0x2125, 0x2f);
  EXPECT_TRUE(ppufast.io.obj.window1Enable && ppufast.io.obj.window2Enable);
  EXPECT_TRUE(ppufast.io.colorWindow.window1Enable);
  EXPECT_FALSE(ppufast.io.colorWindow.window2Enable);
  // Two logic bits per layer, bg1 lowest: 0xe4 is 11 10 01 00, so each layer gets a different
  // value and a swap would show.
  write(0x212a, 0xe4);
  EXPECT_EQ(ppufast.io.bg1.windowLogic, 0u);
  EXPECT_EQ(ppufast.io.bg2.windowLogic, 1u);
  EXPECT_EQ(ppufast.io.bg3.windowLogic, 2u);
  EXPECT_EQ(ppufast.io.bg4.windowLogic, 3u);
  write(0x212b, 0x0e);
  EXPECT_EQ(ppufast.io.obj.windowLogic, 2u);
  EXPECT_EQ(ppufast.io.colorWindow.windowLogic, 3u);
  // In these four registers bits 0 to 3 are bg1 to bg4 and bit 4 is the objects. 0x15 therefore
  // turns on bg1, bg3 and the objects.
  write(0x212c, 0x15);
  write(0x212d, 0x0a);
  write(0x212e, 0x11);
  write(0x212f, 0x06);
  EXPECT_TRUE(ppufast.io.bg1.mainEnable && ppufast.io.bg3.mainEnable && ppufast.io.obj.mainEnable);
  EXPECT_FALSE(ppufast.io.bg2.mainEnable || ppufast.io.bg4.mainEnable);
  EXPECT_TRUE(ppufast.io.bg2.subEnable && ppufast.io.bg4.subEnable);
  EXPECT_FALSE(ppufast.io.obj.subEnable);
  EXPECT_TRUE(ppufast.io.bg1.windowMain && ppufast.io.obj.windowMain && !ppufast.io.bg2.windowMain);
  EXPECT_TRUE(ppufast.io.bg2.windowSub && ppufast.io.bg3.windowSub && !ppufast.io.obj.windowSub);
  write(0x2130, 0xb3);
  EXPECT_TRUE(ppufast.io.directColor && ppufast.io.addSubscreen);
  EXPECT_EQ(ppufast.io.colorWindow.preventMode, 3u);
  EXPECT_EQ(ppufast.io.colorWindow.clipMode, 2u);
  write(0x2131, 0xff);
  EXPECT_TRUE(ppufast.io.mathEnable[PPUfast::background4]);
  // Even with every bit written, this entry stays false: the objects' enable bit reaches
  // objectHigh alone.
  EXPECT_FALSE(ppufast.io.mathEnable[PPUfast::objectLow]);
  EXPECT_TRUE(ppufast.io.mathEnable[PPUfast::objectHigh]);
  EXPECT_TRUE(ppufast.io.mathEnable[PPUfast::backdrop]);
  EXPECT_TRUE(ppufast.io.colorHalve && ppufast.io.colorSubtract);
  write(0x2101, 0xfb);
  EXPECT_EQ(ppufast.io.obj.baseSize, 7);
  EXPECT_EQ(ppufast.io.obj.nameSelect, 3);
  EXPECT_EQ(ppufast.io.obj.tiledataAddress, 0x6000);
  // The upper six bits would give 0xfc00; the address is cut to the 15 bits of the memory, leaving
  // 0x7c00.
  write(0x2107, 0xff);
  EXPECT_EQ(ppufast.io.bg1.screenAddress, 0x7c00);
  EXPECT_EQ(ppufast.io.bg1.screenSize, 3);
  write(0x210b, 0x75);
  EXPECT_EQ(ppufast.io.bg1.tiledataAddress, 0x5000);
  EXPECT_EQ(ppufast.io.bg2.tiledataAddress, 0x7000);
  write(0x210c, 0x21);
  EXPECT_EQ(ppufast.io.bg3.tiledataAddress, 0x1000);
  EXPECT_EQ(ppufast.io.bg4.tiledataAddress, 0x2000);
  write(0x2105, 0xa9);
  EXPECT_TRUE(ppufast.io.bg2.tileSize && ppufast.io.bg4.tileSize);
  EXPECT_FALSE(ppufast.io.bg1.tileSize || ppufast.io.bg3.tileSize);
  EXPECT_TRUE(ppufast.io.bg3Priority);
  EXPECT_EQ(ppufast.io.bgMode, 1);
  // Bit 2 is overscan, which also moves the vblank line from 225 to 240.
  write(0x2133, 0x4f);
  EXPECT_TRUE(ppufast.io.interlace && ppufast.io.obj.interlace && ppufast.io.overscan);
  EXPECT_TRUE(ppufast.io.pseudoHires && ppufast.io.extBackground);
  EXPECT_EQ(ppu.vblankLine, 240u);
}

// Expected outcome for one mode and flag setting. The inner index of priorities and the index of
// objects are those of the priority arrays they are compared with.
struct ModeRow {
  uint8_t mode;
  bool bg3Priority;
  bool extBackground;
  uint8_t tiles[4];
  uint8_t priorities[4][2];  // 0: kept
  uint8_t objects[4];
};

TEST_F(Registers, VideoModeSetsTileFormatsAndPriorities) {
  using namespace TileMode;
  // The bg3 flag matters in mode 1: it lifts bg3's second priority from 3 to 10, above the highest
  // object value of 9.
  const ModeRow rows[] = {
    {0, false, false, {BPP2, BPP2, BPP2, BPP2}, {{8, 11}, {7, 10}, {2, 5}, {1, 4}}, {3, 6, 9, 12}},
    {1, false, false, {BPP4, BPP4, BPP2, Inactive}, {{6, 9}, {5, 8}, {1, 3}, {0, 0}}, {2, 4, 7, 10}},
    {1, true, false, {BPP4, BPP4, BPP2, Inactive}, {{5, 8}, {4, 7}, {1, 10}, {0, 0}}, {2, 3, 6, 9}},
    {2, false, false, {BPP4, BPP4, Inactive, Inactive}, {{3, 7}, {1, 5}, {0, 0}, {0, 0}}, {2, 4, 6, 8}},
    {3, false, false, {BPP8, BPP4, Inactive, Inactive}, {{3, 7}, {1, 5}, {0, 0}, {0, 0}}, {2, 4, 6, 8}},
    {4, false, false, {BPP8, BPP2, Inactive, Inactive}, {{3, 7}, {1, 5}, {0, 0}, {0, 0}}, {2, 4, 6, 8}},
    {5, false, false, {BPP4, BPP2, Inactive, Inactive}, {{3, 7}, {1, 5}, {0, 0}, {0, 0}}, {2, 4, 6, 8}},
    {6, false, false, {BPP4, Inactive, Inactive, Inactive}, {{2, 5}, {0, 0}, {0, 0}, {0, 0}}, {1, 3, 4, 6}},
    {7, false, false, {Mode7, Inactive, Inactive, Inactive}, {{2, 0}, {0, 0}, {0, 0}, {0, 0}}, {1, 3, 4, 5}},
    {7, false, true, {Mode7, Mode7, Inactive, Inactive}, {{3, 0}, {1, 5}, {0, 0}, {0, 0}}, {2, 4, 6, 7}},
  };
  PPUfast::Background* layers[4] = {&ppufast.io.bg1, &ppufast.io.bg2, &ppufast.io.bg3, &ppufast.io.bg4};
  for(const auto& row : rows) {
    // This goes before the marks and the mode write goes after them, so the values checked below
    // come from the $2105 write with the flag already in place.
    write(0x2133, row.extBackground ? 0x40 : 0x00);
    // Marks that a kept priority must still show.
    for(auto* layer : layers) layer->priority[0] = layer->priority[1] = 99;
    write(0x2105, uint8_t(row.mode | (row.bg3Priority ? 8 : 0)));
    for(uint32_t n = 0; n < 4; n++) {
      EXPECT_EQ(layers[n]->tileMode, row.tiles[n]) << int(row.mode) << " bg" << n + 1;
      for(uint32_t p = 0; p < 2; p++) {
        // In plain mode 7 the bg1 row is {2, 0}: priority[0] must become 2 while priority[1] still
        // shows the mark 99.
        uint8_t expected = row.priorities[n][p] ? row.priorities[n][p] : 99;
        EXPECT_EQ(layers[n]->priority[p], expected) << int(row.mode) << " bg" << n + 1 << " p" << p;
      }
    }
    for(uint32_t p = 0; p < 4; p++) EXPECT_EQ(ppufast.io.obj.priority[p], row.objects[p]) << int(row.mode);
  }
}

TEST_F(Registers, OpenBusAndPPU1BusReads) {
  // The bus byte 0x5a and the passed-in 0xc3 differ, so each read shows which of the two it
  // returned.
  ppufast.latch.ppu1Bus = 0x5a;
  for(uint32_t r : {0x2100u, 0x2103u, 0x2107u, 0x210bu, 0x2113u, 0x2117u, 0x211bu, 0x2123u, 0x2127u, 0x212bu, 0x2133u}) {
    EXPECT_EQ(read(r, 0xc3), 0xc3) << std::hex << r;
  }
  for(uint32_t r : {0x2104u, 0x2106u, 0x2108u, 0x210au, 0x2114u, 0x2116u, 0x2118u, 0x211au, 0x2124u, 0x2126u, 0x2128u, 0x212au}) {
    EXPECT_EQ(read(r, 0xc3), 0x5a) << std::hex << r;
  }
  EXPECT_EQ(ppufast.io.oamAddress, 0);  // reading changed nothing
  EXPECT_EQ(ppufast.latch.ppu1Bus, 0x5a);
  // Writes to the read-only registers are ignored.
  for(uint32_t r = 0x2134; r <= 0x213f; r++) write(r, 0xff);
  EXPECT_EQ(ppufast.latch.ppu1Bus, 0x5a);
  EXPECT_EQ(ppufast.io.vramAddress, 0);
}

TEST_F(Registers, CounterLatchAndReadBack) {
  // Without bit 7 of the I/O port a $2137 read latches nothing.
  cpuPort = 0x7f;
  beamAt(100, 400);
  EXPECT_EQ(read(0x2137, 0x11), 0x11);
  EXPECT_FALSE(ppufast.latch.countersLatched);
  // Bit 6 also reads as 1 while port bit 7 is clear, although no counter was latched.
  EXPECT_EQ(read(0x213f) & 0x40, 0x40);

  cpuPort = 0xff;
  beamAt(0x123, 1300);
  read(0x2137);
  EXPECT_EQ(ppufast.io.hcounterLatch, 324);
  EXPECT_EQ(ppufast.io.vcounterLatch, 0x123);
  uint8_t low = read(0x213d);
  EXPECT_EQ(low, 0x23);
  EXPECT_EQ(read(0x213d), (low & 0xfe) | 1);
  EXPECT_EQ(read(0x213c), 324 & 0xff);
  // A status read restarts both at the low byte and reports the latch once.
  EXPECT_EQ(read(0x213f) & 0x40, 0x40);
  EXPECT_EQ(read(0x213f) & 0x40, 0x00);
  EXPECT_EQ(read(0x213c), 324 & 0xff);
  EXPECT_EQ(read(0x213c) & 1, 1);
}

TEST_F(Registers, CounterLatchTakesTheDotOfTheCPUsBeam) {
  struct Case { uint32_t lineClocks, hcounter; uint16_t dot; };
  // Four clocks make a dot, except for a few longer dots late in a 1364-clock line. Clock 1320 is
  // therefore dot 329 there but 1320 / 4 = 330 on a 1360-clock line.
  const Case cases[] = {{1364, 1300, 324}, {1364, 1320, 329}, {1360, 1320, 330}, {1364, 0, 0}, {1364, 1362, 339}};
  for(const auto& c : cases) {
    cpuBeam.beam.lineClocks = c.lineClocks;
    cpuBeam.beam.hcounter = c.hcounter;
    ppufast.latchCounters();
    EXPECT_EQ(ppufast.io.hcounterLatch, c.dot) << c.lineClocks << " " << c.hcounter;
  }
}

TEST_F(Registers, StatusReadsReportFieldRegionAndVersions) {
  ppufast.latch.ppu2Bus = 0x20;
  EXPECT_EQ(read(0x213f), 0x20 | 0x03);  // latch flag clear, port bit 7 set
  // The field is the CPU's beam's: this renderer's own counter runs ahead.
  cpuBeam.beam.field = true;
  SuperFamicom::system.region = System::PAL;
  EXPECT_EQ(read(0x213f), 0x80 | 0x20 | 0x10 | 0x03);  // bit 5 from the last read's byte
  ppufast.latch.ppu2Bus = 0x00;
  cpuBeam.beam.field = false;
  // The two fields now disagree, so bit 7 would be set if the status came from the renderer's
  // counter.
  ppufast.counter.beam.field = true;
  EXPECT_EQ(read(0x213f), 0x10 | 0x03);
  ppu.ppu2Version = 1;
  EXPECT_EQ(read(0x213f), 0x10 | 0x01);
  ppu.ppu2Version = 3;
  // $213E drives every bit but bit 4, which keeps PPU1's last bus byte.
  ppufast.latch.ppu1Bus = 0x00;
  // Bit 7 is timeOver, bit 6 is rangeOver and the low bits carry the version, 1 here. The
  // passed-in 0xff must not show up in the result.
  ppufast.io.obj.timeOver = true;
  EXPECT_EQ(read(0x213e, 0xff), 0x81);
  ppufast.io.obj.rangeOver = true;
  EXPECT_EQ(read(0x213e, 0xff), 0xc1);
  EXPECT_EQ(ppufast.latch.ppu1Bus, 0xc1);
  ppufast.latch.ppu1Bus = 0x10;
  EXPECT_EQ(read(0x213e, 0x00), 0xd1);
}

TEST_F(Registers, EveryHandlerFirstLetsThePictureThreadCatchUp) {
  // The S-CPU is 2000 clocks ahead: the read first runs the picture thread
  // (on its own cooperative thread) through line 0 and into line 1.
  ppu.clock = -2000;
  read(0x2100);
  EXPECT_GE(ppu.clock, 0);
  EXPECT_EQ(ppufast.counter.vcounter(), 2u);  // line 1 was run to its end
  EXPECT_EQ(PPUfast::Line::count, 1u);       // and queued (blank)
}

}

}
