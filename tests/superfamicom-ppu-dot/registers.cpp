#include <functional>
#include <string>
#include <tuple>

#include <superfamicom/ppu-fast/ppu.hpp>

#include "fixture.hpp"

namespace PPUDotTest {

namespace {

using DotRegisters = DotPPU;

// Where the dot-based renderer keeps more address bits than the fast one:
// its VRAM may be 128 KiB, so every word address has 16 bits.
TEST_F(DotRegisters, AddressRegistersKeepSixteenBits) {
  struct Case { uint32_t address; uint8_t data; std::function<uint32_t ()> field; uint32_t expected; const char* name; };
  const Case cases[] = {
    {0x210b, 0xf8, [] { return ppu.bg1.io.tiledataAddress; }, 0x8000, "bg1 characters"},
    {0x210b, 0xf8, [] { return ppu.bg2.io.tiledataAddress; }, 0xf000, "bg2 characters"},
    {0x210c, 0x9a, [] { return ppu.bg3.io.tiledataAddress; }, 0xa000, "bg3 characters"},
    {0x210c, 0x9a, [] { return ppu.bg4.io.tiledataAddress; }, 0x9000, "bg4 characters"},
    {0x2107, 0xfc, [] { return ppu.bg1.io.screenAddress; }, 0xfc00, "bg1 map"},
    {0x210a, 0x87, [] { return ppu.bg4.io.screenAddress; }, 0x8400, "bg4 map"},
    {0x210a, 0x87, [] { return ppu.bg4.io.screenSize; }, 3, "bg4 map size"},
    {0x2101, 0x07, [] { return ppu.obj.tiledataAddress; }, 0xe000, "object characters"},
    {0x2101, 0xff, [] { return ppu.obj.nameSelect; }, 3, "object name select"},
    {0x2101, 0xff, [] { return ppu.obj.baseSize; }, 7, "object sizes"},
  };
  for(const Case& c : cases) {
    write(c.address, c.data);
    EXPECT_EQ(c.field(), c.expected) << c.name;
  }
}

// VRAM writes land only in forced blank or in the vertical blank, whatever
// "Hacks/PPU/NoVRAMBlocking" says; the address steps either way.
TEST_F(DotRegisters, VRAMWritesDuringActiveDisplayAreDropped) {
  struct Case { bool forceBlank; uint32_t line; bool lands; };
  const Case cases[] = {{false, 50, false}, {true, 50, true}, {false, 224, false}, {false, 225, true}, {false, 0, false}};
  for(const Case& c : cases) {
    SetUp();
    configuration.hacks.ppu.noVRAMBlocking = true;
    write(0x2100, c.forceBlank ? 0x80 : 0x0f);
    at(c.line, 400);
    write(0x2115, 0x00);  // step after the low byte
    write(0x2116, 0x00);
    write(0x2117, 0x01);
    write(0x2118, 0xab);
    EXPECT_EQ(ppu.vram[0x100], c.lands ? 0x00ab : 0x0000) << c.line << " " << c.forceBlank;
    EXPECT_EQ(ppu.io.vramAddress, 0x101) << c.line;
  }
}

// The address translation, then the mask: 64 KiB mirrors the upper half.
TEST_F(DotRegisters, VRAMAddressesAreTranslatedAndMasked) {
  struct Case { uint16_t mask; uint8_t remap; uint16_t address; uint16_t index; };
  const Case cases[] = {
    {0xffff, 3, 0x8123, 0x811a},
    {0x7fff, 3, 0x8123, 0x011a},
    {0xffff, 1, 0xc2a5, 0xc22d},  // (a & $FF00) | (a << 3 & $F8) | (a >> 5 & 7)
    {0xffff, 2, 0x0155, 0x00ad},
    {0xffff, 0, 0xfedc, 0xfedc},
    {0x7fff, 0, 0xfedc, 0x7edc},
  };
  for(const Case& c : cases) {
    ppu.vramMask = c.mask;
    ppu.io.vramRemap = c.remap;
    EXPECT_EQ(ppu.vramIndex(c.address), c.index) << std::hex << c.address;
  }
  // Through the ports, with the second half of 128 KiB in use.
  configuration.system.ppu1.vram.size = 0x20000;
  ppu.load();
  write(0x2115, 0x8c);  // translation 3, step after the high byte
  write(0x2116, 0x23);
  write(0x2117, 0x81);
  write(0x2118, 0x34);
  write(0x2119, 0x12);
  EXPECT_EQ(ppu.vram[0x811a], 0x1234);
  write(0x2116, 0x23);  // prefetches the word for the reads
  EXPECT_EQ(read(0x2139), 0x34);
  EXPECT_EQ(read(0x213a), 0x12);
  EXPECT_EQ(ppu.io.vramAddress, 0x8124);
}

// During active display the OAM port reaches the byte that the object unit
// is working on: both bytes of a low-table pair, and the $2138 reads.
TEST_F(DotRegisters, OAMAccessDuringActiveDisplayUsesTheObjectUnitsAddress) {
  Scene scene;
  scene.hideObjects().write(0x2100, 0x0f);
  play(scene);
  at(50, 300);
  ppu.latch.oamAddressLatch = 0x0a9;  // object 42's Y
  write(0x2102, 0x00);
  write(0x2103, 0x00);
  write(0x2104, 0x11);
  write(0x2104, 0x22);
  EXPECT_EQ(ppu.obj.oam[42].y, 0x22);  // the latched byte first, then the new one
  EXPECT_EQ(ppu.obj.oam[0].x, 0x180);
  EXPECT_EQ(ppu.obj.oam[0].y, 0x00);
  EXPECT_EQ(ppu.io.oamAddress, 2);
  EXPECT_EQ(read(0x2138), 0x22);
  EXPECT_EQ(ppu.io.oamAddress, 3);
  // A high-table write is redirected too.
  write(0x2102, 0x00);
  write(0x2103, 0x01);
  ppu.latch.oamAddressLatch = 0x201;
  write(0x2104, 0x03);  // objects 4-7: object 4 gets X bit 8 and the large size
  EXPECT_EQ(ppu.obj.oam[4].x, 0x180);
  EXPECT_TRUE(ppu.obj.oam[4].size);
  EXPECT_EQ(ppu.obj.oam[0].x, 0x180);  // object 0 unchanged
}

// In the drawing part of a visible line the CGRAM port reaches the entry
// the screen read last (here the backdrop's, 0); cgramAddress still steps.
TEST_F(DotRegisters, CGRAMAccessWhileDrawingUsesTheScreensEntry) {
  struct Case { uint32_t line; uint32_t h; bool drawing; };
  const Case cases[] = {{100, 400, true}, {100, 88, true}, {100, 1095 + 1, false}, {100, 86, false}, {0, 400, false}, {230, 400, false}};
  for(const Case& c : cases) {
    SetUp();
    Scene scene;
    scene.hideObjects().write(0x2100, 0x0f);
    play(scene);
    at(c.line, c.h);
    if(c.drawing) {
      ASSERT_TRUE(ppu.drawingPart());
    }
    ppu.screen.cgram[5] = 0x0555;
    write(0x2121, 5);
    write(0x2122, 0x34);
    write(0x2122, 0x92);  // bit 7 of the high byte is dropped
    uint8_t entry = c.drawing ? 0 : 5;
    EXPECT_EQ(ppu.screen.cgram[entry], 0x1234) << c.line << " " << c.h;
    EXPECT_EQ(ppu.io.cgramAddress, 6) << c.line << " " << c.h;
    write(0x2121, 5);
    EXPECT_EQ(read(0x213b), 0x34);
    ppu.ppu2Bus = 0x80;
    EXPECT_EQ(read(0x213b), 0x92) << "bit 7 from the PPU2 bus";
    EXPECT_EQ(ppu.io.cgramAddress, 6);
  }
}

// Status and version reads: the dot-based $213E keeps bit 4 of the PPU1 bus.
TEST_F(DotRegisters, StatusReads) {
  ppu.ppu1Bus = 0xff;
  EXPECT_EQ(read(0x213e), 0x11);
  ppu.obj.timeOver = true;
  ppu.obj.rangeOver = true;
  ppu.ppu1Bus = 0x00;
  EXPECT_EQ(read(0x213e), 0xc1);
  EXPECT_EQ(ppu.ppu1Bus, 0xc1);

  struct Case { uint8_t port; bool latched; bool field; uint32_t region; uint8_t bus; uint8_t status; bool latchedAfter; };
  const Case cases[] = {
    {0x80, true, true, System::NTSC, 0x00, 0xc3, false},
    {0x80, false, false, System::NTSC, 0x00, 0x03, false},
    {0x00, true, false, System::NTSC, 0x00, 0x43, true},   // no report: bit 6 set, the flag stays
    {0x00, false, false, System::PAL, 0xff, 0x73, false},  // PAL bit 4, bus bit 5
  };
  for(const Case& c : cases) {
    cpuPort = c.port;
    ppu.latch.countersLatched = c.latched;
    ppu.beam.field = c.field;
    SuperFamicom::system.region = c.region;
    ppu.ppu2Bus = c.bus;
    EXPECT_EQ(read(0x213f), c.status) << int(c.port) << c.latched << c.field;
    EXPECT_EQ(ppu.latch.countersLatched, c.latchedAfter);
  }
}

// The counter reads come low byte first, then bit 8 with the PPU2 bus; the
// status read resets both flip-flops.
TEST_F(DotRegisters, CounterReadsAlternateUntilTheStatusRead) {
  ppu.io.hcounterLatch = 0x1a5;
  ppu.io.vcounterLatch = 0x105;
  ppu.ppu2Bus = 0x00;
  EXPECT_EQ(read(0x213c), 0xa5);
  read(0x213f);
  EXPECT_EQ(read(0x213c), 0xa5);
  uint8_t high = read(0x213c);
  EXPECT_EQ(high & 1, 1);
  EXPECT_EQ(read(0x213d), 0x05);
  EXPECT_EQ(read(0x213d) & 1, 1);
}

// The S-CPU's latch first brings this renderer up to the CPU, then takes the
// dot under its own beam; dots 323 and 327 last six clocks but on the short
// line. A $2137 read latches only while WRIO bit 7 is set.
TEST_F(DotRegisters, TheBeamLatchTakesTheDotAfterCatchingUp) {
  struct Case { uint32_t h; uint16_t dot; };
  const Case cases[] = {{0, 0}, {400, 100}, {1292, 323}, {1294, 323}, {1296, 323}, {1298, 324}, {1310, 327}, {1312, 327}, {1314, 327}, {1316, 328}, {1362, 339}};
  for(const Case& c : cases) {
    SetUp();
    at(20, c.h >= 100 ? c.h - 100 : 0);
    ppu.clock -= c.h >= 100 ? 100 : int64_t(c.h);  // the CPU has run ahead
    ppu.latchCounters();
    EXPECT_EQ(ppu.hcounter(), c.h);
    EXPECT_EQ(ppu.io.hcounterLatch, c.dot) << c.h;
    EXPECT_EQ(ppu.io.vcounterLatch, 20);
    EXPECT_TRUE(ppu.latch.countersLatched);
  }

  SetUp();
  ppu.beam.field = true;  // line 240 of an odd NTSC frame is 1360 clocks
  at(240, 1296);
  ASSERT_EQ(ppu.lineClocks(), 1360u);
  ppu.latchCounters();
  EXPECT_EQ(ppu.io.hcounterLatch, 324);

  SetUp();
  at(30, 800);
  cpuPort = 0x00;
  EXPECT_EQ(read(0x2137, 0x5a), 0x5a);
  EXPECT_FALSE(ppu.latch.countersLatched);
  cpuPort = 0x80;
  EXPECT_EQ(read(0x2137, 0x5a), 0x5a);
  EXPECT_TRUE(ppu.latch.countersLatched);
  EXPECT_EQ(ppu.io.hcounterLatch, 200);
  EXPECT_EQ(ppu.io.vcounterLatch, 30);
}

TEST_F(DotRegisters, TheLightGunLatchFollowsTheSwitch) {
  ppu.latchCounters(17, 99);
  EXPECT_EQ(ppu.io.hcounterLatch, 17);
  EXPECT_EQ(ppu.io.vcounterLatch, 99);
  EXPECT_TRUE(ppu.latch.countersLatched);

  ppu.latch.countersLatched = false;
  ppufast.io.hcounterLatch = 0;
  SuperFamicom::system.fastPPU = true;
  ppu.latchCounters(33, 44);
  EXPECT_EQ(ppufast.io.hcounterLatch, 33);
  EXPECT_EQ(ppu.io.hcounterLatch, 17);
  EXPECT_FALSE(ppu.latch.countersLatched);
}

// Registers that no picture chip drives give the open bus; the write-only
// registers that PPU1 answers give its last byte.
TEST_F(DotRegisters, ReadsOfWriteOnlyRegisters) {
  ppu.ppu1Bus = 0x3c;
  for(uint32_t reg = 0x2100; reg <= 0x2133; reg++) {
    bool ppu1 = (reg >= 0x2104 && reg <= 0x2106) || (reg >= 0x2108 && reg <= 0x210a) || (reg >= 0x2114 && reg <= 0x2116)
             || (reg >= 0x2118 && reg <= 0x211a) || (reg >= 0x2124 && reg <= 0x2126) || (reg >= 0x2128 && reg <= 0x212a);
    EXPECT_EQ(read(reg, 0xa7), ppu1 ? 0x3c : 0xa7) << std::hex << reg;
  }
  // The Mode 7 product: signed matrix A times the signed high byte of B.
  for(auto [a, b, product] : {std::tuple{0x1234, 0x8000, int32_t(0x1234) * -128}, std::tuple{0xff00, 0x7fff, -256 * 127}}) {
    write(0x211b, uint8_t(a));
    write(0x211b, uint8_t(a >> 8));
    write(0x211c, uint8_t(b));
    write(0x211c, uint8_t(b >> 8));
    uint32_t value = read(0x2134) | read(0x2135) << 8 | read(0x2136) << 16;
    EXPECT_EQ(value, uint32_t(product) & 0xffffff);
  }
}

TEST_F(DotRegisters, ScrollRegistersShareTheirLatches) {
  write(0x210d, 0x3d);
  write(0x210d, 0x01);
  EXPECT_EQ(ppu.bg1.io.hoffset, 0x0100 | (0x3d & 0xf8) | (0x3d & 7));
  EXPECT_EQ(ppu.io.mode7HOffset, 0x013d);
  write(0x210f, 0x07);  // bg2 takes bits 3-7 from the last byte of any scroll register
  EXPECT_EQ(ppu.bg2.io.hoffset, 0x0701);
  write(0x210e, 0x20);
  EXPECT_EQ(ppu.bg1.io.voffset, 0x2007);
  EXPECT_EQ(ppu.io.mode7VOffset, 0x2001);  // the Mode 7 latch had $01
  write(0x211b, 0x55);
  write(0x211b, 0x66);
  EXPECT_EQ(ppu.io.mode7A, 0x6655);
}

// $2100 in the first blank line, and that line's start, reload the OAM
// address and the first object from the reload address.
TEST_F(DotRegisters, TheOAMAddressReloadsAtTheVerticalBlank) {
  write(0x2103, 0x80);  // priority rotation
  write(0x2102, 0x20);  // byte $40: object 16
  EXPECT_EQ(ppu.obj.firstObject, 16);
  write(0x2104, 0x00);
  write(0x2104, 0x00);
  write(0x2104, 0x00);
  write(0x2104, 0x00);
  EXPECT_EQ(ppu.obj.firstObject, 17);
  write(0x2100, 0x0f);
  at(225, 10);
  EXPECT_EQ(ppu.io.oamAddress, 0x40);
  EXPECT_EQ(ppu.obj.firstObject, 16);

  write(0x2104, 0x00);
  write(0x2100, 0x80);
  at(226);
  write(0x2100, 0x80);  // not the first blank line: no reload
  EXPECT_EQ(ppu.io.oamAddress, 0x41);
  frame();
  at(225, 10);  // forced blank: the line start leaves it
  EXPECT_EQ(ppu.io.oamAddress, 0x41);
  write(0x2100, 0x00);  // forced blank left in the first blank line
  EXPECT_EQ(ppu.io.oamAddress, 0x40);
}

TEST_F(DotRegisters, MosaicWritesStartTheVerticalCountdown) {
  write(0x2106, 0x31);
  EXPECT_EQ(ppu.io.mosaicSize, 4);
  EXPECT_EQ(ppu.io.mosaicCountdown, 5);
  EXPECT_TRUE(ppu.bg1.mosaicEnable);
  ppu.io.mosaicCountdown = 2;
  write(0x2106, 0x73);  // some layer had it already
  EXPECT_EQ(ppu.io.mosaicCountdown, 2);
  EXPECT_TRUE(ppu.bg2.mosaicEnable);
  write(0x2106, 0xf0);
  EXPECT_EQ(ppu.io.mosaicSize, 16);
  EXPECT_EQ(ppu.io.mosaicCountdown, 2);
}

TEST_F(DotRegisters, VideoModesSetFormatsAndPriorities) {
  write(0x2105, 0x07);
  write(0x2133, 0x40);
  EXPECT_EQ(ppu.bg1.io.tileMode, TileMode::Mode7);
  EXPECT_EQ(ppu.bg2.io.tileMode, TileMode::Mode7);
  EXPECT_EQ(ppu.bg1.io.priority[0], 3);
  EXPECT_EQ(ppu.bg2.io.priority[1], 5);
  EXPECT_EQ(ppu.obj.priority[3], 7);
  write(0x2105, 0x01);  // background 4 is off in mode 1 and keeps its values
  ppu.bg4.io.priority[0] = 9;
  write(0x2105, 0x09);
  EXPECT_EQ(ppu.bg4.io.tileMode, TileMode::Inactive);
  EXPECT_EQ(ppu.bg4.io.priority[0], 9);
  EXPECT_EQ(ppu.bg3.io.priority[1], 10);
  write(0x2133, 0x04);
  EXPECT_EQ(ppu.vblankLine, 240u);
}

}

}
