// "GDI": known frames read back from the window with GetPixel.

#include <gtest/gtest.h>

#include <kestrin/video/gdi.hpp>

#include "frame.hpp"

using namespace kestrin;
using kestrin::test::ProbeVideo;
using kestrin::test::TestWindow;

namespace {
// Puts known frames through the GDI driver and reads them back from the window itself, so the
// whole way from buffer to screen is checked. present() acquires, draws, releases and outputs one
// frame; a WindowPixels made on the output window then serves as the reader for mismatches() or
// for single lookups. The tests also look at the driver's bitmap, header and window handles to see
// what is reused, replaced or destroyed. A WindowPixels holds a device context and gives it back
// when it goes.
struct WindowPixels {
  explicit WindowPixels(HWND window) : window(window), dc(GetDC(window)) {}
  ~WindowPixels() { ReleaseDC(window, dc); }
  auto operator()(int32_t x, int32_t y) const -> uint32_t {
    // A COLORREF has red in its lowest byte, so the channels are put in the known frame's order:
    // 0x0000ff becomes 0xff0000. Outside the visible area GetPixel gives CLR_INVALID, which comes
    // out as white, 0xffffff, and not as black.
    COLORREF color = GetPixel(dc, x, y);
    return GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color);
  }
  HWND window;
  HDC dc;
};

// Returns early with the null buffer and reports no failure, which is left to the caller. After
// success the pointer serves only for comparison, since the buffer has been released.
auto present(Video& video, uint32_t width, uint32_t height, uint32_t outWidth, uint32_t outHeight) -> Video::Acquired {
  auto acquired = video.acquire(width, height);
  if(!acquired.data) return acquired;
  kestrin::test::drawKnownFrame(acquired, width, height);
  video.release();
  video.output(outWidth, outHeight);
  return acquired;
}
}

TEST(VideoGDI, NotReadyWithoutAWindowAndReadyWithOne) {
  ProbeVideo video;
  EXPECT_FALSE(video.create("GDI"));
  EXPECT_EQ(video.driver(), "GDI");
  EXPECT_FALSE(video.ready());
  EXPECT_EQ(video.shader(), "None") << "create sets the shader";
  EXPECT_TRUE(video.hasFullScreen() && video.hasMonitor() && video.hasContext());
  EXPECT_FALSE(video.hasExclusive() || video.hasFlush() || video.hasShader() || video.hasBlocking());
  EXPECT_FALSE(video.acquire(256, 224).data) << "nothing to draw into";
  video.output(256, 224);

  // The same video object goes on from not ready to ready, without a second create().
  TestWindow window(256, 224);
  ASSERT_TRUE(video.setContext(window.context()));
  EXPECT_TRUE(video.ready());
  auto size = video.size();
  EXPECT_EQ(size.width, 256u);
  EXPECT_EQ(size.height, 224u);
}

TEST(VideoGDI, KnownFramesReadBackExactly) {
  for(auto [width, height] : {std::pair{256u, 224u}, std::pair{512u, 448u}}) {
    TestWindow window(width, height);
    ProbeVideo video;
    video.create("GDI");
    ASSERT_TRUE(video.setContext(window.context()));
    auto acquired = present(video, width, height, width, height);
    ASSERT_TRUE(acquired.data);
    EXPECT_EQ(acquired.pitch, width * 4);
    auto& driver = video.as<VideoGDI>();
    // A negative height in the header means that the first row in memory is the top one.
    EXPECT_EQ(driver.info.bmiHeader.biHeight, -int32_t(height)) << "rows top-down";
    EXPECT_EQ(driver.info.bmiHeader.biSizeImage, width * height * 4);
    WindowPixels pixels(window.handle);
    // Reads every third pixel both ways. A shift by one pixel still shows, because blue changes by
    // 3 per column and by 7 per row.
    EXPECT_EQ(kestrin::test::mismatches(pixels, width, height, 0, 0, 3), 0u) << width << "x" << height;
  }
}

TEST(VideoGDI, SmallerOutputIsCentredLargerIsCutByTheWindow) {
  TestWindow window(300, 250);
  ProbeVideo video;
  video.create("GDI");
  ASSERT_TRUE(video.setContext(window.context()));
  present(video, 256, 224, 256, 224);
  WindowPixels pixels(window.handle);
  // Offsets are (300 - 256) / 2 = 22 and (250 - 224) / 2 = 13, so column 21 and row 12 below are
  // the last ones outside the picture.
  EXPECT_EQ(kestrin::test::mismatches(pixels, 256, 224, 22, 13, 3), 0u);
  EXPECT_EQ(pixels(21, 100), 0u) << "left of the picture stays black";
  EXPECT_EQ(pixels(150, 12), 0u) << "above the picture stays black";

  // A 2x picture in a 300x250 window: drawn at -106, -99, each pixel doubled.
  present(video, 256, 224, 512, 448);
  int32_t ox = (300 - 512) / 2, oy = (250 - 448) / 2;
  EXPECT_EQ(ox, -106);
  uint32_t wrong = 0;
  for(int32_t y = 0; y < 250; y += 5) {
    for(int32_t x = 0; x < 300; x += 5) {
      // Both offsets are negative, so the differences never are. Window pixel (0, 0) shows frame
      // pixel (106 / 2, 99 / 2) = (53, 49).
      uint32_t sx = (x - ox) / 2, sy = (y - oy) / 2;
      if(pixels(x, y) != kestrin::test::knownPixel(sx, sy, 256)) wrong++;
    }
  }
  EXPECT_EQ(wrong, 0u);
}

