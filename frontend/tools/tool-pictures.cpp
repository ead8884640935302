/*
 * Draws each icon into a fresh square image from a few shapes. Painter owns the image and clips
 * its writes, and its box, diamond and disc fill a shape and outline it in one pass. Colours are
 * 0xaarrggbb, and 0 is transparent, which is also how parts are cut away again. Later shapes
 * overwrite earlier ones without blending, so the order of the calls decides what lies in front.
 */
#include <frontend/tools/tool-pictures.hpp>

#include <cstdlib>

namespace ToolPictures {

namespace {

struct Painter {
  explicit Painter(uint32_t size) {
    picture.allocate(size, size);
    for(int y = 0; y < int(size); y++) {
      // Pixels that no shape touches keep this 0 and stay transparent.
      for(int x = 0; x < int(size); x++) set(x, y, 0);
    }
  }

  auto set(int x, int y, uint32_t color) -> void {
    // Shapes may reach past the picture; those pixels are dropped instead of written outside its
    // memory.
    if(x < 0 || y < 0 || x >= int(picture.width()) || y >= int(picture.height())) return;
    picture.write(picture.data() + y * picture.pitch() + x * picture.stride(), color);
  }
  auto box(int x0, int y0, int x1, int y1, uint32_t fill, uint32_t edge) -> void {
    for(int y = y0; y <= y1; y++) {
      for(int x = x0; x <= x1; x++) set(x, y, x == x0 || x == x1 || y == y0 || y == y1 ? edge : fill);
    }
  }
  auto diamond(int cx, int cy, int radius, uint32_t fill, uint32_t edge) -> void {
    for(int y = cy - radius; y <= cy + radius; y++) {
      for(int x = cx - radius; x <= cx + radius; x++) {
        int d = std::abs(x - cx) + std::abs(y - cy);
        if(d <= radius) set(x, y, d == radius ? edge : fill);
      }
    }
  }
  auto disc(int cx, int cy, int radius, uint32_t fill, uint32_t edge) -> void {
    for(int y = cy - radius; y <= cy + radius; y++) {
      for(int x = cx - radius; x <= cx + radius; x++) {
        int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        // With radius 5 a squared distance of 17 to 25 is edge, and 16 or less is fill.
        if(d <= radius * radius) set(x, y, d > (radius - 1) * (radius - 1) ? edge : fill);
      }
    }
  }

  molv::image picture;
};

// A page with its top-right corner folded.
auto page(Painter& p, int x0, int y0, int x1, int y1) -> void {
  p.box(x0, y0, x1, y1, 0xffffffff, 0xff606060);
  // With x1 = 12 the first row clears x 9 to 12 and draws the fold at 8; the fourth clears 12 and
  // draws at 11.
  for(int n = 0; n < 4; n++) {
    for(int x = x1 - 3 + n; x <= x1; x++) p.set(x, y0 + n, 0);
    p.set(x1 - 4 + n, y0 + n, 0xff606060);
  }
}

}

auto tool(uint32_t index) -> molv::image {
  Painter p(16);
  switch(index) {
  case 0:  // a magnifying glass
    p.disc(6, 6, 5, 0xffc8e4f8, 0xff2a5d8a);
    for(int n = 0; n < 5; n++) {
      p.set(10 + n, 10 + n, 0xff5a3a1a);
      p.set(11 + n, 10 + n, 0xff5a3a1a);
    }
    break;
  case 1:  // a sheet of codes
    page(p, 2, 1, 13, 14);
    for(int y = 4; y <= 12; y += 2) {
      for(int x = 4; x <= 11; x++) p.set(x, y, (x + y) % 3 ? 0xff3070b0 : 0xff808080);
    }
    break;
  case 2:  // a memory card
    p.box(2, 2, 13, 13, 0xff40a060, 0xff205030);
    for(int x = 4; x <= 11; x += 2) p.box(x, 10, x, 13, 0xffe0c040, 0xffe0c040);
    p.box(4, 4, 11, 7, 0xffe8f0e8, 0xff205030);
    break;
  default:  // a cartridge
    p.box(1, 3, 14, 12, 0xff8a8a94, 0xff404048);
    p.box(4, 5, 11, 9, 0xfff0f0f0, 0xff606068);
    break;
  }
  return p.picture;
}

auto drive() -> molv::image {
  Painter p(16);
  p.box(1, 4, 14, 11, 0xffb0b0b0, 0xff505050);
  p.box(3, 7, 9, 8, 0xff707070, 0xff707070);
  p.set(12, 8, 0xff30c030);
  return p.picture;
}

auto verified() -> molv::image {
  Painter p(16);
  p.diamond(7, 7, 7, 0xfff0901e, 0xffa05010);
  return p.picture;
}

auto unverified() -> molv::image {
  Painter p(16);
  p.diamond(7, 7, 7, 0xff3a8ee0, 0xff1a4e90);
  return p.picture;
}

auto file() -> molv::image {
  Painter p(16);
  page(p, 3, 1, 12, 14);
  return p.picture;
}

auto folder() -> molv::image {
  Painter p(16);
  p.box(1, 3, 6, 5, 0xffe8c060, 0xff9a7020);
  p.box(1, 5, 14, 14, 0xffe8c060, 0xff9a7020);
  page(p, 5, 2, 11, 10);
  // Drawn last, the front covers the page's rows 9 and 10, so the page seems to stick out of the
  // folder.
  p.box(2, 9, 14, 14, 0xfff4d680, 0xff9a7020);
  return p.picture;
}

auto home() -> molv::image {
  Painter p(128);
  // A gear of eight teeth around a hub.
  for(int y = 0; y < 128; y++) {
    for(int x = 0; x < 128; x++) {
      int dx = x - 64, dy = y - 64;
      int d = dx * dx + dy * dy;
      // A limit of 14 on the diagonals matches 10 on the axes, since |dx - dy| is about 1.41 times
      // the distance from the diagonal.
      bool tooth = (std::abs(dx) < 10 || std::abs(dy) < 10 || std::abs(dx - dy) < 14 || std::abs(dx + dy) < 14)
                && d < 60 * 60;
      // At dx 20, dy 45, d is 2425: past 46 * 46 = 2116 and in no tooth, so a gap.
      if((d < 46 * 46 || tooth) && d > 18 * 18) p.set(x, y, 0xff505a64);
    }
  }
  return p.picture;
}

}
