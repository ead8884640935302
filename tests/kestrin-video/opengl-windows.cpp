// "OpenGL 3.2": known frames read back with glReadPixels before the swap,
// without a shader and through shader folders made here.

#include <gtest/gtest.h>

#include <kestrin/video/opengl/entry-points.hpp>
#include <kestrin/video/wgl.hpp>

#include <molv/directory.hpp>
#include <molv/file-buffer.hpp>
#include <molv-decode/picture-writer.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame.hpp"

using namespace kestrin;
using kestrin::test::ProbeVideo;
using kestrin::test::TestWindow;

namespace {
// Drives the OpenGL driver through real windows and compares what lands in the back buffer with a
// frame computed on the CPU. A test makes a TestWindow, hands its context to a ProbeVideo through
// windowed(), picks a shader, then calls frame(), which fills, draws, reads back and swaps in that
// order. Shader tests first write a manifest, sources and images into a ShaderFolder, which must
// exist when setShader loads it. Pixel checks go through BackBuffer, which flips OpenGL's
// bottom-up rows and drops alpha, so colours compare as 0xRRGGBB.
struct BackBuffer {
  BackBuffer(uint32_t width, uint32_t height) : width(width), height(height), pixels(width * height) {
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
  }
  // Row 0 at the top, as the emulator draws.
  auto operator()(int32_t x, int32_t y) const -> uint32_t {
    // The marker has bits above the low 24, so it can never equal a masked pixel: a read outside
    // the window counts as a mismatch instead of reading past the vector.
    if(x < 0 || y < 0 || x >= int32_t(width) || y >= int32_t(height)) return 0xdeadbeef;
    // glReadPixels stores the bottom row first. With height 224, y = 0 reads stored row 223 and y
    // = 223 reads stored row 0.
    return pixels[(height - 1 - y) * width + x] & 0xffffff;
  }
  uint32_t width, height;
  std::vector<uint32_t> pixels;
};

// An output size of 0 by 0 asks for the whole window. The checks are EXPECT because gtest's ASSERT
// macros return without a value, which a function returning a BackBuffer cannot do.
auto frame(ProbeVideo& video, uint32_t width, uint32_t height, uint32_t outWidth, uint32_t outHeight) -> BackBuffer {
  auto& driver = video.as<VideoWGL>();
  auto acquired = video.acquire(width, height);
  EXPECT_TRUE(acquired.data);
  if(acquired.data) kestrin::test::drawKnownFrame(acquired, width, height);
  video.release();
  EXPECT_TRUE(driver.draw(outWidth, outHeight));
  auto size = video.size();
  // The read covers the driver's whole surface, not just the output size, so borders can be
  // checked too. It has to come before SwapBuffers, after which the back buffer's contents are
  // undefined.
  BackBuffer back(size.width, size.height);
  SwapBuffers(driver.deviceContext);
  return back;
}

// The result of create is not checked: with no window given yet it reports failure, as
// NotReadyWithoutAWindow expects, and setContext is what brings the driver up. The returned
// reference points at the driver that video holds.
auto windowed(ProbeVideo& video, TestWindow& window) -> VideoWGL& {
  video.create("OpenGL 3.2");
  EXPECT_TRUE(video.setContext(window.context()));
  EXPECT_TRUE(video.ready());
  return video.as<VideoWGL>();
}

// A shader folder in the test's temporary folder.
struct ShaderFolder {
  explicit ShaderFolder(const char* name) {
    char temporary[MAX_PATH];
    GetTempPathA(MAX_PATH, temporary);
    // GetTempPathA ends its result with a backslash, so the name can follow directly. The closing
    // slash lets write() append a file name without a separator.
    path = std::string(temporary) + name + "/";
    for(auto& c : path) if(c == '\\') c = '/';
    molv::directory::create(path.c_str());
  }
  ~ShaderFolder() { molv::directory::remove(path.c_str()); }
  // Binary mode and the explicit length matter for the PNG: text mode would expand each 0x0a byte
  // to two, and a C-string write would stop at the first zero byte.
  auto write(const char* name, const std::string& text) -> void {
    FILE* file = fopen((path + name).c_str(), "wb");
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
  }
  std::string path;
};

// The "#in" line is not GLSL; the loader has to turn it into a definition of the setting. If the
// setting never arrives, the #else branch shows the picture unchanged and the inversion check
// fails.
const char* invertFragment = R"(#version 150
uniform sampler2D source[];
in Vertex { vec2 texCoord; };
out vec4 fragColor;
#in invert   // from the manifest's settings
void main() {
  vec4 color = texture(source[0], texCoord);
#ifdef invert
  fragColor = vec4(vec3(invert) - color.rgb, 1.0);
#else
  fragColor = color;
#endif
}
)";

