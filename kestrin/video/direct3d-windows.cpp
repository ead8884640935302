/*
 * Shows frames through a Direct3D 9 device as one textured quad. initialize() makes the window and
 * the device; recover() makes the objects that depend on a reset, both at the first start and
 * after a loss. A frame passes through acquire(), which hands out locked texture memory,
 * release(), and output(), which draws and presents. A present that finds the device lost only
 * sets a flag, and the next size(), acquire(), output() or clear() tries to recover. An event
 * query issued after each present lets the next acquire() wait in short sleeps instead of inside a
 * lock.
 */
#include <kestrin/video/direct3d.hpp>

#include <kestrin/video/direct-runtime.hpp>

#include <algorithm>
#include <cstring>

namespace kestrin {

namespace {
  template<typename T> auto releaseInterface(T*& object) -> void {
    if(object) object->Release(), object = nullptr;
  }
}

VideoDirect3D::VideoDirect3D(Video& owner) : VideoDriver(owner) {
  VideoWindow::registerClass(VideoWindow::Direct3D9Class);
}

// What the device made goes before the device, and the window it presents into goes last. Each
// step skips what is not there, so a half-finished initialize() can be undone too.
auto VideoDirect3D::terminate() -> void {
  isReady = false;
  releaseInterface(drawn);
  drawing = false;
  releaseInterface(vertexBuffer);
  // A surface is held only between acquire() and release(), and is locked for that time.
  if(surface) surface->UnlockRect(), releaseInterface(surface);
  releaseInterface(texture);
  releaseInterface(device);
  releaseInterface(instance);
  if(window) DestroyWindow(window), window = nullptr;
  outputWindow = nullptr;
}

auto VideoDirect3D::initialize() -> bool {
  terminate();
  // Outside full screen the picture needs a window given by the caller.
  if(!fullScreen && !context) return false;
  auto chosen = Video::monitor(monitor);
  exclusiveMode = exclusive && fullScreen;
  if(exclusiveMode) {
    // Exclusive mode takes the display at the primary monitor's size.
    MONITORINFOEXW info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    chosen.x = info.rcMonitor.left, chosen.y = info.rcMonitor.top;
    chosen.width = info.rcMonitor.right - info.rcMonitor.left;
    chosen.height = info.rcMonitor.bottom - info.rcMonitor.top;
  }
  monitorX = chosen.x, monitorY = chosen.y;
  monitorWidth = chosen.width, monitorHeight = chosen.height;
  if(!VideoWindow::open(VideoWindow::Direct3D9Class, chosen, *this, window, outputWindow)) return false;
  VideoWindow::clientSize(outputWindow, windowWidth, windowHeight);

  instance = DirectRuntime::createDirect3D9();
  if(!instance) return false;

  // Kept as a member, since recover() passes the same block to Reset().
  presentation = {};
  presentation.BackBufferCount = 1;
  presentation.MultiSampleType = D3DMULTISAMPLE_NONE;
  presentation.SwapEffect = D3DSWAPEFFECT_DISCARD;
  presentation.hDeviceWindow = outputWindow;
  presentation.Windowed = !exclusiveMode;
  presentation.EnableAutoDepthStencil = false;
  presentation.Flags = D3DPRESENTFLAG_VIDEO;
  presentation.FullScreen_RefreshRateInHz = 0;
  // Present() itself does not wait for the blank; present() does so beforehand when blocking is
  // on.
  presentation.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  if(exclusiveMode) {
    presentation.BackBufferWidth = monitorWidth;
    presentation.BackBufferHeight = monitorHeight;
    presentation.BackBufferFormat = D3DFMT_X8R8G8B8;
  } else {
    // With the size left at 0 and the format unknown, the back buffer takes the client area's size
    // and the desktop's format.
    presentation.BackBufferFormat = D3DFMT_UNKNOWN;
  }
  if(FAILED(instance->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, outputWindow,
       D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE, &presentation, &device))) {
    device = nullptr;
    return false;
  }

  device->GetDeviceCaps(&capabilities);
  // A dynamic texture can be locked with discard in the default pool; otherwise the managed pool
  // gives one that can be locked at all.
  if(capabilities.Caps2 & D3DCAPS2_DYNAMICTEXTURES) {
    textureUsage = D3DUSAGE_DYNAMIC;
    texturePool = D3DPOOL_DEFAULT;
    vertexUsage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;
    vertexPool = D3DPOOL_DEFAULT;
  } else {
    textureUsage = 0;
    texturePool = D3DPOOL_MANAGED;
    vertexUsage = D3DUSAGE_WRITEONLY;
    vertexPool = D3DPOOL_MANAGED;
  }
  // The device is new, so recover() is to skip the reset and only make the objects.
  lost = false;
  return isReady = recover();
}

