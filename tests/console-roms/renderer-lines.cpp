#include <gtest/gtest.h>

#include <omp.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <headless/host.hpp>
#include <headless/rom-builder.hpp>
#include <superfamicom/system/random.hpp>

// What changes between lines or between frames, through the whole console:
// programs that change registers at chosen lines (by HDMA in the horizontal
// blank, or by a timer interrupt), run with both renderers. The fast
// renderer draws whole lines, the dot-based one dot by dot; every change
// here lands outside a line's visible part, so both must hand out the same
// picture, frame after frame.

namespace {

using Headless::Code;
using Headless::Frame;
using Headless::LoROMBuilder;

// Where the tables live: ROM bank 3 from $8000 + TableBase, one 256-byte
// slot per HDMA channel.
constexpr uint16_t TableBase = 0x1000;

// One register change by HDMA: the channel's mode and target, and its table
// (line counts and data bytes, ending in 0).
struct Channel {
  uint8_t mode;
  uint8_t target;
  std::vector<uint8_t> table;
};

// A scene that shows every layer kind at once: random tiles, maps, colours
// and objects (objects in the top half of the screen's columns), mode 1 with
// BG1-3 and objects on the main screen, BG2 on the sub screen, colour math.
// The channels run from the first frame on; |extra| adds code before the
// display is turned on, |interrupt| the body of an IRQ handler.
struct Scene {
  std::vector<Channel> channels;
  std::function<void (Code&)> extra;
  std::function<void (Code&)> interrupt;
  std::function<void (Code&)> mainLoop;  // in place of the closing bra *
  uint8_t mainScreen = 0x17;
  uint8_t math = 0x43;  // $2131
  bool blackBackdrop = false;
};

auto build(const Scene& scene) -> molv::vector<uint8_t> {
  LoROMBuilder rom(4);
  Headless::RandomBytes random{0x6d2b79f5};
  Headless::fillPictureNoise(rom, random);
  // Colour 0 is the fixed colour too: where the sub screen of a hires line
  // shows no layer, the renderers take different partners for the main
  // pixel, one colour 0, the other the fixed colour.
  uint16_t backdrop = scene.blackBackdrop ? 0 : 0x301f;
  rom.at(3, 0) = uint8_t(backdrop);
  rom.at(3, 1) = uint8_t(backdrop >> 8);
  // 32 objects of 16x16 on the left 200 columns, the others off screen.
  for(uint32_t n = 0; n < 128; n++) {
    bool shown = n < 32;
    rom.at(3, 512 + 4 * n + 0) = shown ? uint8_t(random.next() % 184) : 0;
    rom.at(3, 512 + 4 * n + 1) = shown ? uint8_t(random.next() % 200) : 0xf0;
    rom.at(3, 512 + 4 * n + 2) = random.next();
    rom.at(3, 512 + 4 * n + 3) = random.next();
  }
  for(uint32_t n = 0; n < 32; n++) rom.at(3, 1024 + n) = 0x00;      // small, X below 256
  // Two objects at known places: on lines 46-61 and 96-111.
  rom.at(3, 512 + 0) = 60, rom.at(3, 512 + 1) = 45;
  rom.at(3, 512 + 4) = 120, rom.at(3, 512 + 5) = 95;
  for(uint32_t c = 0; c < scene.channels.size(); c++) {
    auto& table = scene.channels[c].table;
    for(uint32_t n = 0; n < table.size(); n++) rom.at(3, TableBase + c * 256 + n) = table[n];
  }

  Code code{rom, 0x8000};
  code.emit({0x78, 0x18, 0xfb, 0xc2, 0x10});  // sei; clc; xce; rep #$10
  code.emit({0xa2, 0xff, 0x1f, 0x9a});        // ldx #$1fff; txs
  code.set8(0x2100, 0x80);
  code.set8(0x2115, 0x80).set16(0x2116, 0x0000);
  code.dma(0x01, 0x18, 1, 0, 0x8000);
  code.dma(0x01, 0x18, 2, 0, 0x8000);
  code.set8(0x2121, 0x00).dma(0x00, 0x22, 3, 0, 512);
  code.set16(0x2102, 0x0000).dma(0x00, 0x04, 3, 512, 544);
  // The dot-based renderer powers on with registers drawn from the entropy
  // setting: set every one the picture depends on.
  for(uint16_t reg : {0x2101, 0x2106, 0x2123, 0x2124, 0x2125, 0x212e, 0x212f, 0x2133}) code.set8(reg, 0x00);
  for(uint16_t reg = 0x210d; reg <= 0x2114; reg++) code.set8(reg, 0x00).set8(reg, 0x00);
  for(uint16_t reg = 0x211b; reg <= 0x2120; reg++) code.set8(reg, 0x00).set8(reg, reg == 0x211b || reg == 0x211e ? 0x01 : 0x00);
  code.set8(0x211a, 0x00);
  code.set8(0x2105, 0x01);                                        // mode 1
  code.set8(0x2107, 0x10).set8(0x2108, 0x24).set8(0x2109, 0x38);
  code.set8(0x210b, 0x40).set8(0x210c, 0x06);
  code.set8(0x2126, 40).set8(0x2127, 180).set8(0x2128, 0xff).set8(0x2129, 0x00);
  code.set8(0x212c, scene.mainScreen).set8(0x212d, 0x02);
  code.set8(0x2130, 0x02).set8(0x2131, scene.math);                     // add the sub screen, halved, on BG1-2
  code.set8(0x2132, uint8_t(0x20 | (backdrop & 31))).set8(0x2132, uint8_t(0x40 | (backdrop >> 5 & 31)));
  code.set8(0x2132, uint8_t(0x80 | (backdrop >> 10 & 31)));
  for(uint32_t c = 0; c < scene.channels.size(); c++) {
    auto& channel = scene.channels[c];
    code.hdma(uint8_t(c + 1), channel.mode, channel.target, 3, uint16_t(TableBase + c * 256));
  }
  if(scene.extra) scene.extra(code);
  // Channels enabled in the middle of a frame run that frame's remaining
  // lines from registers nothing set up yet: enable them in the blank.
  code.emit({0xad, 0x12, 0x42, 0x10, 0xfb});  // lda $4212; bpl: wait for the vertical blank
  uint8_t enabled = 0;
  for(uint32_t c = 0; c < scene.channels.size(); c++) enabled |= uint8_t(2 << c);
  if(enabled) code.set8(0x420c, enabled);
  code.set8(0x2100, 0x0f);
  if(scene.interrupt) code.emit({0x58});      // cli
  if(scene.mainLoop) scene.mainLoop(code);
  else code.emit({0x80, 0xfe});               // bra *

  Code irq{rom, 0x9000};
  if(scene.interrupt) scene.interrupt(irq);
  irq.emit({0xad, 0x11, 0x42, 0x40});         // lda $4211; rti
  rom.word(0xffee, 0x9000);
  return rom.build();
}

// The pictures of frames 4-9 of a scene with one renderer.
auto frames(const Scene& scene, bool fast, bool deinterlace = false) -> std::vector<Frame> {
  Headless::Host host;
  EXPECT_TRUE(host.insert(build(scene), "lines.sfc"));
  EXPECT_TRUE(host.configure("Hacks/PPU/Fast", fast ? "true" : "false"));
  EXPECT_TRUE(host.configure("Video/BlurEmulation", "false"));
  EXPECT_TRUE(host.configure("Hacks/Entropy", "None"));
  // Both fields of every line drawn in every interlaced frame is the fast
  // renderer's own improvement: compare the field as the beam draws it.
  EXPECT_TRUE(host.configure("Hacks/PPU/Deinterlace", deinterlace ? "true" : "false"));
  EXPECT_TRUE(host.boot());
  host.run(3);
  std::vector<Frame> pictures;
  for(uint32_t n = 0; n < 6; n++) {
    host.run(1);
    pictures.push_back(host.frame());
  }
  return pictures;
}

// A fast picture brought to the dot-based renderer's 512 x 480: columns and
// rows repeated where the fast one hands out fewer.
auto dotLayout(const Frame& frame) -> Frame {
  Frame out;
  out.width = 512;
  out.height = 480;
  out.pixels.resize(512 * 480);
  uint32_t xs = 512 / frame.width, ys = 480 / frame.height;
  for(uint32_t y = 0; y < 480; y++) {
    for(uint32_t x = 0; x < 512; x++) out.pixels[y * 512 + x] = frame.at(x / xs, y / ys);
  }
  return out;
}

// The console lines (0-239 of the picture) on which the two pictures differ.
auto differingLines(const Frame& fast, const Frame& dot) -> std::vector<uint32_t> {
  std::vector<uint32_t> lines;
  Frame wide = dotLayout(fast);
  for(uint32_t line = 0; line < 240; line++) {
    bool same = true;
    for(uint32_t row = 2 * line; row < 2 * line + 2 && same; row++) {
      for(uint32_t x = 0; x < 512 && same; x++) same = wide.at(x, row) == dot.at(x, row);
    }
    if(!same) lines.push_back(line);
  }
  return lines;
}

auto describe(const std::vector<uint32_t>& lines) -> std::string {
  std::string text;
  for(uint32_t n = 0; n < lines.size() && n < 12; n++) text += std::to_string(lines[n]) + " ";
  if(lines.size() > 12) text += "... (" + std::to_string(lines.size()) + ")";
  return text;
}

auto expectSamePictures(const Scene& scene) -> std::vector<Frame> {
  auto fast = frames(scene, true);
  auto dot = frames(scene, false);
  for(uint32_t n = 0; n < fast.size(); n++) {
    EXPECT_EQ(dot[n].width, 512u);
    auto lines = differingLines(fast[n], dot[n]);
    EXPECT_TRUE(lines.empty()) << "frame " << n << " (" << fast[n].width << "x" << fast[n].height
                               << "): picture lines " << describe(lines);
  }
  return dot;
}

// HDMA tables: one value held for |lines| lines each, as (lines, bytes...)
// entries; HDMA writes in the horizontal blank of the entry's first line, so
// a value takes effect on the line after.
auto held(std::initializer_list<std::pair<uint8_t, std::vector<uint8_t>>> entries) -> std::vector<uint8_t> {
  std::vector<uint8_t> table;
  for(auto& [lines, bytes] : entries) {
    table.push_back(lines);
    table.insert(table.end(), bytes.begin(), bytes.end());
  }
  table.push_back(0);
  return table;
}

// Every line its own value: a repeat entry of n lines of |width| bytes.
auto everyLine(uint32_t lines, uint32_t width, const std::function<uint8_t (uint32_t line, uint32_t byte)>& value)
  -> std::vector<uint8_t> {
  std::vector<uint8_t> table;
  for(uint32_t first = 0; first < lines; first += 112) {
    uint32_t count = lines - first < 112 ? lines - first : 112;
    table.push_back(uint8_t(0x80 | count));
    for(uint32_t line = first; line < first + count; line++) {
      for(uint32_t byte = 0; byte < width; byte++) table.push_back(value(line, byte));
    }
  }
  table.push_back(0);
  return table;
}

// Whether a picture line shows anything but black.
auto lit(const Frame& frame, uint32_t line) -> bool {
  for(uint32_t x = 0; x < frame.width; x++) {
    if(frame.at(x, line * frame.height / 240)) return true;
  }
  return false;
}

struct LineCase {
  const char* name;
  Scene scene;
  // A picture line that the dot-based renderer draws without its objects
  // (0: none): the scene shows objects only, and the line below has some.
  uint32_t objectsGone = 0;
};

auto PrintTo(const LineCase& line, std::ostream* out) -> void { *out << line.name; }

class RendererLines : public testing::TestWithParam<LineCase> {};

TEST_P(RendererLines, FastPictureEqualsDotPicture) {
  auto dot = expectSamePictures(GetParam().scene);
  if(uint32_t line = GetParam().objectsGone) {
    EXPECT_FALSE(lit(dot.back(), line)) << "line " << line;
    EXPECT_TRUE(lit(dot.back(), line + 1)) << "line " << line + 1;
  }
}

auto hdmaScene(std::vector<Channel> channels) -> Scene {
  Scene scene;
  scene.channels = std::move(channels);
  return scene;
}

// Only objects on a black screen.
auto objectScene(std::vector<Channel> channels) -> Scene {
  Scene scene = hdmaScene(std::move(channels));
  scene.mainScreen = 0x10;
  scene.math = 0x00;
  scene.blackBackdrop = true;
  return scene;
}

// A burst of force blank in the horizontal blank of line 100, from a timer
// interrupt: past the last visible dot and the object search, and cleared
// again before the line ends.
auto burstScene() -> Scene {
  Scene scene = objectScene({});
  scene.extra = [](Code& code) {
    code.set8(0x4207, 200).set8(0x4208, 0).set8(0x4209, 100).set8(0x420a, 0);
    code.set8(0x4200, 0x30);                  // IRQ at H 200 of line 100
  };
  scene.interrupt = [](Code& code) {
    code.set8(0x2100, 0x80);
    for(uint32_t n = 0; n < 20; n++) code.emit({0xea});  // nop
    code.set8(0x2100, 0x0f);
  };
  return scene;
}

// Interlace turned on for one frame in three, between frames, with a
// picture that moves.
auto interlaceEveryThirdFrame() -> Scene {
  Scene scene;
  scene.mainLoop = [](Code& code) {
    code.emit({0xad, 0x12, 0x42, 0x10, 0xfb});        // lda $4212; bpl: the vertical blank
    // A count of frames 0, 1, 2: interlaced on 0, so that the first
    // interlaced frame after plain ones falls on either field in turn.
    code.emit({0xa5, 0x00, 0x1a, 0xc9, 0x03, 0xd0, 0x02, 0xa9, 0x00, 0x85, 0x00});
    code.emit({0xc9, 0x00, 0xf0, 0x02, 0xa9, 0xff, 0x1a});  // A = 1 on 0, else 0
    code.emit({0x8d, 0x33, 0x21});                          // sta $2133
    // A picture that moves: rows left from older frames would show.
    code.emit({0xe6, 0x01, 0xa5, 0x01, 0x8d, 0x0d, 0x21, 0x9c, 0x0d, 0x21});  // BG1 scroll
    code.emit({0xad, 0x12, 0x42, 0x30, 0xfb});        // lda $4212; bmi: its end
    code.emit({0x80, 0xd5});                          // bra
  };
  return scene;
}

const LineCase lineCases[] = {
  // Modes by thirds, the last one hires: the frame is handed out 512 wide
  // and the lines above are widened.
  {"ModeSplit", hdmaScene({{0x00, 0x05, held({{70, {0x01}}, {70, {0x03}}, {1, {0x05}}})}})},
  {"ModeSevenBand", hdmaScene({{0x00, 0x05, held({{60, {0x01}}, {60, {0x07}}, {1, {0x01}}})}})},
  // Interlace on for the lower part only: the frame latches it from the
  // previous frame's last lines, so every frame is interlaced, and the
  // upper lines must show in both fields' rows.
  {"InterlaceLowerPart", hdmaScene({{0x00, 0x05, held({{100, {0x01}}, {1, {0x05}}})},
                                    {0x00, 0x33, held({{100, {0x00}}, {1, {0x01}}})}})},
  // Interlace on for the upper part only: no frame is interlaced.
  {"InterlaceUpperPart", hdmaScene({{0x00, 0x33, held({{100, {0x01}}, {1, {0x00}}})}})},
  // Per-line effects in the horizontal blank.
  {"ScrollEveryLine", hdmaScene({{0x02, 0x0d, everyLine(225, 2, [](uint32_t line, uint32_t byte) { return uint8_t(byte ? 0 : line * 3); })}})},
  {"ColorEveryLine", hdmaScene({{0x03, 0x21, everyLine(225, 4, [](uint32_t line, uint32_t byte) {
    return uint8_t(byte < 2 ? (line * 5) & 0x7f : line * 37 + byte);
  })}})},
  {"WindowEveryLine", hdmaScene({{0x01, 0x26, everyLine(225, 2, [](uint32_t line, uint32_t byte) { return uint8_t(byte ? 255 - line : line); })}})},
  {"BrightnessEveryLine", hdmaScene({{0x00, 0x00, everyLine(225, 1, [](uint32_t line, uint32_t) { return uint8_t(line & 15); })}})},
  {"FixedColorEveryLine", hdmaScene({{0x00, 0x32, everyLine(225, 1, [](uint32_t line, uint32_t) { return uint8_t(0x20 << (line % 3) | (line & 31)); })}})},
  {"MosaicEveryLine", hdmaScene({{0x00, 0x06, everyLine(225, 1, [](uint32_t line, uint32_t) { return uint8_t((line / 3 & 15) << 4 | (line & 15)); })}})},
  {"MapBaseEveryLine", hdmaScene({{0x00, 0x07, everyLine(225, 1, [](uint32_t line, uint32_t) { return uint8_t(0x10 + (line & 7) * 4); })}})},
  {"ModeSevenMatrixEveryLine", hdmaScene({{0x00, 0x05, held({{1, {0x07}}})},
    {0x03, 0x1b, everyLine(225, 4, [](uint32_t line, uint32_t byte) { return uint8_t(byte & 1 ? 1 : line * 7 + byte * 40); })}})},
  {"MainScreenEveryLine", hdmaScene({{0x00, 0x2c, everyLine(225, 1, [](uint32_t line, uint32_t) { return uint8_t(line & 0x1f); })}})},
  {"InterlaceEveryThirdFrame", interlaceEveryThirdFrame()},
  // The first line after force blank shows no objects: they were to be
  // found on a blank line.
  {"ForceBlankBands", hdmaScene({{0x00, 0x00, held({{50, {0x80}}, {60, {0x0f}}, {20, {0x80}}, {1, {0x0f}}})}})},
  {"ObjectsAfterForceBlank", objectScene({{0x00, 0x00, held({{50, {0x80}}, {60, {0x0f}}, {20, {0x80}}, {1, {0x0f}}})}}),
   51 + 7},
  {"ObjectsAfterBlankBurst", burstScene(), 101 + 7},
};

INSTANTIATE_TEST_SUITE_P(Cases, RendererLines, testing::ValuesIn(lineCases),
                         [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

}

// A split screen inside the line, as a public demo draws it: interlace on,
// mode 3 set by HDMA for every line, and an H-IRQ at H = 43 of every line
// whose handler switches to mode 5, so that mode 3 shows on the left and
// mode 5 (hires) on the right. Drawing the right side takes the dot-based
// renderer; the fast one draws each line whole in the mode the line
// started with, and its left side must equal the dot-based picture in
// every frame, in both fields.
auto splitScene() -> Scene {
  Scene scene = hdmaScene({{0x00, 0x05, everyLine(225, 1, [](uint32_t, uint32_t) { return uint8_t(0x03); })}});
  scene.extra = [](Code& code) {
    code.set8(0x2133, 0x01);
    code.set8(0x4207, 43).set8(0x4208, 0);
    code.set8(0x4200, 0x10);                  // H-IRQ on every line
  };
  scene.interrupt = [](Code& code) { code.set8(0x2105, 0x05); };
  return scene;
}

// The console pixels from the left edge that show mode 3 on every line: in
// the dot-based picture the handler's write takes effect at pixel 62.
constexpr uint32_t SplitLeftColumns = 56;

// Both with each field drawn in its own frame and with both drawn in every
// frame (the fast renderer's default).
class RendererSplit : public testing::TestWithParam<bool> {};

TEST_P(RendererSplit, FastLeftSideEqualsDotPictureInEveryFrame) {
  Scene scene = splitScene();
  auto fast = frames(scene, true, GetParam());
  auto dot = frames(scene, false);
  uint32_t splitLines = 0;
  for(uint32_t n = 0; n < fast.size(); n++) {
    ASSERT_EQ(dot[n].width, 512u);
    ASSERT_EQ(dot[n].height, 480u);
    EXPECT_EQ(fast[n].height, 480u) << "frame " << n;
    Frame wide = dotLayout(fast[n]);
    std::vector<uint32_t> differing;
    for(uint32_t row = 0; row < 480; row++) {
      bool same = true, right = true;
      for(uint32_t x = 0; x < 2 * SplitLeftColumns; x++) same = same && wide.at(x, row) == dot[n].at(x, row);
      for(uint32_t x = 2 * SplitLeftColumns; x < 512; x++) right = right && wide.at(x, row) == dot[n].at(x, row);
      if(!same && (differing.empty() || differing.back() != row / 2)) differing.push_back(row / 2);
      if(!right) splitLines++;
    }
    EXPECT_TRUE(differing.empty()) << "frame " << n << ": left side of picture lines " << describe(differing);
    if(n) EXPECT_TRUE(fast[n].pixels == fast[n - 1].pixels) << "frame " << n << " differs from the one before";
  }
  // The scene does split the line: mode 5 shows on the right.
  EXPECT_GT(splitLines, 200u * fast.size());
}

INSTANTIATE_TEST_SUITE_P(Fields, RendererSplit, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Deinterlaced" : "ByField"; });

namespace {

// Lines drawn ahead on the helpers while the frame runs must change nothing
// the program or the user can see: the same pictures, object flags and
// states as one thread gives, with VRAM and the object table rewritten in
// the middle of the frame (lines then wait in the queue or are being drawn)
// and the frame turning 512 wide below lines already drawn.
auto aheadScene() -> Scene {
  Scene scene = hdmaScene({{0x00, 0x05, held({{120, {0x01}}, {1, {0x05}}})}});
  scene.extra = [](Code& code) {
    code.set8(0x2101, 0xa0);                  // 32x32 objects: the lines overflow
    code.set8(0x4207, 200).set8(0x4208, 0).set8(0x4209, 80).set8(0x420a, 0);
    code.set8(0x4200, 0x30);
  };
  // In a short force blank on line 80: a BG1 tile row and an object
  // rewritten, the frame count in both.
  scene.interrupt = [](Code& code) {
    code.set8(0x2100, 0x80);
    code.emit({0xe6, 0x02, 0xa5, 0x02});                            // inc $02; lda $02
    code.emit({0xa2, 0x00, 0x41, 0x8e, 0x16, 0x21});                // ldx #$4100; stx $2116
    code.emit({0x8d, 0x18, 0x21, 0x8d, 0x19, 0x21, 0x8d, 0x18, 0x21});  // sta $2118; sta $2119; sta $2118
    code.emit({0xa2, 0x00, 0x00, 0x8e, 0x02, 0x21});                // ldx #0; stx $2102
    code.emit({0x8d, 0x04, 0x21, 0x8d, 0x04, 0x21});                // object 0's X and Y
    code.set8(0x2100, 0x0f);
  };
  // In each vertical blank: the object flags into $7E:0020.
  scene.mainLoop = [](Code& code) {
    code.emit({0xad, 0x12, 0x42, 0x10, 0xfb});  // lda $4212; bpl: the vertical blank
    code.emit({0xad, 0x3e, 0x21, 0x85, 0x20});  // lda $213e; sta $20
    code.emit({0xad, 0x12, 0x42, 0x30, 0xfb});  // lda $4212; bmi: its end
    code.emit({0x80, 0xef});                    // bra
  };
  return scene;
}

struct Observed {
  std::vector<Frame> pictures;
  std::vector<uint8_t> flags;            // $213E as the program read it
  std::vector<std::vector<uint8_t>> states;
  std::vector<Frame> replayed;           // the last frames again, from a state
};

auto observe(uint32_t threads) -> Observed {
  int before = omp_get_max_threads();
  omp_set_num_threads(int(threads));
  Observed seen;
  {
    Headless::Host host;
    EXPECT_TRUE(host.insert(build(aheadScene()), "ahead.sfc"));
    EXPECT_TRUE(host.configure("Hacks/Entropy", "None"));
    EXPECT_TRUE(host.boot());
    // Power seeds the generator from the process's clock; with no entropy
    // nothing draws from it, so one seed makes the two runs' states alike.
    SuperFamicom::random.seed(1);
    host.run(3);
    molv::serializer state;
    for(uint32_t n = 0; n < 8; n++) {
      if(n == 5) state = host.interface().serialize();
      host.run(1);
      seen.pictures.push_back(host.frame());
      seen.flags.push_back(host.read(0x7e0020));
      auto saved = host.interface().serialize();
      seen.states.emplace_back(saved.data(), saved.data() + saved.size());
    }
    molv::serializer load(state.data(), state.size());
    EXPECT_TRUE(host.interface().unserialize(load));
    for(uint32_t n = 5; n < 8; n++) {
      host.run(1);
      seen.replayed.push_back(host.frame());
    }
  }
  omp_set_num_threads(before);
  return seen;
}

TEST(RendererThreads, LinesDrawnAheadChangeNoPictureFlagOrState) {
  // The sound RAM outlives power-on, so a run's state holds what the run
  // before it left there: one run first, so that both compared runs find
  // the same.
  observe(1);
  auto one = observe(1);
  auto group = observe(3);
  ASSERT_EQ(one.pictures.size(), group.pictures.size());
  bool overflowed = false;
  for(uint32_t n = 0; n < one.pictures.size(); n++) {
    EXPECT_EQ(group.pictures[n].width, 512u) << "frame " << n;
    EXPECT_TRUE(one.pictures[n].pixels == group.pictures[n].pixels) << "frame " << n;
    EXPECT_EQ(one.flags[n], group.flags[n]) << "frame " << n;
    EXPECT_TRUE(one.states[n] == group.states[n]) << "frame " << n;
    overflowed = overflowed || one.flags[n] & 0xc0;
  }
  EXPECT_TRUE(overflowed) << "the objects should overflow some line";
  // A state loaded back gives the same frames again, in either setup.
  for(uint32_t n = 0; n < 3; n++) {
    EXPECT_TRUE(group.replayed[n].pixels == group.pictures[5 + n].pixels) << "replayed frame " << n;
    EXPECT_TRUE(one.replayed[n].pixels == group.replayed[n].pixels) << "replayed frame " << n;
  }
}

}