// The pixmap's texels, top row first: orange, sky / green, violet.
const uint32_t quadrantColours[4] = {0xff8000, 0x00c0ff, 0x40ff20, 0x8020c0};

// A 2x2 PNG of them, 8-bit RGB.
auto quadrantsPNG() -> std::string {
  // Each row is one filter byte and two RGB triples, 7 bytes, so the image is 14 bytes before
  // compression. For 0xff8000 the shifts give ff, 80, 00, the cast keeping only the low byte.
  tarquil::test::Bytes rows;
  for(uint32_t y = 0; y < 2; y++) {
    rows.push_back(0);  // no row filter
    for(uint32_t x = 0; x < 2; x++) {
      for(uint32_t shift : {16, 8, 0}) rows.push_back(uint8_t(quadrantColours[y * 2 + x] >> shift));
    }
  }
  tarquil::test::PngWriter png;
  // Width, height, 8 bits a channel, and colour type 2, which in PNG is RGB without alpha.
  png.header(2, 2, 8, 2).image(rows).end();
  return std::string(png.bytes.begin(), png.bytes.end());
}
}

TEST(VideoWGL, NotReadyWithoutAWindow) {
  ProbeVideo video;
  // A failed create still leaves the driver installed, so its name and capabilities can be
  // queried. The calls below must tolerate having no context: acquire gives a null buffer and
  // setShader still returns true.
  EXPECT_FALSE(video.create("OpenGL 3.2"));
  EXPECT_EQ(video.driver(), "OpenGL 3.2");
  EXPECT_FALSE(video.ready());
  EXPECT_TRUE(video.hasFullScreen() && video.hasMonitor() && video.hasContext() && video.hasBlocking() && video.hasFlush() && video.hasShader());
  EXPECT_FALSE(video.hasExclusive());
  EXPECT_FALSE(video.acquire(256, 224).data);
  video.output(256, 224);
  video.clear();
  EXPECT_TRUE(video.setShader("None"));
}

TEST(VideoWGL, KnownFramesWithoutAShaderReadBackExactly) {
  for(auto [width, height] : {std::pair{256u, 224u}, std::pair{512u, 448u}}) {
    // Declared before the video so that it is destroyed after it: the driver works on this
    // window's context until its own destruction.
    TestWindow window(width, height);
    ProbeVideo video;
    auto& driver = windowed(video, window);
    EXPECT_GE(VideoWGL::version(), 32u);
    ASSERT_TRUE(video.setShader("None"));
    EXPECT_EQ(driver.filter, (uint32_t)GL_NEAREST);
    // Window, frame and output share one size, so each texel maps to one pixel and an exact
    // comparison is possible.
    auto back = frame(video, width, height, width, height);
    EXPECT_EQ(kestrin::test::mismatches(back, width, height, 0, 0), 0u) << width << "x" << height;
  }
}

