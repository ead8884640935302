/*
 * Holds the arithmetic of canvas drawing, alignment and pasted text, free of Windows calls. For a
 * canvas, renderCanvas() fills a picture of ARGB words, placeCanvas() picks the part that shows
 * and its position, and premultiply() prepares each pixel for blending. Nothing is kept between
 * calls except the picture, which the caller owns.
 */
#include <halvex/windows/control-metrics.hpp>

#include <cstring>

namespace halvex::metrics {

auto renderCanvas(CanvasPicture& picture, const molv::image& icon, const Gradient& gradient, Color color, Size size) -> bool {
  bool hasIcon = icon && icon.width() && icon.height();
  // An icon sets the picture's size itself; the given size counts only for a gradient or a plain
  // colour.
  int32_t width = hasIcon ? int32_t(icon.width()) : int32_t(size.width());
  int32_t height = hasIcon ? int32_t(icon.height()) : int32_t(size.height());
  if(width < 1 || height < 1) return false;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(uint64_t(width) * height, 0);
  auto pixels = picture.pixels.data();

  if(hasIcon) {
    // Icons of 16 or 24 bits, or of another channel order, are converted
    // first: the copy never reads beyond the image's own pixels.
    molv::image argb = icon;
    argb.transform(false, 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff);
    std::memcpy(pixels, argb.data(), picture.pixels.size() * sizeof(uint32_t));
    // A picture without an alpha channel is opaque.
    if(!icon.alpha().depth) for(auto& pixel : picture.pixels) pixel |= 0xff000000;
  } else if(gradient) {
    auto& c = gradient.colors;
    for(int32_t y = 0; y < height; y++) {
      // Dividing by the height, not height - 1, means the lower colours are approached but not
      // reached: 4 rows give 0, 0.25, 0.5 and 0.75. The weights always add up to 1.
      double fy = double(y) / height;
      for(int32_t x = 0; x < width; x++) {
        double fx = double(x) / width;
        double w0 = (1 - fx) * (1 - fy), w1 = fx * (1 - fy), w2 = (1 - fx) * fy, w3 = fx * fy;
        auto mix = [&](uint8_t (Color::*channel)() const) -> uint32_t {
          return uint32_t((c[0].*channel)() * w0 + (c[1].*channel)() * w1 + (c[2].*channel)() * w2 + (c[3].*channel)() * w3);
        };
        *pixels++ = mix(&Color::alpha) << 24 | mix(&Color::red) << 16 | mix(&Color::green) << 8 | mix(&Color::blue);
      }
    }
  } else {
    uint32_t value = uint32_t(color.alpha()) << 24 | color.red() << 16 | color.green() << 8 | color.blue();
    for(auto& pixel : picture.pixels) pixel = value;
  }
  return true;
}

auto placeCanvas(Size canvas, int32_t width, int32_t height, Alignment alignment) -> CanvasPlacement {
  float ax = alignment.horizontal(), ay = alignment.vertical();
  // One value out of range centres both axes.
  if(ax < 0 || ax > 1 || ay < 0 || ay > 1) ax = ay = 0.5;
  CanvasPlacement p;
  auto axis = [](float room, int32_t length, float align, int32_t& at, int32_t& source, int32_t& drawn) {
    // With room 100 and align 0.5, a length of 40 is drawn whole at 30, while a length of 160 is
    // cut to 100 starting from source 30.
    if(room >= length) {
      at = int32_t((room - length) * align);
      source = 0;
      drawn = length;
    } else {
      at = 0;
      source = int32_t((length - room) * align);
      drawn = int32_t(room);
    }
  };
  axis(canvas.width(), width, ax, p.x, p.sourceX, p.width);
  axis(canvas.height(), height, ay, p.y, p.sourceY, p.height);
  return p;
}

auto premultiply(uint32_t pixel) -> uint32_t {
  uint32_t a = pixel >> 24;
  // The division rounds down, so 200 at alpha 128 gives 100, and no colour exceeds its alpha.
  uint32_t r = (pixel >> 16 & 0xff) * a / 255;
  uint32_t g = (pixel >> 8 & 0xff) * a / 255;
  uint32_t b = (pixel & 0xff) * a / 255;
  return a << 24 | r << 16 | g << 8 | b;
}

auto alignmentBand(float value) -> uint32_t {
  double v = value;
  if(v > 0.666) return 2;
  if(v < 0.333) return 0;
  return 1;
}

auto pasteText(molv::string text) -> molv::string {
  // CR LF must be folded first, or its CR would become a second line end. All ends are then LF,
  // and the last step cannot double a CR.
  text.replace("\r\n", "\n");
  text.replace("\r", "\n");
  text.replace("\n", "\r\n");
  return text;
}

}
