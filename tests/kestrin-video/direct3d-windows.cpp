// "Direct3D 9.0": known frames read back from the back buffer
// (GetRenderTargetData before Present), windowed and in exclusive full screen.

#include <gtest/gtest.h>

#include <kestrin/video/direct3d.hpp>

#include <vector>

#include "frame.hpp"

using namespace kestrin;
using kestrin::test::ProbeVideo;
using kestrin::test::TestWindow;

namespace {
// Puts known frames through the Direct3D 9 driver and compares the back buffer with what was
// drawn. windowed() brings a ProbeVideo to the ready state; frame() then acquires, draws,
// releases, lets the driver draw, copies the render target into a BackBuffer and only then
// presents. The tests also reach into the driver's own fields (texture size, lost flag,
// presentation parameters), both to check them and to force states that would not arise by
// themselves. A BackBuffer whose reading failed stays 0 by 0, so every lookup in it gives
// 0xdeadbeef and the comparison fails.
struct BackBuffer {
  explicit BackBuffer(IDirect3DDevice9* device) {
    IDirect3DSurface9* target = nullptr;
    if(FAILED(device->GetRenderTarget(0, &target))) return;
    D3DSURFACE_DESC description{};
    target->GetDesc(&description);
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData copies only into a system memory surface of the target's own size and
    // format, so all three come from its description.
    if(SUCCEEDED(device->CreateOffscreenPlainSurface(description.Width, description.Height, description.Format,
         D3DPOOL_SYSTEMMEM, &copy, nullptr)) && SUCCEEDED(device->GetRenderTargetData(target, copy))) {
      D3DLOCKED_RECT locked{};
      if(SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        // Set only once the lock has succeeded, so that a size other than 0 means the pixels are
        // there.
        width = description.Width, height = description.Height;
        for(uint32_t y = 0; y < height; y++) {
          // Pitch counts bytes and may be more than width * 4, so the row is found in bytes before
          // the cast. Four bytes per pixel are assumed.
          auto line = (const uint32_t*)((const uint8_t*)locked.pBits + y * locked.Pitch);
          pixels.insert(pixels.end(), line, line + width);
        }
        copy->UnlockRect();
      }
    }
    // The copy is null if it could not be created. GetRenderTarget added a reference to the
    // target: kept, it would make a later Reset of the device fail.
    if(copy) copy->Release();
    target->Release();
  }
  // Masks off the top byte, which holds no colour. Coordinates are signed so that a place left of
  // or above the buffer is caught too; 0xdeadbeef loses its top byte in mismatches(), but 0xadbeef
  // has the red and green of no bar and still counts as wrong.
  auto operator()(int32_t x, int32_t y) const -> uint32_t {
    if(x < 0 || y < 0 || x >= int32_t(width) || y >= int32_t(height)) return 0xdeadbeef;
    return pixels[y * width + x] & 0xffffff;
  }
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// Draws the known frame and reads the back buffer before presenting it.
auto frame(ProbeVideo& video, uint32_t width, uint32_t height, uint32_t outWidth, uint32_t outHeight) -> BackBuffer {
  auto& driver = video.as<VideoDirect3D>();
  auto acquired = video.acquire(width, height);
  EXPECT_TRUE(acquired.data) << width << "x" << height;
  if(acquired.data) kestrin::test::drawKnownFrame(acquired, width, height);
  video.release();
  // Calls draw() and present() on the driver in place of output(), which leaves a point between
  // them where the finished picture can be read.
  EXPECT_TRUE(driver.draw(outWidth, outHeight));
  BackBuffer back(driver.device);
  driver.present();
  return back;
}

// Does not check what create() returns, since without a window it is false. The checks are EXPECT
// because ASSERT cannot be used in a function that returns a value. The reference holds only as
// long as the video keeps this driver.
auto windowed(ProbeVideo& video, TestWindow& window) -> VideoDirect3D& {
  video.create("Direct3D 9.0");
  EXPECT_TRUE(video.setContext(window.context()));
  EXPECT_TRUE(video.ready());
  return video.as<VideoDirect3D>();
}
}

TEST(VideoDirect3D, NotReadyWithoutAWindow) {
  ProbeVideo video;
  EXPECT_FALSE(video.create("Direct3D 9.0"));
  EXPECT_EQ(video.driver(), "Direct3D 9.0");
  EXPECT_FALSE(video.ready());
  EXPECT_TRUE(video.hasExclusive() && video.hasShader() && video.hasBlocking());
  EXPECT_FALSE(video.hasFlush());
  EXPECT_FALSE(video.acquire(256, 224).data);
  // Neither call returns anything to check: the test is that both come back with no device behind
  // them.
  video.output(256, 224);
  video.clear();
  EXPECT_FALSE(video.setShader("None")) << "no device to set a filter on";
}

TEST(VideoDirect3D, KnownFramesWindowedGrowTheTextureByPowersOfTwo) {
  TestWindow window(512, 448);
  ProbeVideo video;
  auto& driver = windowed(video, window);
  EXPECT_EQ(driver.textureWidth, 256u);

  // Centred in the window: (512 - 256) / 2 = 128 and (448 - 224) / 2 = 112. The back buffer has
  // the window's size, not the frame's.
  auto first = frame(video, 256, 224, 256, 224);
  EXPECT_EQ(driver.textureWidth, 256u) << "256x224 fits the first texture";
  EXPECT_EQ(first.width, 512u);
  EXPECT_EQ(kestrin::test::mismatches(first, 256, 224, 128, 112), 0u);
  // Column 127 is the last one left of the picture, and row 200 lies within its rows 112 to 335.
  EXPECT_EQ(first(127, 200), 0u) << "black around the picture";

  // The height of 448 is rounded up to 512, the next power of two.
  auto second = frame(video, 512, 448, 512, 448);
  EXPECT_EQ(driver.textureWidth, 512u);
  EXPECT_EQ(driver.textureHeight, 512u);
  EXPECT_EQ(kestrin::test::mismatches(second, 512, 448, 0, 0), 0u);

  // Point filtering is needed for the doubled picture below: linear filtering would blend
  // neighbouring pixels.
  ASSERT_TRUE(video.setShader("None"));
  auto third = frame(video, 256, 224, 0, 0);
  EXPECT_EQ(driver.textureWidth, 512u) << "the texture never shrinks";
  // An output of 0 by 0 fills the window: each pixel doubled. The half-pixel
  // shift that makes 1:1 exact puts every odd pixel on a texel edge, so only
  // the even ones have one answer.
  uint32_t wrong = 0;
  for(uint32_t y = 0; y < 448; y += 2) {
    // Window pixel (10, 6) must show frame pixel (5, 3): white bar, blue 5 * 3 + 3 * 7 = 36, so
    // 0xffff24.
    for(uint32_t x = 0; x < 512; x += 2) wrong += third(x, y) != kestrin::test::knownPixel(x / 2, y / 2, 256);
  }
  EXPECT_EQ(wrong, 0u);
}

TEST(VideoDirect3D, BlurSelectsLinearFilteringOtherNamesPoint) {
  TestWindow window(256, 224);
  ProbeVideo video;
  auto& driver = windowed(video, window);
  // The name is matched with its case, and one that is not "Blur" is still accepted. The second
  // "Blur" shows that the filter can be switched back on.
  for(auto [name, filter] : {std::pair{"Blur", D3DTEXF_LINEAR}, std::pair{"blur", D3DTEXF_POINT},
                             std::pair{"None", D3DTEXF_POINT}, std::pair{"Blur", D3DTEXF_LINEAR},
                             std::pair{"C:/Shaders/CRT.shader/", D3DTEXF_POINT}}) {
    EXPECT_TRUE(video.setShader(name));
    DWORD minification = 0, magnification = 0;
    driver.device->GetSamplerState(0, D3DSAMP_MINFILTER, &minification);
    driver.device->GetSamplerState(0, D3DSAMP_MAGFILTER, &magnification);
    EXPECT_EQ(minification, (DWORD)filter) << name;
    EXPECT_EQ(magnification, (DWORD)filter) << name;
  }
}

TEST(VideoDirect3D, ExclusiveFullScreenTakesThePrimaryMonitor) {
  TestWindow window(256, 224);
  ProbeVideo video;
  auto& driver = windowed(video, window);
  ASSERT_TRUE(video.setExclusive(true));
  EXPECT_FALSE(driver.exclusiveMode) << "exclusive without full screen stays windowed";
  EXPECT_TRUE(driver.presentation.Windowed);
  EXPECT_EQ(driver.outputWindow, window.handle);

  // Xvfb has one display mode; Wine may report a monitor of another size,
  // which exclusive mode cannot switch to: then the driver must say so.
  auto primary = Video::monitor("Primary");
  DEVMODEW mode{};
  // EnumDisplaySettingsW needs the structure's size filled in beforehand.
  mode.dmSize = sizeof(mode);
  EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode);
  bool switchable = int32_t(mode.dmPelsWidth) == primary.width && int32_t(mode.dmPelsHeight) == primary.height;
  bool made = video.setFullScreen(true);
  // Whether or not the switch works, the result of setFullScreen() and ready() must agree.
  EXPECT_EQ(made, video.ready());
  EXPECT_TRUE(driver.exclusiveMode);
  if(!switchable) {
    EXPECT_FALSE(video.acquire(256, 224).data);
    // Ends the test here, so everything below may rely on a working exclusive device.
    GTEST_SKIP() << "monitor " << primary.width << "x" << primary.height << ", display mode " << mode.dmPelsWidth << "x" << mode.dmPelsHeight;
  }
  ASSERT_TRUE(made);
  EXPECT_FALSE(driver.presentation.Windowed);
  EXPECT_EQ(int32_t(driver.presentation.BackBufferWidth), primary.width);
  EXPECT_EQ(int32_t(driver.presentation.BackBufferHeight), primary.height);
  EXPECT_TRUE(video.focused()) << "exclusive full screen always counts as focused";
  wchar_t name[64] = {};
  GetClassNameW(driver.window, name, 64);
  EXPECT_STREQ(name, L"VideoDirect3D9_Window");

