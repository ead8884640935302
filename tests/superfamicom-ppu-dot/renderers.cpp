#include <functional>

#include <superfamicom/ppu-fast/ppu.hpp>

#include "fixture.hpp"

// The two renderers draw a static scene alike: the fast one line by line at
// console width (or 512 wide on hires lines), the dot-based one two output
// pixels per column, so the fast picture doubled pixel for pixel, with the
// blur off, is the dot-based one.

namespace PPUDotTest {

namespace {

struct BothRenderers : DotPPU {
  // The last picture handed out.
  auto capture() const -> const Headless::Frame& { return screen.frame(); }

  auto random() -> uint32_t {
    seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
    return seed;
  }

  // Register writes made at the start of a line, in the horizontal blank
  // before it is drawn, as HDMA makes them.
  using LineWrites = std::function<void (uint32_t line, Scene& writes)>;

  // The second frame of the scene in the fast renderer, as handed out.
  auto fastPicture(const Scene& scene, const LineWrites& perLine) -> void {
    SuperFamicom::system.fastPPU = true;
    ppu.links.cpuCounter = &cpuBeam;
    cpuBeam.reset();
    ppu.power(false);
    auto write = [](uint32_t address, uint8_t data) { ppufast.writeIO(address, data); };
    scene.play(write);
    auto line = [&] {
      Scene writes;
      if(perLine) perLine(ppufast.counter.vcounter(), writes);
      writes.play(write);
      ppufast.main();
    };
    for(uint32_t n = 0; n < 2; n++) {
      do line(); while(ppufast.counter.vcounter() != ppu.vblankLine);
      PPUfast::Line::flush();
      ppu.refresh();
      do line(); while(ppufast.counter.vcounter() != 0);
    }
    ppu.links.cpuCounter = nullptr;
  }

  // The second frame of the scene in the dot-based renderer.
  auto dotPicture(const Scene& scene, const LineWrites& perLine) -> void {
    SuperFamicom::system.fastPPU = false;
    ppu.power(false);
    play(scene);
    for(uint32_t n = 0; n < 2; n++) {
      do {
        Scene writes;
        if(perLine) perLine(ppu.vcounter(), writes);
        play(writes);
        run(ppu.lineClocks() - ppu.hcounter());
      } while(ppu.vcounter() != 0);
    }
  }

  // The fast picture, doubled where it is 256 wide, against the dot-based
  // one, every half-pixel of every displayed line.
  auto same(const Scene& scene, const LineWrites& perLine = {}) -> ::testing::AssertionResult {
    fastPicture(scene, perLine);
    dotPicture(scene, perLine);
    if(capture().height != 240) return ::testing::AssertionFailure() << "fast picture height " << capture().height;
    bool wide = capture().width == 512;
    uint32_t mismatches = 0;
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    for(uint32_t line = 1; line <= 224; line++) {
      uint32_t position = line + 7;
      for(uint32_t x = 0; x < 512; x++) {
        uint16_t fast = capture().at(wide ? x : x / 2, position);
        for(uint32_t row : {2 * position, 2 * position + 1}) {
          if(ppu.output[row][x] == fast) continue;
          if(mismatches++ < 8) {
            result = ::testing::AssertionFailure() << "line " << line << " x " << x << " row " << row << ": dot "
                                                  << std::hex << ppu.output[row][x] << " fast " << fast << std::dec;
          }
        }
      }
    }
    if(mismatches) result << " (" << mismatches << " pixels differ)";
    return result;
  }

  // Random characters and maps for the first 32 K words, every colour.
  auto randomMemories(Scene& scene) -> void {
    std::vector<uint16_t> words(0x8000);
    for(uint16_t& w : words) w = uint16_t(random());
    scene.vram(0, words);
    scene.write(0x2121, 0);
    for(uint32_t n = 0; n < 512; n++) scene.write(0x2122, uint8_t(random()));
  }