TEST(VideoGDI, SameSizeReusesTheBitmapNewSizeStartsBlack) {
  TestWindow window(256, 224);
  ProbeVideo video;
  video.create("GDI");
  ASSERT_TRUE(video.setContext(window.context()));
  auto& driver = video.as<VideoGDI>();
  auto first = present(video, 256, 224, 256, 224);
  HBITMAP bitmap = driver.bitmap;
  auto again = video.acquire(256, 224);
  EXPECT_EQ(again.data, first.data);
  EXPECT_EQ(driver.bitmap, bitmap);
  // Index 1000 is row 3, column 232: the black bar with blue (232 * 3 + 3 * 7) & 0xff = 0xcd, so
  // 0xff0000cd.
  EXPECT_EQ(again.data[1000], 0xff000000 | kestrin::test::knownPixel(1000 % 256, 1000 / 256, 256)) << "contents kept";
  video.release();

  auto other = video.acquire(128, 112);
  ASSERT_TRUE(other.data);
  EXPECT_EQ(other.pitch, 128u * 4);
  EXPECT_EQ(driver.width, 128u);
  for(uint32_t n = 0; n < 128 * 112; n++) ASSERT_EQ(other.data[n], 0u) << "the new buffer starts black";
  video.release();
  video.output(256, 224);
  WindowPixels pixels(window.handle);
  // The first frame had left 0xff003c here, so 0 proves that the undrawn new buffer was really put
  // on the window.
  EXPECT_EQ(pixels(128, 100), 0u);
}

TEST(VideoGDI, FullScreenWindowCoversThePrimaryMonitorAndSurvivesAltF4) {
  TestWindow window(256, 224);
  ProbeVideo video;
  video.create("GDI");
  ASSERT_TRUE(video.setContext(window.context()));
  // An unknown name is accepted, and the checks below expect the primary monitor in its place.
  ASSERT_TRUE(video.setMonitor("no such monitor"));
  ASSERT_TRUE(video.setFullScreen(true));
  auto& driver = video.as<VideoGDI>();
  ASSERT_TRUE(driver.window);
  EXPECT_EQ(driver.outputWindow, driver.window);
  wchar_t name[64] = {};
  GetClassNameW(driver.window, name, 64);
  EXPECT_STREQ(name, L"VideoGDI_Window");
  EXPECT_TRUE(GetWindowLongW(driver.window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  auto primary = Video::monitor("Primary");
  auto size = video.size();
  EXPECT_EQ(int32_t(size.width), primary.width);
  EXPECT_EQ(int32_t(size.height), primary.height);
  EXPECT_EQ(driver.monitorWidth, primary.width);

  // The last argument is built as for a real key press: repeat count 1, scan code 0x3e from bit 16
  // and bit 29 for Alt held down. Default handling would turn it into a request to close the
  // window.
  SendMessageW(driver.window, WM_SYSKEYDOWN, VK_F4, 1 | (0x3e << 16) | (1 << 29));
  kestrin::test::pump();
  EXPECT_TRUE(IsWindow(driver.window));

  present(video, 256, 224, 512, 448);
  WindowPixels pixels(driver.window);
  int32_t ox = (primary.width - 512) / 2, oy = (primary.height - 448) / 2;
  // At double size, frame pixel (17, 30) starts 34 columns and 60 rows into the picture; its
  // colour is 0xffff05.
  EXPECT_EQ(pixels(ox + 2 * 17, oy + 2 * 30), kestrin::test::knownPixel(17, 30, 256));

  // Kept because the driver's own field changes when full screen ends, while IsWindow needs the
  // old handle.
  HWND own = driver.window;
  ASSERT_TRUE(video.setFullScreen(false));
  EXPECT_FALSE(IsWindow(own)) << "the full-screen window goes with full screen";
  EXPECT_EQ(driver.outputWindow, window.handle);
}

TEST(VideoGDI, FocusFollowsTheOutputWindow) {
  TestWindow window(256, 224);
  ProbeVideo video;
  video.create("GDI");
  ASSERT_TRUE(video.setContext(window.context()));
  HWND child = CreateWindowW(L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window.handle, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetFocus(child);
  // Focus on a child of the output window counts as focus on the window itself.
  EXPECT_TRUE(video.focused());
  TestWindow other(64, 64);
  SetFocus(other.handle);
  EXPECT_FALSE(video.focused());
  DestroyWindow(child);
}
