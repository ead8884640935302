/*
 * Builds a 32-bit DIB section ready for alpha blending. Colours are first multiplied by alpha in
 * the image's own format, then the image is converted to ARGB and its pixels copied over. Both
 * steps change the caller's image in place, and the caller must delete the returned bitmap.
 */
#include <windows.h>

#include <cstring>

#include <halvex/windows/control-peers.hpp>

namespace halvex {

auto createBitmap(molv::image& image) -> HBITMAP {
  auto& a = image.alpha();
  auto& r = image.red();
  auto& g = image.green();
  auto& b = image.blue();
  // With 8 alpha bits amax is 255, so a colour of 200 at alpha 128 becomes 100. Without an alpha
  // channel amax stays 0 and the colours are left alone.
  uint64_t amax = a.depth ? (uint64_t(1) << a.depth) - 1 : 0;
  if(amax) {
    uint8_t* p = image.data();
    for(uint64_t n = uint64_t(image.width()) * image.height(); n > 0; n--, p += image.stride()) {
      uint64_t pixel = image.read(p);
      uint64_t alpha = (pixel & a.mask) >> a.shift;
      auto scale = [&](const molv::image::channel& c) { return (((pixel & c.mask) >> c.shift) * alpha / amax) << c.shift; };
      image.write(p, (pixel & a.mask) | scale(r) | scale(g) | scale(b));
    }
  }
  image.transform(false, 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = image.width();
  // A negative height makes the DIB top-down, so row 0 comes first.
  info.bmiHeader.biHeight = -int32_t(image.height());
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = image.width() * image.height() * 4;
  void* bits = nullptr;
  HDC dc = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if(bitmap && bits && image.data()) std::memcpy(bits, image.data(), uint64_t(image.width()) * image.height() * 4);
  ReleaseDC(nullptr, dc);
  return bitmap;
}

}
