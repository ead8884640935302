#include <halvex/windows/icons.hpp>

#include <cstring>

namespace halvex::native {

auto createBitmap(molv::image icon) -> HBITMAP {
  // An image without an alpha channel is opaque, not transparent.
  const bool opaque = icon.alpha().depth == 0;
  icon.transform(false, 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff);
  if(!icon.data() || !icon.width() || !icon.height()) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = LONG(icon.width());
  info.bmiHeader.biHeight = -LONG(icon.height());
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if(!bitmap || !bits) return bitmap;
  auto target = (uint32_t*)bits;
  auto source = (const uint8_t*)icon.data();
  uint64_t count = uint64_t(icon.width()) * icon.height();
  for(uint64_t n = 0; n < count; n++) {
    uint32_t pixel;
    std::memcpy(&pixel, source + n * 4, 4);
    uint32_t a = opaque ? 0xff : pixel >> 24;
    uint32_t r = (pixel >> 16 & 0xff) * a / 255, g = (pixel >> 8 & 0xff) * a / 255, b = (pixel & 0xff) * a / 255;
    target[n] = a << 24 | r << 16 | g << 8 | b;
  }
  return bitmap;
}

auto solidImage(uint32_t size, uint32_t argb) -> molv::image {
  molv::image result;
  result.allocate(size, size);
  if(auto data = result.data()) {
    for(uint64_t n = 0; n < uint64_t(size) * size; n++) std::memcpy(data + n * 4, &argb, 4);
  }
  return result;
}

}
