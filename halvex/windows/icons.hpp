#pragma once

// Icons as GDI bitmaps for image lists and row drawing. Windows builds only.

#include <windows.h>

#include <molv/image/image.hpp>

namespace halvex::native {

// A top-down 32-bit DIB section of the image with premultiplied alpha, as
// AlphaBlend and image lists take it; any source format is converted first.
// Null for an empty image.
auto createBitmap(molv::image icon) -> HBITMAP;
// A size x size image of one 32-bit ARGB value.
auto solidImage(uint32_t size, uint32_t argb) -> molv::image;

}