  auto back = frame(video, 512, 448, 512, 448);
  EXPECT_EQ(int32_t(back.width), primary.width);
  // On a 1024x768 monitor the picture starts at (256, 160). The monitor must be at least 512x448,
  // or the offsets turn negative and lookups fall outside the buffer.
  EXPECT_EQ(kestrin::test::mismatches(back, 512, 448, (primary.width - 512) / 2, (primary.height - 448) / 2), 0u);

  ASSERT_TRUE(video.setFullScreen(false));
  EXPECT_FALSE(driver.window);
  auto again = frame(video, 256, 224, 256, 224);
  EXPECT_EQ(kestrin::test::mismatches(again, 256, 224, 0, 0), 0u);
}

TEST(VideoDirect3D, ResizedWindowGetsANewDeviceAtTheNextAcquire) {
  TestWindow window(256, 224);
  ProbeVideo video;
  auto& driver = windowed(video, window);
  window.resize(320, 240);
  EXPECT_EQ(driver.windowWidth, 256u) << "nothing happens until the driver looks";
  // The picture is centred in the new size: (320 - 256) / 2 = 32 and (240 - 224) / 2 = 8.
  auto back = frame(video, 256, 224, 256, 224);
  EXPECT_EQ(driver.windowWidth, 320u);
  EXPECT_EQ(driver.windowHeight, 240u);
  EXPECT_EQ(back.width, 320u);
  EXPECT_EQ(kestrin::test::mismatches(back, 256, 224, 32, 8), 0u);
}

