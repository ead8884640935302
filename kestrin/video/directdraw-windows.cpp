/*
 * Shows frames by locking a system of three DirectDraw objects into one path: the caller fills the
 * raster through acquire, release unlocks it, and output blits it to the primary surface at the
 * window's place on the desktop. initialize builds everything from nothing and sets isReady last,
 * so a failure at an earlier step leaves the driver refusing frames. The raster grows but does not
 * shrink, so inputWidth and inputHeight tell output which corner of it holds the current frame.
 */
#include <kestrin/video/directdraw.hpp>

#include <kestrin/video/direct-runtime.hpp>

namespace kestrin {

namespace {
  // Takes the pointer by reference and nulls it, so a second terminate finds nothing to release.
  template<typename T> auto releaseInterface(T*& object) -> void {
    if(object) object->Release(), object = nullptr;
  }
}

VideoDirectDraw::VideoDirectDraw(Video& owner) : VideoDriver(owner) {
  VideoWindow::registerClass(VideoWindow::DirectDraw7Class);
}

auto VideoDirectDraw::create() -> bool {
  // Set before initialize, while no surface exists yet.
  shader = "Blur";
  return initialize();
}

// The masks describe a pixel 0x00RRGGBB. They have meaning only with DDPF_RGB set, so the flag is
// tested first; the unused top byte is not looked at.
auto VideoDirectDraw::frameLayout(const DDPIXELFORMAT& format) -> bool {
  return (format.dwFlags & DDPF_RGB) && format.dwRGBBitCount == 32 && format.dwRBitMask == 0xff0000
      && format.dwGBitMask == 0x00ff00 && format.dwBBitMask == 0x0000ff;
}

auto VideoDirectDraw::terminate() -> void {
  isReady = false;
  // The lock is given back while the raster still exists. The surfaces and the clipper go before
  // the DirectDraw object that made them, and the window they draw in goes last.
  if(locked && raster) raster->Unlock(nullptr);
  locked = false;
  releaseInterface(clipper);
  releaseInterface(raster);
  releaseInterface(screen);
  releaseInterface(ddraw);
  if(window) DestroyWindow(window), window = nullptr;
  outputWindow = nullptr;
}

auto VideoDirectDraw::initialize() -> bool {
  terminate();
  // The new window may be on another monitor, so the remembered mode and the verdict on the scan
  // line no longer hold.
  modeAsked.forget();
  readsScanLine = true;
  // Without full screen or a context there is no window to draw in.
  if(!fullScreen && !context) return false;
  auto chosen = Video::monitor(monitor);
  monitorX = chosen.x, monitorY = chosen.y;
  monitorWidth = chosen.width, monitorHeight = chosen.height;
  if(!VideoWindow::open(VideoWindow::DirectDraw7Class, chosen, *this, window, outputWindow)) return false;

  IDirectDraw* first = nullptr;
  if(FAILED(DirectRuntime::createDirectDraw(&first)) || !first) return false;
  // The runtime hands out the first DirectDraw interface, and version 7 has to be asked of it.
  // QueryInterface takes a reference of its own, so the first one is released whether or not the
  // query succeeds.
  HRESULT queried = first->QueryInterface(IID_IDirectDraw7, (void**)&ddraw);
  first->Release();
  if(FAILED(queried) || !ddraw) return ddraw = nullptr, false;
  if(FAILED(ddraw->SetCooperativeLevel(outputWindow, DDSCL_NORMAL))) return false;

  DDSURFACEDESC2 description{};
  description.dwSize = sizeof(description);
  description.dwFlags = DDSD_CAPS;
  description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  if(FAILED(ddraw->CreateSurface(&description, &screen, nullptr))) return screen = nullptr, false;

  if(FAILED(ddraw->CreateClipper(0, &clipper, nullptr))) return clipper = nullptr, false;
  // The primary surface is the whole desktop. The clipper keeps blits to it within the visible
  // part of the output window.
  if(FAILED(clipper->SetHWnd(0, outputWindow)) || FAILED(screen->SetClipper(clipper))) return false;

  raster = nullptr;
  // terminate leaves these sizes as they were, and resize takes the larger of old and new: without
  // the reset a new raster would be at least as big as the last one.
  surfaceWidth = surfaceHeight = 0;
  inputWidth = inputHeight = 256;
  if(!resize(256, 256)) return false;
  return isReady = true;
}

// Makes sure the raster holds at least width by height. Each side grows by itself: a 512x240
// raster asked for 256x480 becomes 512x480. The old raster is released before the new one is made,
// so after a failure there is none.
auto VideoDirectDraw::resize(uint32_t width, uint32_t height) -> bool {
  if(raster && surfaceWidth >= width && surfaceHeight >= height) return true;
  surfaceWidth = width > surfaceWidth ? width : surfaceWidth;
  surfaceHeight = height > surfaceHeight ? height : surfaceHeight;
  releaseInterface(raster);

  DDSURFACEDESC2 description{};
  description.dwSize = sizeof(description);
  if(FAILED(screen->GetSurfaceDesc(&description))) return false;
  // A surface made without a pixel format takes the display's. When that is not the frame's
  // layout, the format has to be spelled out in the request.
  bool displayLayout = frameLayout(description.ddpfPixelFormat);
  if(description.ddpfPixelFormat.dwRGBBitCount != 32 || !displayLayout) {
    description = {};
    description.dwSize = sizeof(description);
    description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    description.dwWidth = surfaceWidth;
    description.dwHeight = surfaceHeight;
    description.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    description.ddpfPixelFormat.dwFlags = DDPF_RGB;
    description.ddpfPixelFormat.dwRGBBitCount = 32;
    description.ddpfPixelFormat.dwRBitMask = 0xff0000;
    description.ddpfPixelFormat.dwGBitMask = 0x00ff00;
    description.ddpfPixelFormat.dwBBitMask = 0x0000ff;
    // A new surface holds undefined pixels, so it is blacked before use.
    if(SUCCEEDED(ddraw->CreateSurface(&description, &raster, nullptr)) && raster) return clear(), true;
    raster = nullptr;
    // Any other layout would have the emulator write past its rows.
    if(!displayLayout) return false;
  }
  description = {};
  description.dwSize = sizeof(description);
  description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
  description.dwWidth = surfaceWidth;
  description.dwHeight = surfaceHeight;
  if(FAILED(ddraw->CreateSurface(&description, &raster, nullptr)) || !raster) return raster = nullptr, false;
  DDSURFACEDESC2 made{};
  made.dwSize = sizeof(made);
  // The surface that was really made is checked again, since acquire hands its memory out as
  // 32-bit pixels without a further test.
  if(FAILED(raster->GetSurfaceDesc(&made)) || !frameLayout(made.ddpfPixelFormat)) {
    releaseInterface(raster);
    return false;
  }
  clear();
  return true;
}

// Null rectangles mean the whole surface, which for the screen is cut to the window by its
// clipper. Either surface may be absent.
auto VideoDirectDraw::clear() -> void {
  DDBLTFX effects{};
  effects.dwSize = sizeof(effects);
  effects.dwFillColor = 0;
  if(screen) screen->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &effects);
  if(raster) raster->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &effects);
}

