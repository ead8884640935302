// "DirectDraw 7.0": known frames read back by locking the primary surface.

#include <gtest/gtest.h>

#include <kestrin/video/directdraw.hpp>

#include <vector>

#include "frame.hpp"

using namespace kestrin;
using kestrin::test::ProbeVideo;
using kestrin::test::TestWindow;

namespace {
// The window's client area as the primary surface holds it.
struct Primary {
  Primary(IDirectDrawSurface7* screen, HWND window) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT client{};
    GetClientRect(window, &client);
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof(description);
    if(FAILED(screen->Lock(nullptr, &description, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) return;
    width = client.right, height = client.bottom;
    for(int32_t y = 0; y < height; y++) {
      auto line = (const uint32_t*)((const uint8_t*)description.lpSurface + (origin.y + y) * description.lPitch) + origin.x;
      pixels.insert(pixels.end(), line, line + width);
    }
    screen->Unlock(nullptr);
  }
  auto operator()(int32_t x, int32_t y) const -> uint32_t {
    if(x < 0 || y < 0 || x >= width || y >= height) return 0xdeadbeef;
    return pixels[y * width + x] & 0xffffff;
  }
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

auto present(Video& video, uint32_t width, uint32_t height, uint32_t outWidth, uint32_t outHeight) -> Video::Acquired {
  auto acquired = video.acquire(width, height);
  EXPECT_TRUE(acquired.data);
  if(acquired.data) kestrin::test::drawKnownFrame(acquired, width, height);
  video.release();
  video.output(outWidth, outHeight);
  return acquired;
}
}

TEST(VideoDirectDraw, NotReadyWithoutAWindow) {
  ProbeVideo video;
  EXPECT_FALSE(video.create("DirectDraw 7.0"));
  EXPECT_EQ(video.driver(), "DirectDraw 7.0");
  EXPECT_EQ(video.shader(), "Blur") << "create sets the shader";
  EXPECT_FALSE(video.ready());
  EXPECT_TRUE(video.hasBlocking());
  EXPECT_FALSE(video.hasExclusive() || video.hasShader() || video.hasFlush());
  EXPECT_FALSE(video.acquire(256, 224).data);
  video.output(256, 224);
  video.clear();
}

TEST(VideoDirectDraw, KnownFramesReadBackFromThePrimary) {
  TestWindow window(512, 448);
  ProbeVideo video;
  video.create("DirectDraw 7.0");
  ASSERT_TRUE(video.setContext(window.context()));
  ASSERT_TRUE(video.ready());
  auto& driver = video.as<VideoDirectDraw>();
  EXPECT_EQ(driver.surfaceWidth, 256u);
  DDSURFACEDESC2 description{};
  description.dwSize = sizeof(description);
  driver.raster->GetSurfaceDesc(&description);
  EXPECT_TRUE(VideoDirectDraw::frameLayout(description.ddpfPixelFormat)) << "32 bits, ff0000 ff00 ff";

  present(video, 256, 224, 256, 224);
  Primary first(driver.screen, window.handle);
  EXPECT_EQ(kestrin::test::mismatches(first, 256, 224, 128, 112), 0u);
  EXPECT_EQ(first(127, 200), 0u);

  present(video, 512, 448, 512, 448);
  EXPECT_EQ(driver.surfaceWidth, 512u) << "exactly the frame's size";
  EXPECT_EQ(driver.surfaceHeight, 448u);
  Primary second(driver.screen, window.handle);
  EXPECT_EQ(kestrin::test::mismatches(second, 512, 448, 0, 0), 0u);

  // A smaller frame keeps the surface and blits only its top-left part.
  video.clear();
  present(video, 256, 224, 256, 224);
  EXPECT_EQ(driver.surfaceWidth, 512u);
  Primary third(driver.screen, window.handle);
  EXPECT_EQ(kestrin::test::mismatches(third, 256, 224, 128, 112), 0u);
  EXPECT_EQ(third(100, 100), 0u) << "cleared around it";
}

TEST(VideoDirectDraw, FullScreenWindowAndBoundedVerticalBlankWait) {
  TestWindow window(256, 224);
  ProbeVideo video;
  video.create("DirectDraw 7.0");
  ASSERT_TRUE(video.setContext(window.context()));
  ASSERT_TRUE(video.setBlocking(true));
  ASSERT_TRUE(video.setFullScreen(true));
  auto& driver = video.as<VideoDirectDraw>();
  ASSERT_TRUE(video.ready());
  wchar_t name[64] = {};
  GetClassNameW(driver.window, name, 64);
  EXPECT_STREQ(name, L"VideoDirectDraw7_Window");
  auto primary = Video::monitor("Primary");
  auto size = video.size();
  EXPECT_EQ(int32_t(size.width), primary.width);
  for(uint32_t n = 0; n < 5; n++) present(video, 256, 224, 256, 224);
  Primary screen(driver.screen, driver.window);
  EXPECT_EQ(kestrin::test::mismatches(screen, 256, 224, (primary.width - 256) / 2, (primary.height - 224) / 2, 2), 0u);
  ASSERT_TRUE(video.setFullScreen(false));
  EXPECT_FALSE(driver.window);
  EXPECT_EQ(driver.outputWindow, window.handle);
}