TEST(VideoWGL, CentredWithHalfPixelShiftOnOddDifferences) {
  TestWindow window(301, 251);
  ProbeVideo video;
  windowed(video, window);
  ASSERT_TRUE(video.setShader("None"));
  auto back = frame(video, 256, 224, 256, 224);
  // 45 and 27 spare pixels: the shift moves left and down (OpenGL's y points
  // up), so the picture starts at 22, 14 from the top-left, on pixel edges.
  EXPECT_EQ(kestrin::test::mismatches(back, 256, 224, 22, 14), 0u);
  // Columns 21 and 278 (22 + 256) are the first ones outside the picture on either side, and must
  // be black.
  EXPECT_EQ(back(21, 100), 0u);
  EXPECT_EQ(back(278, 100), 0u);
}

TEST(VideoWGL, OutputSizeZeroFillsTheWindow) {
  TestWindow window(512, 448);
  ProbeVideo video;
  windowed(video, window);
  ASSERT_TRUE(video.setShader("None"));
  auto back = frame(video, 256, 224, 0, 0);
  uint32_t wrong = 0;
  for(uint32_t y = 0; y < 448; y++) {
    // Halving the coordinates maps each 2x2 block to one source pixel: (510, 446) to (511, 447)
    // all expect pixel (255, 223). Counting gives one failure message instead of one per pixel.
    for(uint32_t x = 0; x < 512; x++) wrong += back(x, y) != kestrin::test::knownPixel(x / 2, y / 2, 256);
  }
  EXPECT_EQ(wrong, 0u) << "twice the frame's size, nearest, over the whole window";
}

TEST(VideoWGL, AcquireKeepsTheBufferForTheSameSize) {
  TestWindow window(256, 224);
  ProbeVideo video;
  windowed(video, window);
  auto first = video.acquire(256, 224);
  ASSERT_TRUE(first.data);
  // The pitch is in bytes, four per pixel: 256 * 4 = 1024 here and 320 * 4 = 1280 below.
  EXPECT_EQ(first.pitch, 1024u);
  // A mark that shows whether the second acquire hands back the same memory with its contents
  // untouched.
  first.data[5] = 0x123456;
  auto again = video.acquire(256, 224);
  EXPECT_EQ(again.data, first.data);
  EXPECT_EQ(again.data[5], 0x123456u);
  auto other = video.acquire(320, 240);
  ASSERT_TRUE(other.data);
  EXPECT_EQ(other.pitch, 1280u);
  // A new size must start zeroed. ASSERT stops at the first bad pixel rather than reporting up to
  // 76800.
  for(uint32_t n = 0; n < 320 * 240; n++) ASSERT_EQ(other.data[n], 0u);
}

TEST(VideoWGL, ShaderFolderPassWithSettingsAndHistory) {
  ShaderFolder folder("tarquil-invert.shader");
  // The setting is repeated on purpose: it must end up as a single entry, and the 0.0 in the
  // middle must not be the value kept.
  folder.write("manifest.qel",
    "settings\n  invert: 1.0\n  invert: 0.0\n  invert: 1.0\n"
    "input\n  history: 2\n  filter: nearest\n"
    "program\n  filter: nearest\n  width: 100%\n  height: 100%\n  modulo: 2\n  fragment: invert.fs\n");
  folder.write("invert.fs", invertFragment);
  TestWindow window(256, 224);
  ProbeVideo video;
  auto& driver = windowed(video, window);
  ASSERT_TRUE(video.setShader(molv::string{folder.path.c_str()}));
  ASSERT_EQ(driver.programs.size(), 1u);
  EXPECT_EQ(driver.history.size(), 2u);
  EXPECT_EQ(driver.settings.size(), 1u);
  EXPECT_EQ(driver.programs[0].modulo, 2u);
  EXPECT_TRUE(driver.programs[0].fragmentShader) << "the preprocessed source compiled";
  for(uint32_t n = 0; n < 3; n++) {
    auto back = frame(video, 256, 224, 256, 224);
    uint32_t wrong = 0;
    for(uint32_t y = 0; y < 224; y++) {
      // In 8 bits, 1.0 - c is 255 - c, which is the bitwise complement: 0x12 becomes 0xed. The
      // mask clears the alpha bits that the complement sets, since BackBuffer returns none.
      for(uint32_t x = 0; x < 256; x++) wrong += back(x, y) != (~kestrin::test::knownPixel(x, y, 256) & 0xffffff);
    }
    EXPECT_EQ(wrong, 0u) << "frame " << n;
    // The phase counts drawn frames modulo 2, so it reads 1, 0, 1 after the three frames.
    EXPECT_EQ(driver.programs[0].phase, (n + 1) % 2);
    EXPECT_EQ(driver.programs[0].width, 256u) << "100% of the source";
  }
  EXPECT_EQ(driver.history[0].width, 256u) << "both history entries refilled at the input's size";
  EXPECT_EQ(driver.history[1].width, 256u);

  // Back to none: no passes, no history.
  ASSERT_TRUE(video.setShader("None"));
  EXPECT_EQ(driver.programs.size(), 0u);
  EXPECT_EQ(driver.history.size(), 0u);
}

