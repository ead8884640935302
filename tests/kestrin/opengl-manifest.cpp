// The shader pipeline's portable parts: manifest words and values, bounds on
// what a manifest may ask for, "#in" preprocessing, and the size and unit
// arithmetic of a frame through the passes.

#include <gtest/gtest.h>

#include <kestrin/video/opengl/gl.hpp>
#include <kestrin/video/opengl/manifest.hpp>
#include <kestrin/video/opengl/tables.hpp>

#include <molv/markup.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace kestrin::gl;

namespace {
// Runs manifest text through the same parser as a file, without touching the disk unless a folder
// is given. The side is the longest edge a render target may have; beyond it the manifest is
// refused.
auto parse(const char* text, const molv::string& folder = "", uint32_t side = 8192) -> Manifest {
  return Manifest::parse(molv::qel::unserialize(text, ""), folder, side);
}

// A temporary directory that lives as long as the object: the constructor creates it and the
// destructor removes it with everything inside. The object's address is part of the name, so two
// that exist at once in a run do not share a directory.
struct Folder {
  Folder() {
    path = std::filesystem::temp_directory_path() / ("tarquil-shader-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + std::to_string((uintptr_t)this));
    std::filesystem::create_directories(path);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  // The stream is a temporary, so the file is flushed and closed when the statement ends and can
  // be read right after.
  auto write(const char* name, const char* text) -> void { std::ofstream(path / name) << text; }
  auto name() const -> molv::string { return molv::string{(path.string() + "/").c_str()}; }
  std::filesystem::path path;
};
}

TEST(OpenGLTables, WordsAreExactAndFallBackToTheDefaults) {
  // Each word goes through all three lookups, so a row also shows that a word of one kind leaves
  // the other two at their defaults: "edge" changes the wrap but still gives GL_RGBA8 and
  // GL_LINEAR.
  struct Case { const char* word; uint32_t format, wrap, filter; } cases[] = {
    {"rgba16f", GL_RGBA16F, GL_CLAMP_TO_BORDER, GL_LINEAR},
    {"RGBA16F", GL_RGBA8, GL_CLAMP_TO_BORDER, GL_LINEAR},
    {"rgba", GL_RGBA8, GL_CLAMP_TO_BORDER, GL_LINEAR},
    {"", GL_RGBA8, GL_CLAMP_TO_BORDER, GL_LINEAR},
    {"edge", GL_RGBA8, GL_CLAMP_TO_EDGE, GL_LINEAR},
    {"Edge", GL_RGBA8, GL_CLAMP_TO_BORDER, GL_LINEAR},
    {"repeat", GL_RGBA8, GL_REPEAT, GL_LINEAR},
    {"nearest", GL_RGBA8, GL_CLAMP_TO_BORDER, GL_NEAREST},
    {"Nearest", GL_RGBA8, GL_CLAMP_TO_BORDER, GL_LINEAR},
    {"r32i", GL_R32I, GL_CLAMP_TO_BORDER, GL_LINEAR},
    {"r32ui", GL_R32UI, GL_CLAMP_TO_BORDER, GL_LINEAR},
    {"rgb10a2", GL_RGB10_A2, GL_CLAMP_TO_BORDER, GL_LINEAR},
    {"rgba12", GL_RGBA12, GL_CLAMP_TO_BORDER, GL_LINEAR},
    {"rgba16", GL_RGBA16, GL_CLAMP_TO_BORDER, GL_LINEAR},
    {"rgba32f", GL_RGBA32F, GL_CLAMP_TO_BORDER, GL_LINEAR},
  };
  for(auto& c : cases) {
    EXPECT_EQ(formatFromName(c.word), c.format) << c.word;
    EXPECT_EQ(wrapFromName(c.word), c.wrap) << c.word;
    EXPECT_EQ(filterFromName(c.word), c.filter) << c.word;
  }
}

TEST(OpenGLTables, EveryFormatTransfersOneU32PerTexel) {
  // OpenGL accepts only the _INTEGER transfer formats for integer textures, hence GL_RED_INTEGER
  // for the first two. The float formats still transfer four 8-bit channels, whatever the texture
  // stores.
  struct Case { uint32_t format, transfer, type; } cases[] = {
    {GL_R32I, GL_RED_INTEGER, GL_INT},
    {GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT},
    {GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV},
    {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
    {GL_RGBA16F, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
    {GL_RGBA32F, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
  };
  for(auto& c : cases) {
    EXPECT_EQ(transferFormat(c.format), c.transfer) << c.format;
    EXPECT_EQ(transferType(c.format), c.type) << c.format;
  }
}

TEST(ShaderManifest, ValueRules) {
  double factor = 0;
  EXPECT_TRUE(percentage("50%", factor));
  EXPECT_DOUBLE_EQ(factor, 0.5);
  EXPECT_FALSE(percentage("50", factor));
  EXPECT_EQ(naturalValue("0x20"), 32u);
  EXPECT_EQ(naturalValue("0b101"), 5u);
  EXPECT_EQ(naturalValue("twelve"), 0u);
  // The apostrophes are digit separators. The value is 2^32 + 5, and dropping the bits above 32
  // leaves 5.
  EXPECT_EQ(naturalValue("0x1'0000'0005"), 5u) << "only the low 32 bits";
  EXPECT_EQ(signedValue("-1"), 4294967295u);
  EXPECT_EQ(signedValue("+7"), 7u);

  // A modulo of 0 and a missing one both end as 300, while -1 wraps to the largest 32-bit value. A
  // percentage is stored in the relative field and a plain number in the absolute one, so the
  // first pass is half as wide as its input and 64 high.
  auto manifest = parse(
    "program\n  modulo: 0\n  width: 50%\n  height: 0x40\n"
    "program\n  width: wide\n"
    "program\n  modulo: -1\n");
  ASSERT_EQ(manifest.passes.size(), 3u);
  EXPECT_EQ(manifest.passes[0].modulo, 300u);
  EXPECT_DOUBLE_EQ(manifest.passes[0].size.relativeWidth, 0.5);
  EXPECT_EQ(manifest.passes[0].size.absoluteHeight, 64u);
  EXPECT_EQ(manifest.passes[1].modulo, 300u) << "absent";
  EXPECT_EQ(manifest.passes[1].size.absoluteWidth, 0u) << "no number: the output's width";
  EXPECT_EQ(manifest.passes[2].modulo, 4294967295u);
  EXPECT_EQ(manifest.passes[0].filter, (uint32_t)GL_LINEAR);
  EXPECT_EQ(manifest.passes[0].wrap, (uint32_t)GL_CLAMP_TO_BORDER);
  EXPECT_EQ(manifest.passes[0].format, (uint32_t)GL_RGBA8);
}

TEST(ShaderManifest, RepeatedChildrenAndFiles) {
  Folder folder;
  folder.write("first.vs", "void main() {}");
  folder.write("second.vs", "void main() {}");
  folder.write("scan.fs", "void main() {}");
  std::filesystem::create_directories(folder.path / "sub");
  // Repeats are settled differently by section: the last gamma and the last input format win, but
  // the first vertex file does. The folder must hold real files, since a source that names a
  // directory comes back empty, as geometry does here.
  auto manifest = parse(
    "settings\n  gamma: 2.2\n  alpha: 1\n  gamma: 2.4\n"
    "input\n  format: rgba16f\n  format: rgb10a2\n  history: 3\n  filter: nearest\n  wrap: edge\n"
    "output\n  width: 50%\n  width: 640\n"
    "program\n  vertex: first.vs\n  vertex: second.vs\n  fragment: scan.fs\n  geometry: sub\n  format: rgba32f\n  filter: nearest\n"
    "  pixmap: mask.png\n    format: rgba8\n  pixmap: lut.png\n  pixmap\n",
    folder.name());
  EXPECT_TRUE(manifest.refusal.size() == 0) << manifest.refusal.data();
  ASSERT_EQ(manifest.settings.size(), 2u);
  // gamma is written first and again last, yet there is one entry for it, and it stands after
  // alpha.
  EXPECT_EQ(manifest.settings[0].name, "alpha");
  EXPECT_EQ(manifest.settings[1].value, "2.4") << "the later value replaces the earlier";
  EXPECT_EQ(manifest.format, (uint32_t)GL_RGB10_A2) << "under input the last child wins";
  EXPECT_EQ(manifest.history, 3u);
  EXPECT_EQ(manifest.filter, (uint32_t)GL_NEAREST);
  EXPECT_EQ(manifest.wrap, (uint32_t)GL_CLAMP_TO_EDGE);
  EXPECT_DOUBLE_EQ(manifest.output.relativeWidth, 0.5) << "both kinds of size may be set";
  EXPECT_EQ(manifest.output.absoluteWidth, 640u);
  ASSERT_EQ(manifest.passes.size(), 1u);
  auto& pass = manifest.passes[0];
  EXPECT_TRUE(pass.vertex.endsWith("first.vs")) << "in a pass the first child counts";
  EXPECT_TRUE(pass.fragment.endsWith("scan.fs"));
  EXPECT_EQ(pass.geometry, "") << "a folder is no source";
  ASSERT_EQ(pass.pixmaps.size(), 2u) << "a pixmap without a name is skipped";
  // The pixmap's own format beats the pass's rgba32f; the second pixmap names none and takes the
  // pass's.
  EXPECT_EQ(pass.pixmaps[0].format, (uint32_t)GL_RGBA8);
  EXPECT_EQ(pass.pixmaps[0].filter, (uint32_t)GL_NEAREST) << "taken from the pass";
  EXPECT_EQ(pass.pixmaps[1].format, (uint32_t)GL_RGBA32F);
}

TEST(ShaderManifest, HostileManifestsAreRefusedWhole) {
  // The limits are inclusive: history 8 and a side of 2048 on a 2048 device pass, history 9 does
  // not. Numbers are cut to 32 bits before the check, so 0x1'0000'0001 counts as a history of 1.
  // An integer format is refused for the input but allowed for a pass.
  struct Case { const char* name; const char* text; uint32_t side; bool refused; } cases[] = {
    {"history at the bound", "input\n  history: 8\nprogram\n", 8192, false},
    {"history past the bound", "input\n  history: 9\nprogram\n", 8192, true},
    {"history wrapping 32 bits", "input\n  history: 0x1'0000'0001\n", 8192, false},
    {"huge pass", "program\n  width: 16384\n  height: 16384\n", 16384 > 8192 ? 8192 : 16384, true},
    {"pass past the device", "program\n  width: 4096\n", 2048, true},
    {"pass at the device", "program\n  width: 2048\n  height: 2048\n", 2048, false},
    {"huge output", "output\n  height: 100000\n", 8192, true},
    {"integer input", "input\n  format: r32ui\n", 8192, true},
    {"integer pass", "program\n  format: r32i\n", 8192, false},
    {"relative growth", "program\n  width: 1e12%\n", 8192, true},
    {"negative factor", "program\n  height: -50%\n", 8192, true},
  };
  for(auto& c : cases) {
    auto manifest = parse(c.text, "", c.side);
    EXPECT_EQ(manifest.refusal.size() > 0, c.refused) << c.name;
    // A refusal leaves no half-read manifest: the history of 9 comes with a valid program, yet no
    // pass remains and the other fields are back at their defaults.
    if(c.refused) {
      EXPECT_EQ(manifest.passes.size(), 0u) << c.name;
      EXPECT_EQ(manifest.history, 0u) << c.name;
      EXPECT_EQ(manifest.format, (uint32_t)GL_RGBA8) << c.name;
    }
  }
}

TEST(ShaderManifest, MissingOrBrokenManifestsLoadNothing) {
  Folder folder;
  // The folder is still empty here, so there is no manifest to open and the defaults stand.
  auto missing = Manifest::read(folder.name(), 8192);
  EXPECT_EQ(missing.passes.size(), 0u);
  EXPECT_EQ(missing.filter, (uint32_t)GL_LINEAR);
  // The line that cannot be parsed discards the whole document, including the valid width before
  // it.
  folder.write("manifest.qel", "program\n  width: 2\n  =broken\n");
  EXPECT_EQ(Manifest::read(folder.name(), 8192).passes.size(), 0u);
}

TEST(ShaderPreprocess, InLinesBecomeDefinesOrEmptyLines) {
  molv::vector<Setting> settings{{"gamma", "2.4"}, {"mask", "3"}};
  // Spaces or tabs may precede "#in", and a replaced line loses its trailing comment and carriage
  // return. Names are case-sensitive, so Gamma counts as unknown. Eight lines go in and eight come
  // out, because an unknown name leaves an empty line instead of removing it.
  molv::string source =
    "#version 150\n"
    "   #in gamma   // the display's gamma\r\n"
    "#in Gamma\n"
    "#include \"other\"\n"
    "#in\n"
    "float x = 1.0; // keep this comment\n"
    "\t#in mask\n"
    "#in unknown\n";
  preprocess(settings, source);
  EXPECT_EQ(source,
    "#version 150\n"
    "#define gamma 2.4\n"
    "\n"
    "#include \"other\"\n"
    "#in\n"
    "float x = 1.0; // keep this comment\n"
    "#define mask 3\n"
    "\n");
}

TEST(ShaderFrame, PassSizesUnitsAndSizeVectors) {
  // 200% of a 256-wide input, then 50% of that.
  uint32_t first = targetSide(0, 2.0, 640, 256, 8192);
  EXPECT_EQ(first, 512u);
  // The second pass is measured against the first one's 512, not the original 256, so half of it
  // is 256 again.
  EXPECT_EQ(targetSide(0, 0.5, 640, first, 8192), 256u);
  EXPECT_EQ(targetSide(0, 0, 640, 256, 8192), 640u) << "no size: the output's";
  EXPECT_EQ(targetSide(300, 0, 640, 256, 8192), 300u);
  EXPECT_EQ(targetSide(300, 1.5, 640, 256, 8192), 384u) << "relative wins";
  // 256 * 0.333 is 85.248, and the fraction is dropped.
  EXPECT_EQ(targetSide(0, 0.333, 640, 256, 8192), 85u) << "truncated";
  EXPECT_EQ(targetSide(0, 64.0, 640, 4096, 8192), 8192u) << "a growing chain stops at the limit";
  // 0.256 would truncate to 0, so the result is raised to 1 to keep the target from being empty.
  EXPECT_EQ(targetSide(0, 0.001, 640, 256, 8192), 1u);

  // Units are handed out in the order history, source, pixmaps: the one source takes unit 2, which
  // leaves 3 as the first for pixmaps.
  auto units = unitsFor(2, 1);
  EXPECT_EQ(units.history, 0u);
  EXPECT_EQ(units.source, 2u) << "history 2 takes units 0 and 1";
  EXPECT_EQ(units.pixmap, 3u);

  auto size = sizeVector(256, 224);
  EXPECT_EQ(size.x, 256.0f);
  // z and w hold the reciprocals of the width and height, so a size of 0 gives infinity there.
  EXPECT_EQ(size.w, float(1.0 / 224));
  EXPECT_TRUE(std::isinf(sizeVector(0, 0).z));
}