auto VideoDirectDraw::size(uint32_t& width, uint32_t& height) -> void {
  // Done before measuring, so that the returned size already includes any change to the window.
  if(!fullScreen) VideoWindow::follow(window, (HWND)context, false);
  VideoWindow::clientSize(outputWindow, width, height);
}

auto VideoDirectDraw::acquire(uint32_t*& data, uint32_t& pitch, uint32_t width, uint32_t height) -> bool {
  if(!isReady || !width || !height) return false;
  // A frame acquired but never released would still hold the lock, and resize may be about to
  // release that surface.
  if(locked) release();
  if(width != inputWidth || height != inputHeight) {
    inputWidth = width, inputHeight = height;
  }
  if(!resize(width, height)) {
    // With no raster left, later calls to acquire and output return at once until initialize
    // succeeds.
    isReady = false;
    return false;
  }
  DDSURFACEDESC2 description{};
  description.dwSize = sizeof(description);
  if(FAILED(raster->Lock(nullptr, &description, DDLOCK_WAIT, nullptr))) {
    // The lock also fails when the surface memory was lost, as after a mode change. Restore brings
    // the memory back without its contents, which is enough here because the caller writes a new
    // frame.
    raster->Restore();
    if(FAILED(raster->Lock(nullptr, &description, DDLOCK_WAIT, nullptr))) return false;
  }
  locked = true;
  // The pitch is in bytes and comes from the surface: it may exceed width * 4, both from alignment
  // and from a raster wider than the frame.
  pitch = description.lPitch;
  data = (uint32_t*)description.lpSurface;
  return data;
}