TEST(VideoWGL, HistoryHoldsThePreviousInputOnItsOwnUnits) {
  ShaderFolder folder("tarquil-history.shader");
  folder.write("manifest.qel", "input\n  history: 2\n  filter: nearest\nprogram\n  filter: nearest\n  width: 100%\n  height: 100%\n  fragment: previous.fs\n");
  // Both sampler arrays are used in one pass, so a texture unit shared between them would show the
  // wrong image. If either count is wrong the shader shows the current frame, which fails the
  // comparisons below.
  folder.write("previous.fs", R"(#version 150
uniform sampler2D history[2];
uniform sampler2D source[];
uniform int historyLength;
uniform int sourceLength;
in Vertex { vec2 texCoord; };
out vec4 fragColor;
void main() {
  // The frame before this one, and only while the counts are as expected.
  bool counts = historyLength == 2 && sourceLength == 1;
  fragColor = counts ? texture(history[0], texCoord) : texture(source[0], texCoord);
}
)");
  TestWindow window(256, 224);
  ProbeVideo video;
  auto& driver = windowed(video, window);
  ASSERT_TRUE(video.setShader(molv::string{folder.path.c_str()}));
  // Draws an opaque black frame and, like frame(), reads it back before the swap. Black reads as 0
  // once alpha is masked off.
  auto blank = [&] {
    auto acquired = video.acquire(256, 224);
    for(uint32_t n = 0; n < 256 * 224; n++) acquired.data[n] = 0xff000000;
    driver.draw(256, 224);
    BackBuffer back(256, 224);
    SwapBuffers(driver.deviceContext);
    return back;
  };
  // The readback is dropped because no earlier input exists yet; this frame only puts the known
  // picture into the history.
  frame(video, 256, 224, 256, 224);
  auto second = blank();
  EXPECT_EQ(kestrin::test::mismatches(second, 256, 224, 0, 0), 0u) << "the known frame, one frame late";
  auto third = frame(video, 256, 224, 256, 224);
  EXPECT_EQ(third(100, 100), 0u) << "now the blank frame";
}

TEST(VideoWGL, HostileManifestsAreRefusedAndLoadLikeBlur) {
  // 4000000000 still fits an unsigned 32-bit integer, so it reaches the limit check unwrapped.
  // 16384 x 16384 texels at four bytes are 1 GiB, and 100000000% of a 256-pixel source is 256
  // million pixels.
  struct Case { const char* name; const char* manifest; } cases[] = {
    {"history", "input\n  history: 4000000000\nprogram\n  width: 256\n"},
    {"huge-pass", "program\n  width: 16384\n  height: 16384\n"},
    {"integer-input", "input\n  format: r32i\nprogram\n  width: 256\n"},
    {"relative-growth", "program\n  width: 100000000%\n"},
  };
  TestWindow window(256, 224);
  ProbeVideo video;
  auto& driver = windowed(video, window);
  for(auto& c : cases) {
    ShaderFolder folder((std::string("tarquil-hostile-") + c.name + ".shader").c_str());
    folder.write("manifest.qel", c.manifest);
    // Refusal is not reported through the return value, which stays true; it shows in the empty
    // pass and history lists and the linear filter.
    ASSERT_TRUE(video.setShader(molv::string{folder.path.c_str()}));
    EXPECT_EQ(driver.programs.size(), 0u) << c.name;
    EXPECT_EQ(driver.history.size(), 0u) << c.name;
    EXPECT_EQ(driver.filter, (uint32_t)GL_LINEAR) << c.name;
    EXPECT_EQ(driver.OpenGLTexture::format, (uint32_t)GL_RGBA8) << c.name;
    auto back = frame(video, 256, 224, 256, 224);
    // Linear filtering still gives exact colours here, because at 1:1 every sample falls on a
    // texel centre.
    EXPECT_EQ(kestrin::test::mismatches(back, 256, 224, 0, 0), 0u) << c.name << ": the picture still shows";
    ASSERT_TRUE(video.setShader("Blur"));
  }
}

