// "DirectDraw 7.0": known frames read back by locking the primary surface.

#include <gtest/gtest.h>

#include <kestrin/video/directdraw.hpp>

#include <algorithm>
#include <vector>

#include "frame.hpp"

using namespace kestrin;
using kestrin::test::ProbeVideo;
using kestrin::test::TestWindow;

namespace {
// The window's client area as the primary surface holds it.
struct Primary {
  // Finds where the client area lies on the screen, locks the whole primary surface and copies
  // that rectangle out row by row. If the lock fails, the size stays 0 by 0 and every lookup gives
  // 0xdeadbeef. The client area must lie entirely on the primary surface, since rows are not
  // clipped to it.
  Primary(IDirectDrawSurface7* screen, HWND window) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT client{};
    GetClientRect(window, &client);
    DDSURFACEDESC2 description{};
    // Lock refuses a description whose size is not filled in.
    description.dwSize = sizeof(description);
    if(FAILED(screen->Lock(nullptr, &description, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) return;
    width = client.right, height = client.bottom;
    for(int32_t y = 0; y < height; y++) {
      // Rows are counted in bytes by lPitch, columns in 32-bit pixels, hence the cast between the
      // two steps. With the origin at (44, 70), client pixel (0, 2) is read from row 72, column
      // 44.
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

// Wine loses no surface by itself. The surface gets a copy of its own
// function table with Blt, Lock and Restore in front: they fail as often as
// asked and count the restores, and otherwise go on to the surface's own.
struct LosingSurface {
  // Places in the COM function table, counted from QueryInterface at 0. They must match the order
  // in which IDirectDrawSurface7 declares its methods.
  static constexpr uint32_t Entries = 49, BltEntry = 5, LockEntry = 25, RestoreEntry = 27;
  using Blt = HRESULT (STDMETHODCALLTYPE*)(IDirectDrawSurface7*, RECT*, IDirectDrawSurface7*, RECT*, DWORD, DDBLTFX*);
  using Lock = HRESULT (STDMETHODCALLTYPE*)(IDirectDrawSurface7*, RECT*, DDSURFACEDESC2*, DWORD, HANDLE);
  using Restore = HRESULT (STDMETHODCALLTYPE*)(IDirectDrawSurface7*);

  // Saves the surface's table pointer before replacing it, as the hooks and the destructor need
  // it. All entries are copied, so methods without a hook work as before.
  explicit LosingSurface(IDirectDrawSurface7* surface) : surface(surface) {
    own = *(void***)surface;
    std::copy(own, own + Entries, table);
    table[BltEntry] = (void*)&blt;
    table[LockEntry] = (void*)&lock;
    table[RestoreEntry] = (void*)&restore;
    *(void***)surface = table;
  }
  // Must run while the surface still exists: it writes into it, and a surface left pointing at
  // this table would call through dead memory.
  ~LosingSurface() { *(void***)surface = own; }

  // The table is the first member: the surface's table pointer leads back here.
  static auto of(IDirectDrawSurface7* surface) -> LosingSurface& { return *(LosingSurface*)*(void***)surface; }
  // COM passes the object as the first argument, so a static function with the same calling
  // convention can stand in the table. Only the target's hook is asked: a surface that is merely
  // the source of a blit does not use up its own lostBlts.
  static auto STDMETHODCALLTYPE blt(IDirectDrawSurface7* self, RECT* target, IDirectDrawSurface7* source, RECT* from, DWORD flags, DDBLTFX* effects) -> HRESULT {
    auto& hook = of(self);
    // With lostBlts at 1, this call reports the loss without drawing and the next one goes
    // through.
    if(hook.lostBlts) return hook.lostBlts--, DDERR_SURFACELOST;
    return ((Blt)hook.own[BltEntry])(self, target, source, from, flags, effects);
  }
  // Also reached when Primary reads a hooked screen, so lostLocks set on the screen could be used
  // up by the test's own reading.
  static auto STDMETHODCALLTYPE lock(IDirectDrawSurface7* self, RECT* area, DDSURFACEDESC2* description, DWORD flags, HANDLE event) -> HRESULT {
    auto& hook = of(self);
    if(hook.lostLocks) return hook.lostLocks--, DDERR_SURFACELOST;
    return ((Lock)hook.own[LockEntry])(self, area, description, flags, event);
  }
  static auto STDMETHODCALLTYPE restore(IDirectDrawSurface7* self) -> HRESULT {
    auto& hook = of(self);
    hook.restores++;
    // Counts up before storing, so 0 means not restored yet and a smaller number means restored
    // earlier.
    hook.order = ++restoreCount;
    return ((Restore)hook.own[RestoreEntry])(self);
  }

  // Must stay the first member, and the struct must get no virtual functions: of() takes the
  // table's address for that of the whole hook.
  void* table[Entries];
  IDirectDrawSurface7* surface;
  void** own;
  uint32_t lostBlts = 0, lostLocks = 0, restores = 0;
  uint32_t order = 0;  // when it was last restored, counted over all hooks
  // Shared by all hooks and not set back, so only comparisons between two orders mean something.
  static inline uint32_t restoreCount = 0;
};

// Takes one frame along the public path, ending in output(). A null buffer fails the test but does
// not stop it: release() and output() are still called. The returned pointer is no longer for
// drawing, as the buffer has been released.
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
  // There is no choice of shader, although shader() above still reports a name.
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
  // Checks that the raster made on this system has the very layout that drawKnownFrame() writes.
  EXPECT_TRUE(VideoDirectDraw::frameLayout(description.ddpfPixelFormat)) << "32 bits, ff0000 ff00 ff";

  present(video, 256, 224, 256, 224);
  Primary first(driver.screen, window.handle);
  EXPECT_EQ(kestrin::test::mismatches(first, 256, 224, 128, 112), 0u);
  EXPECT_EQ(first(127, 200), 0u);

  present(video, 512, 448, 512, 448);
  // Unlike the Direct3D texture, the surface is not rounded up to a power of two: the height
  // becomes 448, not 512.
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
  // The 512x448 frame had left 0xffffe8 here, and the small picture starts only at (128, 112), so
  // 0 can come only from the clear.
  EXPECT_EQ(third(100, 100), 0u) << "cleared around it";
}

TEST(VideoDirectDraw, FullScreenWindowAndBoundedVerticalBlankWait) {
  TestWindow window(256, 224);
  ProbeVideo video;
  video.create("DirectDraw 7.0");
  ASSERT_TRUE(video.setContext(window.context()));
  // Set before full screen, so the setting has to carry over to the full-screen window.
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
  // On a 1024x768 monitor the picture starts at (384, 272). A step of 2 compares every second
  // pixel of every second row.
  EXPECT_EQ(kestrin::test::mismatches(screen, 256, 224, (primary.width - 256) / 2, (primary.height - 224) / 2, 2), 0u);
  ASSERT_TRUE(video.setFullScreen(false));
  EXPECT_FALSE(driver.window);
  EXPECT_EQ(driver.outputWindow, window.handle);
}

TEST(VideoDirectDraw, LostSurfacesAreRestored) {
  TestWindow window(256, 224);
  ProbeVideo video;
  video.create("DirectDraw 7.0");
  ASSERT_TRUE(video.setContext(window.context()));
  ASSERT_TRUE(video.ready());
  auto& driver = video.as<VideoDirectDraw>();
  // Brings the surfaces into use before they are hooked. Later frames keep this size, so the
  // raster need not be replaced while its table is.
  present(video, 256, 224, 256, 224);
  {
    // The inner block ends the hooks before the driver goes, and the frame after it runs on the
    // surfaces' own tables.
    LosingSurface screen(driver.screen), raster(driver.raster);
    // The output blit finds the primary lost: both are restored, screen
    // first, and that frame is not shown.
    video.clear();
    // Set after clear(), so that no blit made there can use up the failure.
    screen.lostBlts = 1;
    present(video, 256, 224, 256, 224);
    EXPECT_EQ(screen.lostBlts, 0u);
    EXPECT_EQ(screen.restores, 1u);
    EXPECT_EQ(raster.restores, 1u);
    EXPECT_LT(screen.order, raster.order);
    Primary lostFrame(driver.screen, window.handle);
    // If the frame were shown, this pixel would be 0x00ffe8.
    EXPECT_EQ(lostFrame(100, 100), 0u) << "nothing drawn";
    present(video, 256, 224, 256, 224);
    Primary nextFrame(driver.screen, window.handle);
    EXPECT_EQ(kestrin::test::mismatches(nextFrame, 256, 224, 0, 0), 0u) << "the following frame shows";

    // A lock that fails once restores the raster and locks again.
    raster.lostLocks = 1;
    present(video, 256, 224, 256, 224);
    // Counts add up over the test: one restore from the lost blit and one from this lock.
    EXPECT_EQ(raster.restores, 2u);
    EXPECT_EQ(screen.restores, 1u);
    Primary relocked(driver.screen, window.handle);
    EXPECT_EQ(kestrin::test::mismatches(relocked, 256, 224, 0, 0), 0u);

    // One that fails twice gives no memory; the driver stays ready.
    raster.lostLocks = 2;
    EXPECT_FALSE(video.acquire(256, 224).data);
    // One restore between two failed locks, and no third attempt.
    EXPECT_EQ(raster.restores, 3u);
    EXPECT_TRUE(video.ready());
    video.release();
  }
  present(video, 256, 224, 256, 224);
  Primary after(driver.screen, window.handle);
  EXPECT_EQ(kestrin::test::mismatches(after, 256, 224, 0, 0), 0u);
}

// Only the frame's own layout is taken: anything else would have the
// emulator write rows of the wrong width or colours in the wrong places.
TEST(VideoDirectDraw, FrameLayoutTakesOnly32BitRGB) {
  // Several rows differ from the accepted layout in one respect only: "rgb888" in the bit count,
  // "rgb565 claiming 32 bits" and "xbgr8888" in the masks, "not rgb" in the flag. Each shows that
  // its check is made on its own. An added alpha flag does no harm.
  struct Case { const char* name; DWORD flags, bits, red, green, blue; bool taken; } cases[] = {
    {"xrgb8888", DDPF_RGB, 32, 0xff0000, 0x00ff00, 0x0000ff, true},
    {"argb8888", DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0xff0000, 0x00ff00, 0x0000ff, true},
    {"rgb565", DDPF_RGB, 16, 0xf800, 0x07e0, 0x001f, false},
    {"rgb565 claiming 32 bits", DDPF_RGB, 32, 0xf800, 0x07e0, 0x001f, false},
    {"xrgb1555", DDPF_RGB, 16, 0x7c00, 0x03e0, 0x001f, false},
    {"rgb888", DDPF_RGB, 24, 0xff0000, 0x00ff00, 0x0000ff, false},
    {"xbgr8888", DDPF_RGB, 32, 0x0000ff, 0x00ff00, 0xff0000, false},
    {"not rgb", DDPF_FOURCC, 32, 0xff0000, 0x00ff00, 0x0000ff, false},
  };
  for(auto& c : cases) {
    DDPIXELFORMAT format{};
    format.dwSize = sizeof(format);
    format.dwFlags = c.flags;
    format.dwRGBBitCount = c.bits;
    format.dwRBitMask = c.red, format.dwGBitMask = c.green, format.dwBBitMask = c.blue;
    EXPECT_EQ(VideoDirectDraw::frameLayout(format), c.taken) << c.name;
  }
}
