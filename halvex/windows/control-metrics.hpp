#pragma once

// The platform-independent rules of the Windows control peers: the canvas
// picture and its placement, alignment bands of painted text, and the line
// ends of pasted text.

#include <cstdint>
#include <vector>

#include <molv/image/image.hpp>
#include <molv/string.hpp>

#include <halvex/core/value-types.hpp>

namespace halvex::metrics {

// A canvas picture: words of alpha, red, green, blue from the top bit down,
// not premultiplied.
struct CanvasPicture {
  std::vector<uint32_t> pixels;
  int32_t width = 0;
  int32_t height = 0;
};

// Renders the icon (converted to 32-bit ARGB whatever its own format), else
// the four-corner gradient over the size, else the colour. An empty size
// renders nothing and leaves the picture as it was: false.
auto renderCanvas(CanvasPicture& picture, const molv::image& icon, const Gradient& gradient, Color color, Size size) -> bool;

// Where the visible part of a picture goes on a canvas of the given size:
// a picture smaller than the canvas is placed whole by the alignment; a
// larger one is cut, the alignment choosing what stays in view.
struct CanvasPlacement {
  int32_t x = 0, y = 0;
  int32_t sourceX = 0, sourceY = 0;
  int32_t width = 0, height = 0;
};
auto placeCanvas(Size canvas, int32_t width, int32_t height, Alignment alignment) -> CanvasPlacement;

// Colours scaled by their alpha, as AlphaBlend takes them.
auto premultiply(uint32_t pixel) -> uint32_t;

// 0 near (left, top) below 0.333, 2 far (right, bottom) above 0.666, else 1.
auto alignmentBand(float value) -> uint32_t;

// Pasted text with every line end, LF, CR or CR LF, made CR LF.
auto pasteText(molv::string text) -> molv::string;

}