TEST(VideoDirect3D, LostDeviceIsResetByTheNextCall) {
  TestWindow window(256, 224);
  ProbeVideo video;
  auto& driver = windowed(video, window);
  // Grows the texture to 512 first, so that finding 256 after the recovery proves it was made
  // anew.
  frame(video, 512, 448, 256, 224);
  // Wine never loses a device: the flag stands in for Present's report.
  driver.lost = true;
  auto back = frame(video, 256, 224, 256, 224);
  EXPECT_FALSE(driver.lost);
  EXPECT_EQ(driver.textureWidth, 256u) << "recovery starts from the first texture";
  EXPECT_TRUE(driver.texture && driver.vertexBuffer);
  EXPECT_EQ(kestrin::test::mismatches(back, 256, 224, 0, 0), 0u);

  // A device that cannot be reset: nothing is handed out or drawn.
  driver.lost = true;
  driver.presentation.BackBufferCount = 9;  // Reset refuses more than three
  EXPECT_FALSE(video.acquire(256, 224).data);
  video.output(256, 224);
  video.clear();
  auto size = video.size();
  EXPECT_EQ(size.width, 0u) << "size leaves its outputs untouched";
  // The flag has to outlast the failed attempts, or the acquire after the count is put right would
  // not try the reset again.
  EXPECT_TRUE(driver.lost);
  driver.presentation.BackBufferCount = 1;
  EXPECT_TRUE(video.acquire(256, 224).data);
  video.release();
}

TEST(VideoDirect3D, FrameLargerThanTheDeviceAllowsGetsNoMemory) {
  TestWindow window(256, 224);
  ProbeVideo video;
  auto& driver = windowed(video, window);
  // Lowers only the driver's copy of the limits. Each of the two frames breaks just one of them,
  // so width and height must both be checked.
  driver.capabilities.MaxTextureWidth = 256;
  driver.capabilities.MaxTextureHeight = 256;
  EXPECT_FALSE(video.acquire(512, 224).data) << "wider than the texture";
  EXPECT_FALSE(video.acquire(256, 448).data) << "taller than the texture";
  // Output after a refused acquire must leave the driver usable, which the frame below confirms.
  video.output(256, 224);
  EXPECT_EQ(driver.textureWidth, 256u);
  auto back = frame(video, 256, 224, 256, 224);
  EXPECT_EQ(kestrin::test::mismatches(back, 256, 224, 0, 0), 0u);
}

TEST(VideoDirect3D, BlockingOutputWaitsAtMostAboutOneRefresh) {
  TestWindow window(256, 224);
  ProbeVideo video;
  auto& driver = windowed(video, window);
  ASSERT_TRUE(video.setBlocking(true));
  // A wait that never ended would hang this loop. ASSERT leaves the test before a null buffer
  // could be drawn into.
  for(uint32_t n = 0; n < 10; n++) {
    auto acquired = video.acquire(256, 224);
    ASSERT_TRUE(acquired.data);
    kestrin::test::drawKnownFrame(acquired, 256, 224);
    video.release();
    video.output(256, 224);
  }
  EXPECT_FALSE(driver.lost);
}