// On failure the texture is null, and acquire() then hands out no memory.
auto VideoDirect3D::createTexture() -> bool {
  releaseInterface(texture);
  if(capabilities.MaxTextureWidth < textureWidth || capabilities.MaxTextureHeight < textureHeight) return false;
  if(FAILED(device->CreateTexture(textureWidth, textureHeight, 1, textureUsage, D3DFMT_X8R8G8B8,
       (D3DPOOL)texturePool, &texture, nullptr))) {
    texture = nullptr;
    return false;
  }
  return true;
}

auto VideoDirect3D::recover() -> bool {
  if(!device) return false;
  // Reset() fails while a default-pool object is alive, so they all go first. If it still fails,
  // the flag stays set and the next caller tries again.
  if(lost) {
    releaseInterface(drawn);
    drawing = false;
    releaseInterface(vertexBuffer);
    if(surface) surface->UnlockRect(), releaseInterface(surface);
    releaseInterface(texture);
    if(FAILED(device->Reset(&presentation))) return false;
  }
  lost = false;
  // The refresh rate may be another one after a reset.
  modeAsked.forget();

  device->SetDialogBoxMode(false);
  // A reset puts the states back to their defaults, so they are set here each time. Colour comes
  // from the texture alone, as the vertices carry none.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device->SetRenderState(D3DRS_LIGHTING, false);
  device->SetRenderState(D3DRS_ZENABLE, false);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, false);

  device->SetVertexShader(nullptr);
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
  if(FAILED(device->CreateVertexBuffer(sizeof(Direct3DQuad::Vertex) * 4, vertexUsage, D3DFVF_XYZRHW | D3DFVF_TEX1,
       (D3DPOOL)vertexPool, &vertexBuffer, nullptr))) {
    vertexBuffer = nullptr;
  }
  // The new buffer is empty: draw() must fill it even if the quad has not changed.
  quadWritten = false;
  // Without the query a lock waits as the runtime makes it.
  if(FAILED(device->CreateQuery(D3DQUERYTYPE_EVENT, &drawn))) drawn = nullptr;

  inputWidth = inputHeight = 256;
  textureWidth = textureHeight = 256;
  createTexture();
  // This call and clear() begin with recover() when the device is lost; the flag was cleared
  // above, so they do not come back here.
  updateFilter();
  clear();
  return true;
}

auto VideoDirect3D::updateFilter() -> bool {
  if(!device) return false;
  if(lost && !recover()) return false;
  // Any name but "Blur" gives unfiltered texels.
  auto filter = shader == "Blur" ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
  return true;
}

auto VideoDirect3D::size(uint32_t& width, uint32_t& height) -> void {
  // The caller's values stay untouched while the device cannot be recovered.
  if(lost && !recover()) return;
  if(!fullScreen) VideoWindow::follow(window, (HWND)context, false);
  uint32_t clientWidth = 0, clientHeight = 0;
  VideoWindow::clientSize(outputWindow, clientWidth, clientHeight);
  width = clientWidth, height = clientHeight;
  if(!outputWindow || (clientWidth == windowWidth && clientHeight == windowHeight)) return;
  // In a window the back buffer follows it through a reset, which takes the
  // client size: a new device costs Wine's Direct3D hundreds of
  // milliseconds, long enough to run the sound dry as a game starts.
  if(device && !exclusiveMode) {
    windowWidth = clientWidth, windowHeight = clientHeight;
    // Zeros make the reset take the client size, and the flag is set by hand because recover()
    // resets only a lost device.
    presentation.BackBufferWidth = presentation.BackBufferHeight = 0;
    lost = true;
    if(recover()) return;
  }
  // Exclusive mode, a missing device or a failed reset needs everything built anew.
  initialize();
}

auto VideoDirect3D::acquire(uint32_t*& data, uint32_t& pitch, uint32_t width, uint32_t height) -> bool {
  if(lost && !recover()) return false;
  uint32_t ignoredWidth = 0, ignoredHeight = 0;
  // Called for its effect: a resize may reset the device and drop the texture, so it has to come
  // before the lock.
  size(ignoredWidth, ignoredHeight);
  if(!device || !width || !height) return false;
  // A frame that was acquired but not released is unlocked first.
  if(surface) release();
  waitForDrawn();

  if(width != inputWidth || height != inputHeight) {
    inputWidth = width, inputHeight = height;
    // The texture only grows here, and smaller frames use a corner of it. From 256x256, a 640x480
    // frame makes it 1024x512.
    if(width > textureWidth || height > textureHeight) {
      uint32_t grownWidth = Direct3DQuad::grow(textureWidth, width);
      uint32_t grownHeight = Direct3DQuad::grow(textureHeight, height);
      // A zero side or one beyond the device's limit keeps the old texture, and the size test
      // below then refuses the frame.
      if(grownWidth && grownHeight && capabilities.MaxTextureWidth >= grownWidth && capabilities.MaxTextureHeight >= grownHeight) {
        textureWidth = grownWidth, textureHeight = grownHeight;
        createTexture();
      }
    }
  }
  // Memory only for a frame that fits a texture that exists.
  if(!texture || width > textureWidth || height > textureHeight) return false;

  if(FAILED(texture->GetSurfaceLevel(0, &surface))) {
    surface = nullptr;
    return false;
  }
  D3DLOCKED_RECT locked{};
  // Discard drops the old contents, so the caller must write the whole frame.
  if(FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_NOSYSLOCK | D3DLOCK_DISCARD))) {
    releaseInterface(surface);
    return false;
  }
  pitch = locked.Pitch;
  data = (uint32_t*)locked.pBits;
  return data;
}