  // |count| objects of the scene's sizes over lines |top| to |top| + 150.
  auto randomObjects(Scene& scene, uint32_t count, uint8_t top) -> void {
    scene.hideObjects();
    for(uint32_t n = 0; n < count; n++) {
      scene.object(uint8_t(n), uint16_t(random() % 300), uint8_t(top + random() % 150), uint8_t(random()), uint8_t(random()), random() & 1);
    }
  }

  uint32_t seed = 0x1234567;
};

TEST_F(BothRenderers, ModeOneWithObjectsWindowsAndColorMath) {
  Scene scene;
  randomMemories(scene);
  randomObjects(scene, 40, 10);
  scene.write(0x2101, 0x02 << 5 | 0x02);  // 8 / 64 objects from $4000
  scene.write(0x2105, 0x31).write(0x2107, 0x51).write(0x2108, 0x59).write(0x2109, 0x62).write(0x210b, 0x21).write(0x210c, 0x03);
  scene.write16(0x210d, 13).write16(0x210e, 300).write16(0x210f, 0x1f5).write16(0x2110, 7).write16(0x2111, 3).write16(0x2112, 0x80);
  scene.write(0x2126, 40).write(0x2127, 180).write(0x2128, 100).write(0x2129, 250).write(0x2123, 0x2a).write(0x2125, 0x23);
  scene.write(0x212a, 0x04).write(0x212b, 0x01).write(0x212e, 0x13).write(0x212f, 0x02);
  scene.write(0x212c, 0x17).write(0x212d, 0x06).write(0x2130, 0x52).write(0x2131, 0x53).write(0x2132, 0xe7);
  scene.write(0x2100, 0x0c);
  EXPECT_TRUE(same(scene));
}

TEST_F(BothRenderers, ModeZeroFourLayersSubtracting) {
  Scene scene;
  randomMemories(scene);
  randomObjects(scene, 20, 30);
  scene.write(0x2105, 0xf0).write(0x2107, 0x40).write(0x2108, 0x44).write(0x2109, 0x49).write(0x210a, 0x4e);
  scene.write(0x210b, 0x10).write(0x210c, 0x32).write(0x2101, 0x60);
  for(uint32_t layer = 0; layer < 4; layer++) {
    scene.write16(0x210d + 2 * layer, uint16_t(random() & 0x3ff)).write16(0x210e + 2 * layer, uint16_t(random() & 0x3ff));
  }
  scene.write(0x212c, 0x1b).write(0x212d, 0x04).write(0x2130, 0x02).write(0x2131, 0xbf).write(0x2100, 0x0f);
  EXPECT_TRUE(same(scene));
}

TEST_F(BothRenderers, ModeSevenRotated) {
  Scene scene;
  randomMemories(scene);
  scene.hideObjects();
  scene.write(0x2105, 0x07).write(0x211a, 0x80);
  scene.write16(0x211b, 0x00b5).write16(0x211c, 0xff4b).write16(0x211d, 0x00b5).write16(0x211e, 0x00b5);
  scene.write16(0x211f, 0x0180).write16(0x2120, 0x0100).write16(0x210d, 0x1f90).write16(0x210e, 0x0040);
  scene.write(0x212c, 0x01).write(0x2130, 0x01).write(0x2100, 0x0f);
  EXPECT_TRUE(same(scene));
}

TEST_F(BothRenderers, ModeSevenExtendedBackground) {
  Scene scene;
  randomMemories(scene);
  randomObjects(scene, 12, 20);
  scene.write(0x2105, 0x07).write(0x2133, 0x40).write(0x211a, 0x00);
  scene.write16(0x211b, 0x0080).write16(0x211e, 0x0100).write16(0x211f, 0x0040).write16(0x2120, 0x0020);
  scene.write(0x212c, 0x13).write(0x2100, 0x0f);
  EXPECT_TRUE(same(scene));
}

TEST_F(BothRenderers, HiresModeFiveWithBothScreens) {
  Scene scene;
  randomMemories(scene);
  randomObjects(scene, 16, 40);
  scene.write(0x2105, 0x05).write(0x2107, 0x60).write(0x2108, 0x68).write(0x210b, 0x21);
  scene.write16(0x210d, 5).write16(0x210e, 17).write16(0x210f, 0x33).write16(0x2110, 2);
  scene.write(0x212c, 0x11).write(0x212d, 0x02).write(0x2100, 0x0f);
  EXPECT_TRUE(same(scene));
}

TEST_F(BothRenderers, PseudoHiresWithHalvedMath) {
  Scene scene;
  randomMemories(scene);
  scene.hideObjects();
  scene.write(0x2105, 0x01).write(0x2107, 0x50).write(0x2108, 0x58).write(0x210b, 0x21);
  // Where the sub screen has no layer the fast renderer's partner on a hires
  // line is colour 0, the dot-based one's the fixed colour: make them one.
  scene.color(0, rgb(3, 9, 27)).write(0x2132, 0x23).write(0x2132, 0x49).write(0x2132, 0x80 | 27);
  scene.write(0x2133, 0x08).write(0x212c, 0x01).write(0x212d, 0x02).write(0x2130, 0x02).write(0x2131, 0x61);
  scene.write(0x2100, 0x0f);
  EXPECT_TRUE(same(scene));
}

// Pseudo-hires with different main and sub screens, colour math between
// them and a colour window, and the colours changed every 8 lines as HDMA
// does: the sub-screen half of every column takes its partner from the main
// pixel before it, in whatever colours that line has.
TEST_F(BothRenderers, PseudoHiresWithColorsChangedEveryEightLines) {
  Scene scene;
  randomMemories(scene);
  scene.hideObjects();
  scene.write(0x2105, 0x01).write(0x2107, 0x50).write(0x2108, 0x58).write(0x210b, 0x21);
  scene.write16(0x210d, 3).write16(0x210f, 0x15);
  scene.color(0, rgb(3, 9, 27)).write(0x2132, 0x23).write(0x2132, 0x49).write(0x2132, 0x80 | 27);
  scene.write(0x2126, 30).write(0x2127, 200).write(0x2125, 0x20);  // colour window 1
  scene.write(0x2133, 0x08).write(0x212c, 0x01).write(0x212d, 0x02);
  scene.write(0x2130, 0x40 | 0x02).write(0x2131, 0x40 | 0x20 | 0x01);  // clip outside, add the sub screen halved
  scene.write(0x2100, 0x0f);
  auto colors = [](uint32_t line, Scene& writes) {
    if(line % 8) return;
    writes.write(0x2121, uint8_t(1 + line * 5 % 200));
    for(uint32_t n = 0; n < 24; n++) {
      uint32_t c = (line * 2654435761u + n * 40503u) >> 9;
      writes.write(0x2122, uint8_t(c)).write(0x2122, uint8_t(c >> 8 & 0x7f));
    }
  };
  EXPECT_TRUE(same(scene, colors));
}

TEST_F(BothRenderers, OffsetPerTileAndDirectColor) {
  Scene scene;
  randomMemories(scene);
  scene.hideObjects();
  scene.write(0x2105, 0x04).write(0x2107, 0x50).write(0x2108, 0x58).write(0x2109, 0x60).write(0x210b, 0x10);
  scene.write16(0x210d, 0x0123).write16(0x2111, 0x45).write16(0x2112, 0x67);
  scene.write(0x212c, 0x03).write(0x2130, 0x01).write(0x2100, 0x0f);
  EXPECT_TRUE(same(scene));
}

TEST_F(BothRenderers, Mosaic) {
  Scene scene;
  randomMemories(scene);
  scene.hideObjects();
  scene.write(0x2105, 0x01).write(0x2107, 0x50).write(0x2108, 0x58).write(0x210b, 0x21).write(0x2106, 0x43);
  scene.write(0x212c, 0x03).write(0x2100, 0x0f);
  EXPECT_TRUE(same(scene));
}

}

}