auto VideoDirectDraw::release() -> void {
  if(!locked || !raster) return;
  raster->Unlock(nullptr);
  locked = false;
}

auto VideoDirectDraw::waitForVerticalBlank() -> void {
  if(modeAsked.due(TimedWait::now())) {
    mode = {};
    mode.dwSize = sizeof(mode);
    if(FAILED(ddraw->GetDisplayMode(&mode))) mode = {};
  }
  uint32_t rate = mode.dwRefreshRate, height = mode.dwHeight;
  if(readsScanLine) {
    sleepUntilBlank(blankWait, rate, height, [&](bool& inBlank, uint32_t& line) {
      DWORD scanLine = 0;
      HRESULT result = ddraw->GetScanLine(&scanLine);
      // This result is a failure code by its value, yet it means the blank is in progress, so it
      // is compared before SUCCEEDED is asked.
      inBlank = result == DDERR_VERTICALBLANKINPROGRESS;
      line = scanLine;
      if(inBlank || SUCCEEDED(result)) return true;
      // Both ends this attempt and turns the scan line off until the next initialize. The same
      // call then goes on to the blank status below.
      return readsScanLine = false;
    });
    if(readsScanLine) return;
  }
  // Without the scan line, looks at the blank between short sleeps.
  blankWait.until(TimedWait::now(), 1000000 / (rate ? rate : 60), [&] {
    BOOL inBlank = false;
    // A failed question counts as being in the blank, so that the wait ends.
    return FAILED(ddraw->GetVerticalBlankStatus(&inBlank)) || inBlank;
  });
}

auto VideoDirectDraw::output(uint32_t width, uint32_t height) -> void {
  if(!isReady || !raster) return;
  // A locked surface cannot be the source of a blit.
  if(locked) release();
  RECT client{};
  GetClientRect(outputWindow, &client);
  // Waits just before the blit, so that the copy starts near the blank.
  if(blocking && !hurried) waitForVerticalBlank();
  RECT source{0, 0, LONG(inputWidth), LONG(inputHeight)};
  POINT origin{0, 0};
  // The primary surface is addressed in desktop coordinates, so the client area is moved by its
  // origin.
  ClientToScreen(outputWindow, &origin);
  RECT target = client;
  OffsetRect(&target, origin.x, origin.y);
  // Signed, because the picture may be wider than the window: 1440 in 1920 gives 240, while 1024
  // in 800 gives -112 and the clipper cuts both sides.
  target.left += (int32_t(client.right) - int32_t(width)) / 2;
  target.right = target.left + width;
  target.top += (int32_t(client.bottom) - int32_t(height)) / 2;
  target.bottom = target.top + height;
  if(screen->Blt(&target, raster, &source, DDBLT_WAIT, nullptr) == DDERR_SURFACELOST) {
    // This frame is dropped. The restored surfaces have undefined contents until the next one is
    // written.
    screen->Restore();
    raster->Restore();
  }
}

}
