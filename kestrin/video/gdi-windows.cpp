/*
 * Keeps the frame in a plain array that acquire hands out, then in output copies it to a bitmap
 * and stretches that, centred, into the window. The array, the bitmap and its device context share
 * one size: acquire replaces them together when the size changes, and freeFrame drops them
 * together.
 */
#include <kestrin/video/gdi.hpp>

#include <cstring>
#include <new>

namespace kestrin {

VideoGDI::VideoGDI(Video& owner) : VideoDriver(owner) {
  VideoWindow::registerClass(VideoWindow::GDIClass);
}

auto VideoGDI::create() -> bool {
  shader = "None";
  return initialize();
}

auto VideoGDI::freeFrame() -> void {
  delete[] buffer;
  buffer = nullptr;
  // The context goes first: a bitmap cannot be deleted while it is selected into one.
  if(dc) DeleteDC(dc), dc = nullptr;
  if(bitmap) DeleteObject(bitmap), bitmap = nullptr;
  width = height = 0;
}

auto VideoGDI::terminate() -> void {
  isReady = false;
  freeFrame();
  if(window) DestroyWindow(window), window = nullptr;
  outputWindow = nullptr;
}

auto VideoGDI::initialize() -> bool {
  terminate();
  // With neither full screen nor a context there is no window to draw in.
  if(!fullScreen && !context) return false;
  auto chosen = Video::monitor(monitor);
  monitorX = chosen.x, monitorY = chosen.y;
  monitorWidth = chosen.width, monitorHeight = chosen.height;
  if(!VideoWindow::open(VideoWindow::GDIClass, chosen, *this, window, outputWindow, false)) return false;
  isReady = true;
  return true;
}

auto VideoGDI::acquire(uint32_t*& data, uint32_t& pitch, uint32_t width, uint32_t height) -> bool {
  if(!isReady || !width || !height) return false;
  // The parameters hide the members of the same name, hence this->.
  if(!buffer || width != this->width || height != this->height) {
    freeFrame();
    // Multiplied in 64 bits: 65536 by 65536 would wrap to 0 in 32. The limit below also keeps the
    // byte count in biSizeImage within 32 bits.
    uint64_t pixels = uint64_t(width) * height;
    if(pixels > 0x10000000) return false;  // no frame of a gigabyte
    // Zeroed, so that a new frame starts black, and without an exception when memory runs out.
    buffer = new(std::nothrow) uint32_t[pixels]();
    if(!buffer) return false;
    HDC screen = GetDC(outputWindow);
    // Both are made from the window's context so that they match its pixel format; a fresh memory
    // context would give a monochrome bitmap.
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(outputWindow, screen);
    if(!dc || !bitmap) {
      freeFrame();
      return false;
    }
    SelectObject(dc, bitmap);
    // Stored only once everything exists; after a failure the sizes stay 0 from freeFrame.
    this->width = width;
    this->height = height;
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -int32_t(height);  // rows top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = width * height * 4;
  }
  pitch = width * 4;
  data = buffer;
  return data;
}

auto VideoGDI::output(uint32_t width, uint32_t height) -> void {
  if(!isReady || !buffer) return;
  uint32_t windowWidth = 0, windowHeight = 0;
  VideoWindow::clientSize(outputWindow, windowWidth, windowHeight);
  SetDIBits(dc, bitmap, 0, this->height, buffer, &info, DIB_RGB_COLORS);
  HDC screen = GetDC(outputWindow);
  // Signed, since a picture larger than the window starts left of it or above it: 800 - 1024 gives
  // -112.
  int32_t x = (int32_t(windowWidth) - int32_t(width)) / 2;
  int32_t y = (int32_t(windowHeight) - int32_t(height)) / 2;
  StretchBlt(screen, x, y, width, height, dc, 0, 0, this->width, this->height, SRCCOPY);
  // The bars beside the picture: whatever was over the window before (a
  // full-screen window, a larger picture) stays there otherwise.
  auto black = (HBRUSH)GetStockObject(BLACK_BRUSH);
  int32_t right = x + int32_t(width), bottom = y + int32_t(height);
  // Top and bottom bars span the window, the side bars only the picture's height. For 640x480 in
  // 800x600 they are 60 high and 80 wide.
  const RECT bars[4] = {{0, 0, LONG(windowWidth), y}, {0, bottom, LONG(windowWidth), LONG(windowHeight)},
                        {0, y, x, bottom}, {right, y, LONG(windowWidth), bottom}};
  for(auto& bar : bars) {
    // A picture that reaches past an edge makes that bar empty or inverted, and it is skipped.
    if(bar.right > bar.left && bar.bottom > bar.top) FillRect(screen, &bar, black);
  }
  ReleaseDC(outputWindow, screen);
}

}
