#include <superfamicom/ppu-fast/ppu.hpp>

#include "fixture.hpp"

namespace PPUDotTest {

namespace {

// Byte offsets in the picture processor's section with 64 KiB of VRAM.
enum Offset : uint32_t {
  FrameInterlace = 0,
  VRAMMask = 44,
  IOStart = 46 + 65536 + 17,
  ForceBlank = IOStart,
  OAMAddress = IOStart + 4,
  Background1 = IOStart + 45,
  Background1TileMode = Background1 + 6,
  Background1TileIndex = Background1 + 1155,
  ObjectUnit = Background1 + 4 * 1157,
  WindowUnit = ObjectUnit + 2124,
  MainVisible = WindowUnit + 35 + 7 + 4,
  ScreenUnit = WindowUnit + 52,
  SectionSize = ScreenUnit + 534,
};
static_assert(SectionSize == 72'982);

struct DotState : DotPPU {
  auto save() -> molv::serializer {
    molv::serializer size;
    ppu.serialize(size);
    molv::serializer state(size.size());
    ppu.serialize(state);
    EXPECT_EQ(state.size(), size.size());
    return state;
  }
  auto load(const molv::serializer& state) -> void {
    molv::serializer from(state.data(), state.size());
    ppu.serialize(from);
    EXPECT_EQ(from.size(), state.size());
  }
  // True when the state was taken whole, false when refused.
  auto load(const std::vector<uint8_t>& bytes) -> bool {
    molv::serializer from(bytes.data(), uint32_t(bytes.size()));
    ppu.serialize(from);
    return !from.refused();
  }
  auto bytes(const molv::serializer& state) -> std::vector<uint8_t> {
    return std::vector<uint8_t>(state.data(), state.data() + state.size());
  }

  // Something of every unit in use: three layers, objects, windows, math.
  auto busyScene() -> Scene {
    Scene scene;
    std::vector<uint16_t> words(0x8000);
    uint32_t seed = 99;
    for(uint16_t& w : words) seed = seed * 1103515245 + 12345, w = uint16_t(seed >> 9);
    scene.vram(0, words).write(0x2121, 0);
    for(uint32_t n = 0; n < 512; n++) scene.write(0x2122, uint8_t(n * 37));
    scene.hideObjects();
    for(uint32_t n = 0; n < 48; n++) scene.object(uint8_t(n), uint16_t(n * 5), uint8_t(20 + n * 4), uint8_t(n), uint8_t(n * 3), n & 1);
    scene.write(0x2105, 0x09).write(0x2107, 0x51).write(0x2108, 0x59).write(0x2109, 0x62).write(0x210b, 0x21).write(0x2101, 0x42);
    scene.write(0x2106, 0x12).write(0x2126, 30).write(0x2127, 200).write(0x2123, 0x02).write(0x2125, 0x20).write(0x212e, 0x01);
    scene.write(0x212c, 0x17).write(0x212d, 0x04).write(0x2130, 0x42).write(0x2131, 0x43).write(0x2100, 0x0f);
    return scene;
  }
};

TEST_F(DotState, SectionSizes) {
  molv::serializer size;
  ppu.serialize(size);
  EXPECT_EQ(size.size(), 72'982u);

  configuration.system.ppu1.vram.size = 0x20000;
  ppu.load();
  molv::serializer large;
  ppu.serialize(large);
  EXPECT_EQ(large.size(), 138'518u);

  SuperFamicom::system.fastPPU = true;
  molv::serializer fast;
  ppu.serialize(fast);
  molv::serializer fastOnly;
  ppufast.serialize(fastOnly);
  EXPECT_EQ(fast.size(), 6 + fastOnly.size());
}

// A state saved between two lines, loaded after the picture has gone on
// and every register, memory and latch has been changed, continues exactly
// as the picture did after the save: the same pixels, and at the end the
// same state to the byte.
TEST_F(DotState, ARoundTripContinuesBitForBit) {
  for(uint32_t line : {0u, 1u, 100u, 225u, 261u}) {
    SetUp();
    play(busyScene());
    frame();
    at(line);
    molv::serializer state = save();

    frame();
    at(150);
    std::vector<uint16_t> first(&ppu.output[0][0], &ppu.output[0][0] + 480 * 512);
    std::vector<uint8_t> expected = bytes(save());

    // Scramble: writes to every register, memory port included, over a
    // few lines of the picture; then back to the saved moment.
    uint32_t seed = 7;
    for(uint32_t n = 0; n < 3000; n++) {
      seed = seed * 1103515245 + 12345;
      write(0x2100 + (seed >> 16) % 0x34, uint8_t(seed >> 8));
      if(n % 100 == 0) run(1364);
    }
    load(state);
    EXPECT_EQ(bytes(save()), bytes(state)) << "saved at line " << line;
    frame();
    at(150);
    EXPECT_EQ(bytes(save()), expected) << "saved at line " << line;
    uint32_t from = line + 7 < 240 && line < 150 ? 2 * (line + 7) : 0;
    for(uint32_t row = from; row < 2 * (150 + 7); row++) {
      for(uint32_t x = 0; x < 512; x++) {
        ASSERT_EQ(ppu.output[row][x], first[row * 512 + x]) << "saved at line " << line << ", row " << row << " x " << x;
      }
    }
  }
}

TEST_F(DotState, LoadsKeepOnlyEachFieldsBits) {
  std::vector<uint8_t> state = bytes(save());
  auto put16 = [&](uint32_t at, uint16_t value) { state[at] = uint8_t(value), state[at + 1] = uint8_t(value >> 8); };
  state[FrameInterlace] = 2;  // a boolean: any non-zero byte
  state[ForceBlank] = 2;      // bit 0 only
  state[MainVisible] = 2;
  put16(OAMAddress, 0xffff);
  put16(ObjectUnit, 0xffff);  // object 0's X: 9 bits
  put16(ScreenUnit, 0xffff);  // colour 0 keeps bit 15
  load(state);
  EXPECT_TRUE(ppu.frameInterlace);
  EXPECT_FALSE(ppu.io.forceBlank);
  EXPECT_TRUE(ppu.window.mainVisible);
  EXPECT_EQ(ppu.io.oamAddress, 0x3ff);
  EXPECT_EQ(ppu.obj.oam[0].x, 511);
  EXPECT_EQ(ppu.screen.cgram[0], 0xffff);
}

// Values no console produces, loaded from a damaged state, stay inside the
// tables they index: the picture goes on (the sanitizer build checks every
// access) and writes nothing outside itself.
TEST_F(DotState, DamagedValuesStayInRange) {
  play(busyScene());
  at(50, 500);  // mid-line: the slot index is in use
  std::vector<uint8_t> state = bytes(save());
  state[Background1TileIndex] = 0x7f;
  state[Background1TileMode] = 200;
  state[ScreenUnit] = 0xff, state[ScreenUnit + 1] = 0xff;
  // A mask of another console refuses the state there: neither it nor
  // anything after it is taken.
  auto refused = state;
  refused[VRAMMask] = 0x34, refused[VRAMMask + 1] = 0x12;
  uint8_t tileIndex = ppu.bg1.tileIndex;
  EXPECT_FALSE(load(refused));
  EXPECT_EQ(ppu.vramMask, 0x7fff);
  EXPECT_EQ(ppu.bg1.tileIndex, tileIndex);
  EXPECT_TRUE(load(state));
  EXPECT_EQ(ppu.bg1.tileIndex, 0x7f);
  std::vector<uint16_t> before(&ppu.lightTable[0][0], &ppu.lightTable[0][0] + 16 * 32768);
  write(0x2105, 0x01);
  ppu.bg1.io.tileMode = 200;
  frame();
  frame();
  EXPECT_EQ(memcmp(before.data(), ppu.lightTable, before.size() * 2), 0);
}

// The VRAM size is the console's: a state of a 128 KiB console is refused
// by a 64 KiB one, whose mask stays, and the other way round.
TEST_F(DotState, AStoredVRAMSizeOtherThanTheConsolesIsRefused) {
  for(uint32_t stored : {0x20000u, 0x10000u}) {
    configuration.system.ppu1.vram.size = stored;
    ppu.load();
    uint16_t storedMask = ppu.vramMask;
    ppu.vram[0x7ffe] = 0xbeef;
    molv::serializer state = save();

    configuration.system.ppu1.vram.size = stored == 0x20000 ? 0x10000 : 0x20000;
    ppu.load();
    uint16_t ownMask = ppu.vramMask;
    ASSERT_NE(ownMask, storedMask);
    ppu.vram[0x7ffe] = 0;
    molv::serializer own = save();
    molv::serializer from(state.data(), state.size());
    ppu.serialize(from);
    EXPECT_TRUE(from.refused()) << stored;
    EXPECT_EQ(ppu.vramMask, ownMask) << stored;

    // The console's own state still loads afterwards.
    molv::serializer again(own.data(), own.size());
    ppu.serialize(again);
    EXPECT_FALSE(again.refused()) << stored;
    EXPECT_EQ(again.size(), own.size());
  }
  configuration.system.ppu1.vram.size = 0x10000;
  ppu.load();
}

}

}