TEST(VideoWGL, ShaderThatFailsToCompileLeavesThePictureVisible) {
  ShaderFolder folder("tarquil-broken.shader");
  folder.write("manifest.qel", "program\n  fragment: broken.fs\n  width: 100%\n  height: 100%\n");
  folder.write("broken.fs", "#version 150\nvoid main() { this is not glsl }\n");
  TestWindow window(256, 224);
  ProbeVideo video;
  auto& driver = windowed(video, window);
  ASSERT_TRUE(video.setShader(molv::string{folder.path.c_str()}));
  ASSERT_EQ(driver.programs.size(), 1u);
  // The pass itself stays in the list; only its fragment stage is 0.
  EXPECT_EQ(driver.programs[0].fragmentShader, 0u) << "the failed stage is left out";
  // The pixels are not compared: frame() itself expects acquire and draw to succeed with the
  // incomplete pass.
  frame(video, 256, 224, 256, 224);
  EXPECT_TRUE(video.ready());
}

TEST(VideoWGL, FullScreenOnItsOwnWindowReportsTheMonitorSize) {
  TestWindow window(256, 224);
  ProbeVideo video;
  auto& driver = windowed(video, window);
  ASSERT_TRUE(video.setFullScreen(true));
  ASSERT_TRUE(video.ready());
  wchar_t name[64] = {};
  // The class name shows that the driver now draws in a window it made, not in the TestWindow.
  GetClassNameW(driver.window, name, 64);
  EXPECT_STREQ(name, L"VideoOpenGL32_Window");
  auto primary = Video::monitor("Primary");
  auto size = video.size();
  EXPECT_EQ(int32_t(size.width), primary.width);
  EXPECT_EQ(int32_t(size.height), primary.height);
  ASSERT_TRUE(video.setShader("None"));
  auto back = frame(video, 256, 224, 512, 448);
  // The 512x448 output is centred: a 1920x1080 monitor gives 704 and 316. On a monitor smaller
  // than the output the offsets go negative and BackBuffer's marker counts as wrong.
  int32_t ox = (primary.width - 512) / 2, oy = (primary.height - 448) / 2;
  uint32_t wrong = 0;
  // Steps of 2 read one pixel from each doubled block, enough to cover every source pixel once.
  for(int32_t y = 0; y < 448; y += 2) {
    for(int32_t x = 0; x < 512; x += 2) wrong += back(ox + x, oy + y) != kestrin::test::knownPixel(x / 2, y / 2, 256);
  }
  EXPECT_EQ(wrong, 0u);
  ASSERT_TRUE(video.setFullScreen(false));
  // Leaving full screen drops the driver's own window, and it must be ready again on the context
  // given at the start.
  EXPECT_FALSE(driver.window);
  EXPECT_TRUE(video.ready());
}

