// The Cx4 program's graphics commands: the sprite list, scaling and
// rotation into bit-plane tiles, wireframes, disintegration and the wave.

#include <superfamicom/coprocessor/cx4/cx4.hpp>

#include <superfamicom/memory/bus.hpp>

namespace SuperFamicom {

namespace {
  auto busByte(uint64_t address) -> uint8_t { return bus.read(uint32_t(address) & 0xffffff, 0); }
}

// Out-of-range calls share one scratch byte, cleared here, so nothing stored through an earlier
// reference is read back.
auto Cx4::at(uint64_t index) -> uint8_t& {
  if(index < sizeof ram) return ram[index];
  scratch = 0;
  return scratch;
}

auto Cx4::spriteFunctions() -> void {
  switch(reg[0x4d]) {
  case 0x00: return buildSpriteList();
  case 0x03: return scaleRotate(0);
  case 0x05: return transformLines();
  case 0x07: return scaleRotate(64);
  case 0x08: return drawWireframe();
  case 0x0b: return disintegrate();
  case 0x0c: return wave();
  }
}

// Builds the sprite table at 0 to 0x1ff, four bytes a sprite, and its extra bits from 0x200, two
// bits a sprite. Slots below the count in 0x626 are kept.
auto Cx4::buildSpriteList() -> void {
  uint32_t s = ram[0x626];
  for(int32_t k = 0x1fd; k > int32_t(4 * s) && k >= 0; k -= 4) ram[k] = 0xe0;
  uint32_t records = ram[0x620];
  if(!records) return;
  uint32_t free = (128 - s) & 0xff;
  // Slot 5 has its four bytes at 20 and its two extra bits at bit 2 of 0x201.
  uint32_t p = 4 * s, q = 0x200 + (s >> 2), shift = (s & 3) * 2;
  uint64_t record = 0x220;
  int16_t gx = int16_t(readw(0x621)), gy = int16_t(readw(0x623));
  auto advance = [&] {
    p += 4;
    free--;
    // After the fourth sprite of a byte the shift returns to 0 and the next byte begins.
    shift = (shift + 2) & 6;
    if(!shift) q++;
  };
  for(uint32_t n = 0; n < records && free > 0; n++, record += 16) {
    int16_t sx = int16_t((at(record) | at(record + 1) << 8) - gx);
    int16_t sy = int16_t(readw(uint32_t(record + 2)) - gy);
    uint8_t name = at(record + 5);
    uint8_t attr = at(record + 4) | at(record + 6);
    uint32_t list = readl(uint32_t(record + 7));
    uint32_t pieces = busByte(list);
    // A record with an empty piece list is itself one large sprite: bit 1 of the pair sets the
    // size and bit 0 is bit 8 of x.
    if(!pieces) {
      at(p) = uint8_t(sx);
      at(p + 1) = uint8_t(sy);
      at(p + 2) = name;
      at(p + 3) = attr;
      at(q) = uint8_t((at(q) & ~(3 << shift)) | (sx & 0x100 ? 3 : 2) << shift);
      advance();
      continue;
    }
    for(uint32_t i = 0; i < pieces && free > 0; i++) {
      uint32_t a = list + 1 + 4 * i;
      uint8_t flags = busByte(a);
      int16_t x = int8_t(busByte(a + 1));
      // A mirrored piece is reflected about the record's origin, less its own width: an 8-pixel
      // piece at 4 moves to -12.
      if(attr & 0x40) x = int16_t(-x - (flags & 0x20 ? 16 : 8));
      x = int16_t(x + sx);
      // A piece outside the picture is skipped before advance(), so it uses up no slot.
      if(x < -16 || x > 272) continue;
      int16_t y = int8_t(busByte(a + 2));
      if(attr & 0x80) y = int16_t(-y - (flags & 0x20 ? 16 : 8));
      y = int16_t(y + sy);
      if(y < -16 || y > 224) continue;
      at(p) = uint8_t(x);
      at(p + 1) = uint8_t(y);
      at(p + 2) = uint8_t(name + busByte(a + 3));
      // XOR lets a piece flipped on its own inside a flipped record come out unflipped.
      at(p + 3) = attr ^ (flags & 0xc0);
      uint8_t bits = at(q) & ~(3 << shift);
      if(x & 0x100) bits |= 1 << shift;
      if(flags & 0x20) bits |= 2 << shift;
      at(q) = bits;
      advance();
    }
  }
}

// Walks the output pixels and fetches a source pixel for each, with 12 fractional bits, from
// packed 4-bit data at 0x600. The result is written as 32-byte tiles from address 0, with padding
// bytes left after each row of tiles.
auto Cx4::scaleRotate(uint32_t padding) -> void {
  int32_t xs = readw(0x1f8f), ys = readw(0x1f92);
  if(xs & 0x8000) xs = 0x7fff;
  if(ys & 0x8000) ys = 0x7fff;
  uint32_t angle = readw(0x1f80);
  int16_t A, B, C, D;
  // Quarter turns avoid the table, whose peak is 32767: a scale of 4096 through it would give 4095
  // and the picture would drift.
  if(angle == 0) A = int16_t(xs), B = 0, C = 0, D = int16_t(ys);
  else if(angle == 128) A = 0, B = int16_t(-ys), C = int16_t(xs), D = 0;
  else if(angle == 256) A = int16_t(-xs), B = 0, C = 0, D = int16_t(-ys);
  else if(angle == 384) A = 0, B = int16_t(ys), C = int16_t(-xs), D = 0;
  else {
    uint32_t i = angle & 0x1ff;
    A = int16_t((cosine512[i] * xs) >> 15);
    B = int16_t(-((sine512[i] * ys) >> 15));
    C = int16_t((sine512[i] * xs) >> 15);
    D = int16_t((cosine512[i] * ys) >> 15);
  }
  uint32_t w = read(0x1f89, 0) & 0xf8, h = read(0x1f8c, 0) & 0xf8;
  // Four bits a pixel, with the padding counted as extra width: 32 by 32 with padding 64 clears
  // (32 + 16) * 32 / 2 = 768 bytes.
  uint64_t clear = uint64_t(w + padding / 4) * h / 2;
  for(uint64_t n = 0; n < clear && n < sizeof ram; n++) ram[n] = 0;
  int32_t cx = int16_t(readw(0x1f83)), cy = int16_t(readw(0x1f86));
  // Chosen so that the centre maps to itself when cx equals cy. With both 16 and a scale of
  // 0x2000, lineX is -65536 and column 16 of the unrotated picture reaches 65536, pixel 16; the
  // picture comes out at half size.
  uint32_t lineX = uint32_t(cx * 4096 - cx * A - cx * B);
  uint32_t lineY = uint32_t(cy * 4096 - cy * C - cy * D);
  uint64_t out = 0;
  uint8_t bit = 0x80;
  for(uint32_t row = 0; row < h; row++) {
    uint32_t X = lineX, Y = lineY;
    for(uint32_t column = 0; column < w; column++) {
      uint8_t pixel = 0;
      // Negative coordinates are huge as unsigned numbers, so one comparison covers both edges.
      if((X >> 12) < w && (Y >> 12) < h) {
        uint32_t n = (Y >> 12) * w + (X >> 12);
        pixel = read(0x600 + (n >> 1), 0);
        if(n & 1) pixel >>= 4;
      }
      if(pixel & 1) at(out) |= bit;
      if(pixel & 2) at(out + 1) |= bit;
      if(pixel & 4) at(out + 16) |= bit;
      if(pixel & 8) at(out + 17) |= bit;
      bit >>= 1;
      if(!bit) bit = 0x80, out += 32;
      X += uint32_t(int32_t(A));
      Y += uint32_t(int32_t(C));
    }
    out += 2 + padding;
    if(out & 16) out &= ~uint64_t(16);
    else out -= w * 4 + padding;
    lineX += uint32_t(int32_t(B));
    lineY += uint32_t(int32_t(D));
  }
}

// Projects the vertices in place, then turns vertex pairs into line records. The angles sit in
// fields that lineSteps() needs for end points, so all vertices must be done before the first
// line.
auto Cx4::transformLines() -> void {
  wireX2 = read(0x1f83, 0);
  wireY2 = read(0x1f86, 0);
  wireDistance = read(0x1f89, 0);
  wireScale = read(0x1f8c, 0);
  uint32_t vertices = readw(0x1f80);
  for(uint32_t k = 0; k < vertices; k++) {
    uint32_t v = 16 * k;
    wireX = int16_t(readw(v + 1));
    wireY = int16_t(readw(v + 5));
    wireZ = int16_t(readw(v + 9));
    transformPerspective();
    writew(v + 1, uint16_t(wireX + 0x80));
    writew(v + 5, uint16_t(wireY + 0x50));
  }
  // These presets fill the first two records; they last only as far as the line loop below does
  // not overwrite them.
  writew(0x600, 23);
  writew(0x602, 0x60);
  writew(0x605, 0x40);
  writew(0x608, 23);
  writew(0x60a, 0x60);
  writew(0x60d, 0x40);
  uint32_t lines = readw(0xb00);
  for(uint32_t k = 0; k < lines; k++) {
    uint32_t i = read(0xb02 + 2 * k, 0), j = read(0xb03 + 2 * k, 0);
    wireX = int16_t(readw(16 * i + 1));
    wireY = int16_t(readw(16 * i + 5));
    wireX2 = int16_t(readw(16 * j + 1));
    wireY2 = int16_t(readw(16 * j + 5));
    lineSteps();
    // A line of no length still gets one step.
    writew(0x600 + 8 * k, uint16_t(wireDistance ? wireDistance : 1));
    writew(0x602 + 8 * k, uint16_t(wireX));
    writew(0x605 + 8 * k, uint16_t(wireY));
  }
}

auto Cx4::drawWireframe() -> void {
  uint32_t bank = reg[0x82];
  int64_t first = readl(0x1f80);
  int64_t line = first;
  auto point = [&](int64_t address) -> uint32_t {
    return bank << 16 | busByte(address) << 8 | busByte(address + 1);
  };
  auto word = [](uint32_t address) -> int16_t {
    return int16_t(busByte(address) << 8 | busByte(address + 1));
  };
  // Five bytes a line: two point addresses, high byte first, and a colour. 0xffff as the first
  // address continues from an earlier line's end point.
  for(uint32_t n = 0; n < ram[0x295]; n++, line += 5) {
    uint32_t point1;
    if(busByte(line) == 0xff && busByte(line + 1) == 0xff) {
      // The end point of an earlier record: the search goes back no further
      // than the model's first record.
      int64_t o = line - 3;
      while(o >= first && busByte(o) == 0xff && busByte(o + 1) == 0xff) o -= 5;
      // When the very first record holds the mark, o becomes first + 2, its own end point, and the
      // line shrinks to a single dot.
      if(o < first) o += 5;
      point1 = point(o < 0 ? 0 : o);
    } else {
      point1 = point(line);
    }
    uint32_t point2 = point(line + 2);
    uint8_t colour = busByte(line + 4);
    drawLine(word(point1), word(point1 + 2), word(point1 + 4), word(point2), word(point2 + 2), word(point2 + 4), colour);
  }
}

auto Cx4::drawLine(int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2, uint8_t colour) -> void {
  // The angles are reloaded for each line because lineSteps() below overwrites the fields that
  // hold them.
  wireScale = read(0x1f90, 0);
  wireX2 = read(0x1f86, 0);
  wireY2 = read(0x1f87, 0);
  wireDistance = read(0x1f88, 0);
  wireX = x1, wireY = y1, wireZ = z1;
  transformScaled();
  // Adding 48 puts the origin in the middle of a 96 by 96 picture, and the low 8 bits carry the
  // fraction that the steps add up.
  int32_t X1 = (wireX + 48) << 8, Y1 = (wireY + 48) << 8;
  wireX = x2, wireY = y2, wireZ = z2;
  transformScaled();
  int32_t X2 = (wireX + 48) << 8, Y2 = (wireY + 48) << 8;
  wireX = int16_t(X1 >> 8);
  wireY = int16_t(Y1 >> 8);
  wireX2 = int16_t(X2 >> 8);
  wireY2 = int16_t(Y2 >> 8);
  lineSteps();
  int32_t dx = wireX, dy = wireY;
  int32_t count = wireDistance == 0 ? 1 : wireDistance;
  for(int32_t n = 0; n < count; n++) {
    // Pixels 1 to 95 are drawn on both axes; row 0 and column 0 stay empty.
    if(X1 >= 0x100 && X1 < 0x6000 && Y1 >= 0x100 && Y1 < 0x6000) {
      uint32_t px = uint32_t(X1) >> 8, py = uint32_t(Y1) >> 8;
      // Twelve 16-byte tiles to a row: pixel (9, 10) gives 192 + 16 + 4 = 212, bit 0x40. The
      // largest offset still ends on the last RAM byte.
      uint32_t a = (py >> 3) * 192 + (px >> 3) * 16 + (py & 7) * 2;
      uint8_t m = 0x80 >> (px & 7);
      uint8_t& plane0 = at(0x300 + a);
      uint8_t& plane1 = at(0x301 + a);
      // Both planes are cleared first, so that a later line replaces the colour underneath instead
      // of mixing with it.
      plane0 &= ~m;
      plane1 &= ~m;
      if(colour & 1) plane0 |= m;
      if(colour & 2) plane1 |= m;
    }
    X1 += dx;
    Y1 += dy;
  }
}

// Goes through the source pixels and throws each to its scaled place, so steps above 0x100 leave
// gaps. The parameters are read before clearing, since for large sizes that loop also covers the
// register page.
auto Cx4::disintegrate() -> void {
  uint32_t w = read(0x1f89, 0), h = read(0x1f8c, 0);
  uint32_t cx = readw(0x1f80), cy = readw(0x1f83);
  int32_t sx = int16_t(readw(0x1f86)), sy = int16_t(readw(0x1f8f));
  for(uint32_t i = 0; i < w * h / 2; i++) write(i & 0x1fff, 0);
  // Keeps the centre in place: cx = 16 with a step of 0x200 starts at -4096, and source pixel 16
  // lands on 4096, pixel 16 again.
  uint32_t startX = cx * 256 - cx * uint32_t(sx), startY = cy * 256 - cy * uint32_t(sy);
  uint64_t src = 0x600;
  uint32_t Y = startY;
  for(uint32_t row = 0; row < h; row++) {
    uint32_t X = startX;
    for(uint32_t j = 0; j < w; j++) {
      if((X >> 8) < w && (Y >> 8) < h && (Y >> 8) * w + (X >> 8) < 0x2000) {
        uint8_t pixel = at(src);
        if(j & 1) pixel >>= 4;
        // A tile row takes w * 4 bytes: with w = 32, pixel (9, 10) goes to 128 + 32 + 4 = 164.
        uint64_t i = uint64_t(Y >> 11) * w * 4 + (X >> 11) * 32 + ((Y >> 8) & 7) * 2;
        uint8_t m = 0x80 >> ((X >> 8) & 7);
        if(pixel & 1) at(i) |= m;
        if(pixel & 2) at(i + 1) |= m;
        if(pixel & 4) at(i + 16) |= m;
        if(pixel & 8) at(i + 17) |= m;
      }
      // Advances even when the pixel was clipped, which keeps the source in step with j.
      if(j & 1) src++;
      X += uint32_t(sx);
    }
    Y += uint32_t(sy);
  }
}

// Draws a 40-line wave into five tile rows 0x200 bytes apart. The masks m1 and m2 split each word
// into the two pixel columns being drawn and those to keep; four passes turn them once round and
// finish eight columns.
auto Cx4::wave() -> void {
  static const auto offsets = [] {
    struct { uint16_t value[40]; } table{};
    for(uint32_t k = 0; k < 5; k++) for(uint32_t m = 0; m < 8; m++) table.value[k * 8 + m] = uint16_t(k * 0x200 + m * 2);
    return table;
  }();
  uint32_t wp = read(0x1f83, 0);
  uint16_t m1 = 0xc0c0, m2 = 0x3f3f;
  uint32_t d = 0;
  auto rotate = [](uint16_t v) { return uint16_t(v >> 2 | v << 14); };
  auto passes = [&](uint32_t ramp) {
    for(uint32_t pass = 0; pass < 4; pass++) {
      // A wave byte of 0 gives -16: 16 blank lines, then 8 lines from the ramp, then the solid
      // fill. A byte of -20 gives 4 and starts inside the ramp.
      int32_t height = -int32_t(int8_t(at(0xb00 + wp))) - 16;
      for(uint16_t o : offsets.value) {
        uint32_t a = d + o;
        uint16_t t = readw(a) & m2;
        if(height >= 0) t |= m1 & (height < 8 ? readw(ramp + 2 * height) : 0xff00);
        writew(a, t);
        height++;
      }
      wp = (wp + 1) & 0x7f;
      m1 = rotate(m1);
      m2 = rotate(m2);
    }
  };
  // The 32 blocks of 16 bytes fill one 0x200-byte row and step through 128 wave entries, one full
  // round. The last word written is at 0x9fe, just below the ramps at 0xa00.
  for(uint32_t n = 0; n < 16; n++) {
    passes(0xa00);
    d += 16;
    passes(0xa10);
    d += 16;
  }
}

}
