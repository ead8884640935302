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

namespace PPUDotTest {

namespace {

using Fields = std::vector<std::pair<std::string, uint32_t>>;

// The register record both renderers share, field by field.
auto sharedFields(const Registers::IO& io, const Registers::Latch& latch) -> Fields {
  return {
    {"forceBlank", io.forceBlank}, {"brightness", io.brightness}, {"oamReloadAddress", io.oamReloadAddress},
    {"oamAddress", io.oamAddress}, {"oamPriorityRotation", io.oamPriorityRotation}, {"bg3Priority", io.bg3Priority},
    {"bgMode", io.bgMode}, {"vramIncrementHigh", io.vramIncrementHigh}, {"vramRemap", io.vramRemap},
    {"vramStep", io.vramStep}, {"vramAddress", io.vramAddress}, {"cgramAddress", io.cgramAddress},
    {"cgramHighByte", io.cgramHighByte}, {"interlace", io.interlace}, {"overscan", io.overscan},
    {"pseudoHires", io.pseudoHires}, {"extBackground", io.extBackground}, {"mosaicSize", io.mosaicSize},
    {"mosaicCountdown", io.mosaicCountdown}, {"mode7HFlip", io.mode7HFlip}, {"mode7VFlip", io.mode7VFlip},
    {"mode7Repeat", io.mode7Repeat}, {"mode7A", io.mode7A}, {"mode7B", io.mode7B}, {"mode7C", io.mode7C},
    {"mode7D", io.mode7D}, {"mode7X", io.mode7X}, {"mode7Y", io.mode7Y}, {"mode7HOffset", io.mode7HOffset},
    {"mode7VOffset", io.mode7VOffset}, {"vramReadBuffer", latch.vramReadBuffer}, {"oamWriteLatch", latch.oamWriteLatch},
    {"cgramWriteLatch", latch.cgramWriteLatch}, {"mode7Latch", latch.mode7Latch}, {"scrollLatch", latch.scrollLatch},
    // The fast renderer keeps the whole byte, the dot-based one the bits used.
    {"hscrollLatch", latch.hscrollLatch & 7},
  };
}

template<typename Layer>
auto windowFields(Fields& fields, const std::string& name, const Layer& w) -> void {
  fields.insert(fields.end(), {{name + ".window1Enable", w.window1Enable}, {name + ".window1Invert", w.window1Invert},
                               {name + ".window2Enable", w.window2Enable}, {name + ".window2Invert", w.window2Invert},
                               {name + ".windowLogic", w.windowLogic}});
}

template<typename Layer>
auto layerFields(Fields& fields, const std::string& name, const Layer& w, bool main, bool sub) -> void {
  windowFields(fields, name, w);
  fields.insert(fields.end(), {{name + ".windowMain", w.windowMain}, {name + ".windowSub", w.windowSub},
                               {name + ".mainEnable", main}, {name + ".subEnable", sub}});
}

template<typename Background>
auto backgroundFields(Fields& fields, const std::string& name, const Background& bg, bool mosaic) -> void {
  // The fast renderer's VRAM is 64 KiB: its addresses have 15 bits.
  fields.insert(fields.end(), {{name + ".tiledataAddress", bg.tiledataAddress & 0x7fff},
                               {name + ".screenAddress", bg.screenAddress & 0x7fff}, {name + ".screenSize", bg.screenSize},
                               {name + ".tileSize", bg.tileSize}, {name + ".hoffset", bg.hoffset}, {name + ".voffset", bg.voffset},
                               {name + ".tileMode", bg.tileMode}, {name + ".priority0", bg.priority[0]},
                               {name + ".priority1", bg.priority[1]}, {name + ".mosaicEnable", mosaic}});
}

auto fastFields() -> Fields {
  auto& io = ppufast.io;
  Fields fields = sharedFields(io, ppufast.latch);
  const PPUfast::Background* bgs[4] = {&io.bg1, &io.bg2, &io.bg3, &io.bg4};
  for(uint32_t n = 0; n < 4; n++) {
    std::string name = "bg" + std::to_string(n + 1);
    backgroundFields(fields, name, *bgs[n], bgs[n]->mosaicEnable);
    layerFields(fields, name, *bgs[n], bgs[n]->mainEnable, bgs[n]->subEnable);
  }
  layerFields(fields, "obj", io.obj, io.obj.mainEnable, io.obj.subEnable);
  windowFields(fields, "colorWindow", io.colorWindow);
  fields.insert(fields.end(), {
    {"colorWindow.clipMode", io.colorWindow.clipMode}, {"colorWindow.preventMode", io.colorWindow.preventMode},
    {"window1Left", io.window1Left}, {"window1Right", io.window1Right}, {"window2Left", io.window2Left},
    {"window2Right", io.window2Right}, {"obj.interlace", io.obj.interlace}, {"obj.baseSize", io.obj.baseSize},
    {"obj.nameSelect", io.obj.nameSelect}, {"obj.tiledataAddress", io.obj.tiledataAddress},
    {"obj.firstObject", io.obj.firstObject}, {"directColor", io.directColor}, {"addSubscreen", io.addSubscreen},
    {"colorHalve", io.colorHalve}, {"colorSubtract", io.colorSubtract}, {"fixedColor", io.fixedColor},
  });
  const uint32_t sources[6] = {0, 1, 2, 3, PPUfast::objectHigh, PPUfast::backdrop};
  for(uint32_t n = 0; n < 6; n++) fields.push_back({"mathEnable" + std::to_string(n), io.mathEnable[sources[n]]});
  return fields;
}

auto dotFields() -> Fields {
  Fields fields = sharedFields(ppu.io, ppu.latch);
  const Dot::Background* bgs[4] = {&ppu.bg1, &ppu.bg2, &ppu.bg3, &ppu.bg4};
  const Dot::Window::Layer* windows[4] = {&ppu.window.bg1, &ppu.window.bg2, &ppu.window.bg3, &ppu.window.bg4};
  for(uint32_t n = 0; n < 4; n++) {
    std::string name = "bg" + std::to_string(n + 1);
    backgroundFields(fields, name, bgs[n]->io, bgs[n]->mosaicEnable);
    layerFields(fields, name, *windows[n], bgs[n]->io.mainEnable, bgs[n]->io.subEnable);
  }
  auto& w = ppu.window;
  auto& screen = ppu.screen;
  layerFields(fields, "obj", w.obj, ppu.obj.mainEnable, ppu.obj.subEnable);
  windowFields(fields, "colorWindow", w.colorWindow);
  auto& color = screen.fixedColor;
  fields.insert(fields.end(), {
    {"colorWindow.clipMode", w.colorWindow.clipMode}, {"colorWindow.preventMode", w.colorWindow.preventMode},
    {"window1Left", w.window1Left}, {"window1Right", w.window1Right}, {"window2Left", w.window2Left},
    {"window2Right", w.window2Right}, {"obj.interlace", ppu.obj.interlace}, {"obj.baseSize", ppu.obj.baseSize},
    {"obj.nameSelect", ppu.obj.nameSelect}, {"obj.tiledataAddress", ppu.obj.tiledataAddress & 0x7fff},
    {"obj.firstObject", ppu.obj.firstObject}, {"directColor", screen.directColor}, {"addSubscreen", screen.addSubscreen},
    {"colorHalve", screen.colorHalve}, {"colorSubtract", screen.colorSubtract},
    {"fixedColor", uint32_t(color.red | color.green << 5 | color.blue << 10)},
  });
  for(uint32_t n = 0; n < 6; n++) fields.push_back({"mathEnable" + std::to_string(n), screen.mathEnable[n]});
  return fields;
}

// Writes to every register, in forced blank where neither renderer has
// access rules of its own, leave the two with the same register state, the
// same memories and the same answers to the memory ports.
TEST_F(BothRenderers, TheSameWritesDecodeAlike) {
  Scene scene;
  scene.write(0x2100, 0x80);
  // The renderers power the object table up differently; fill it first.
  scene.write(0x2102, 0).write(0x2103, 0);
  for(uint32_t n = 0; n < 544; n++) scene.write(0x2104, uint8_t(random()));
  for(uint32_t n = 0; n < 4000; n++) {
    uint32_t address = 0x2100 + random() % 0x34;
    uint8_t data = uint8_t(random());
    if(address == 0x2100) data |= 0x80;
    scene.write(address, data);
  }
  // The ports read back after the writes, in each renderer.
  const uint32_t ports[] = {0x2138, 0x2139, 0x213a, 0x213b, 0x2134, 0x2135, 0x2136, 0x213e};
  std::vector<uint8_t> fastReads, dotReads;

  SuperFamicom::system.fastPPU = true;
  ppu.links.cpuCounter = &cpuBeam;
  cpuBeam.reset();
  ppu.power(false);
  scene.play([](uint32_t address, uint8_t data) { ppufast.writeIO(address, data); });
  for(uint32_t n = 0; n < 64; n++) fastReads.push_back(ppufast.readIO(ports[n % 8], 0));
  Fields fast = fastFields();
  std::vector<uint16_t> fastCGRAM(ppufast.cgram, ppufast.cgram + 256);
  std::vector<uint16_t> fastVRAM(ppufast.vram, ppufast.vram + 0x8000);
  ppu.links.cpuCounter = nullptr;

  SuperFamicom::system.fastPPU = false;
  ppu.power(false);
  play(scene);
  for(uint32_t n = 0; n < 64; n++) dotReads.push_back(read(ports[n % 8]));
  Fields dot = dotFields();

  ASSERT_EQ(fast.size(), dot.size());
  for(size_t n = 0; n < fast.size(); n++) EXPECT_EQ(dot[n], fast[n]) << fast[n].first;
  EXPECT_EQ(dotReads, fastReads);
  EXPECT_EQ(std::vector<uint16_t>(ppu.screen.cgram, ppu.screen.cgram + 256), fastCGRAM);
  EXPECT_EQ(std::vector<uint16_t>(ppu.vram, ppu.vram + 0x8000), fastVRAM);
}

}

}