// A pass that shows only its pixmap: the 2x2 image over the whole picture,
// one colour per quadrant. An r32ui pixmap holds each ARGB texel as one
// integer; uploading it in the pass's own format (rgba8) would fail on the
// integer texture and leave it black.
TEST(VideoWGL, PixmapColoursReachThePicture) {
  struct Case { const char* name; const char* format; const char* fragment; } cases[] = {
    {"rgba8", "", R"(#version 150
uniform sampler2D pixmap[1];
uniform int pixmapLength;
in Vertex { vec2 texCoord; };
out vec4 fragColor;
void main() {
  fragColor = pixmapLength == 1 ? vec4(texture(pixmap[0], texCoord).rgb, 1.0) : vec4(0.0);
}
)"},
    {"r32ui", "    format: r32ui\n", R"(#version 150
uniform usampler2D pixmap[1];
uniform vec4 pixmapSize[1];
in Vertex { vec2 texCoord; };
out vec4 fragColor;
void main() {
  uint texel = texture(pixmap[0], texCoord).r;
  vec3 colour = vec3((texel >> 16) & 255u, (texel >> 8) & 255u, texel & 255u) / 255.0;
  fragColor = pixmapSize[0].xy == vec2(2.0) ? vec4(colour, 1.0) : vec4(0.0);
}
)"},
  };
  TestWindow window(256, 224);
  ProbeVideo video;
  auto& driver = windowed(video, window);
  for(auto& c : cases) {
    ShaderFolder folder((std::string("tarquil-pixmap-") + c.name + ".shader").c_str());
    // The format line is indented deeper than "pixmap:", so it belongs to the pixmap and not to
    // the pass.
    folder.write("manifest.qel", std::string("program\n  filter: nearest\n  width: 100%\n  height: 100%\n  fragment: pixmap.fs\n"
      "  pixmap: quadrants.png\n") + c.format);
    folder.write("pixmap.fs", c.fragment);
    folder.write("quadrants.png", quadrantsPNG());
    ASSERT_TRUE(video.setShader(molv::string{folder.path.c_str()})) << c.name;
    ASSERT_EQ(driver.programs.size(), 1u) << c.name;
    ASSERT_EQ(driver.programs[0].pixmaps.size(), 1u) << c.name;
    EXPECT_TRUE(driver.programs[0].fragmentShader) << c.name;
    auto back = frame(video, 256, 224, 256, 224);
    for(uint32_t y = 0; y < 224; y += 7) {
      for(uint32_t x = 0; x < 256; x += 5) {
        // The index is row * 2 + column: (200, 50) gives 0 * 2 + 1, sky. Steps of 7 land exactly
        // on row 112, the first of the lower half.
        uint32_t expected = quadrantColours[(y >= 112) * 2 + (x >= 128)];
        ASSERT_EQ(back(x, y), expected) << c.name << " at " << x << ", " << y;
      }
    }
    ASSERT_TRUE(video.setShader("None"));
  }
}

// Loading stops at the first name the lookup cannot find (initialize then
// reports not ready); the real lookup afterwards loads them all again.
TEST(VideoWGL, EntryPointLoadingStopsAtAMissingName) {
  TestWindow window(256, 224);
  ProbeVideo video;
  windowed(video, window);
  // Static, so the lambda can read it without a capture.
  static const char* hidden = nullptr;
  auto lookup = [](const char* name) -> void* {
    if(hidden && !strcmp(name, hidden)) return nullptr;
    return (void*)wglGetProcAddress(name);
  };
  // glActiveTexture has to stay last, since the two checks after the loop look at the state its
  // failed load leaves behind: its own pointer null, although windowed() had set it, and the
  // earlier ones filled in.
  for(auto name : {"glCreateProgram", "glBindFragDataLocation", "glActiveTexture"}) {
    hidden = name;
    EXPECT_FALSE(loadGLEntryPoints(lookup)) << name;
  }
  EXPECT_FALSE(kestrin::glActiveTexture) << "the last name alone fails loading";
  EXPECT_TRUE(kestrin::glFramebufferTexture2D) << "every name before it was set";
  hidden = nullptr;
  // The pointers are shared at namespace level, so the full reload restores them before the video
  // is destroyed and other tests run.
  EXPECT_TRUE(loadGLEntryPoints(lookup));
  EXPECT_TRUE(kestrin::glActiveTexture);
}