auto VideoDirect3D::release() -> void {
  if(!surface) return;
  surface->UnlockRect();
  releaseInterface(surface);
}

auto VideoDirect3D::draw(uint32_t width, uint32_t height) -> bool {
  if(lost && !recover()) return false;
  if(!device || !vertexBuffer) return false;
  if(!width) width = windowWidth;
  if(!height) height = windowHeight;
  device->BeginScene();
  Direct3DQuad::Vertex next[4];
  Direct3DQuad::build(next, windowWidth, windowHeight, width, height, inputWidth, inputHeight, textureWidth, textureHeight);
  // A lock of a buffer the last draw used waits for that draw: the quad is
  // written again only when it changes.
  void* vertices = nullptr;
  // If the lock fails, the remembered quad stays as it was and the next frame tries again.
  if((!quadWritten || std::memcmp(next, quad, sizeof(quad))) && SUCCEEDED(vertexBuffer->Lock(0, sizeof(quad), &vertices, 0))) {
    std::memcpy(vertices, next, sizeof(quad));
    vertexBuffer->Unlock();
    std::memcpy(quad, next, sizeof(quad));
    quadWritten = true;
  }
  device->SetStreamSource(0, vertexBuffer, 0, sizeof(Direct3DQuad::Vertex));
  device->SetTexture(0, texture);
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  device->EndScene();
  return true;
}

auto VideoDirect3D::waitForVerticalBlank() -> void {
  auto& mode = displayMode();
  // A raster that cannot be read ends the wait at once.
  sleepUntilBlank(blankWait, mode.RefreshRate, mode.Height, [&](bool& inBlank, uint32_t& line) {
    D3DRASTER_STATUS status{};
    if(FAILED(device->GetRasterStatus(0, &status))) return false;
    inBlank = status.InVBlank, line = status.ScanLine;
    return true;
  });
}

auto VideoDirect3D::waitForDrawn() -> void {
  if(!drawing) return;
  // Cleared before the wait, so one present is waited for once even if the time runs out.
  drawing = false;
  uint32_t rate = displayMode().RefreshRate ? displayMode().RefreshRate : 60;
  // The limit is two refreshes, 33333 microseconds at 60 Hz. Only S_FALSE means still drawing, so
  // an error ends the wait too; the flush sends the queued commands off, without which the event
  // might not come.
  blankWait.until(TimedWait::now(), 2000000 / rate, [&] { return drawn->GetData(nullptr, 0, D3DGETDATA_FLUSH) != S_FALSE; });
}

auto VideoDirect3D::displayMode() -> const D3DDISPLAYMODE& {
  // A failure leaves zeros, for which the callers assume 60 Hz.
  if(modeAsked.due(TimedWait::now()) && FAILED(device->GetDisplayMode(0, &mode))) mode = {};
  return mode;
}

auto VideoDirect3D::present() -> void {
  if(!device) return;
  if(blocking && !hurried) waitForVerticalBlank();
  if(device->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST) lost = true;
  // Issued after the present, so the event covers it as well. The flag implies that the query
  // exists, which waitForDrawn() relies on.
  drawing = drawn && !lost && SUCCEEDED(drawn->Issue(D3DISSUE_END));
}

auto VideoDirect3D::output(uint32_t width, uint32_t height) -> void {
  if(draw(width, height)) present();
}

auto VideoDirect3D::clear() -> void {
  if(lost && !recover()) return;
  if(!device) return;
  if(texture) {
    IDirect3DSurface9* level = nullptr;
    if(SUCCEEDED(texture->GetSurfaceLevel(0, &level))) {
      D3DLOCKED_RECT locked{};
      if(SUCCEEDED(level->LockRect(&locked, nullptr, D3DLOCK_NOSYSLOCK | D3DLOCK_DISCARD))) {
        // The pitch counts the padding of each row, so whole rows are blanked.
        std::memset(locked.pBits, 0, size_t(locked.Pitch) * textureHeight);
        level->UnlockRect();
      }
      level->Release();
    }
  }
  for(uint32_t n = 0; n < 3; n++) {
    // With the discard swap effect the back buffer is undefined after a present, so each pass
    // clears it again.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 0, 0, 0), 1.0f, 0);
    if(device->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST) lost = true;
  }
}

}
