/*
 * Doubles a picture by comparing each pixel with its eight neighbours and mixing colours by rule.
 * Two tables built on first use drive this: one gives the colour-space value that isClose
 * compares, the other turns a neighbour pattern by a quarter. render forms one 8-bit pattern per
 * pixel, looks up a rule for each of the four corners, and lets blendWith mix the 15-bit colours
 * before the palette lookup. All rules are written for the top-left corner; the other three reuse
 * them with the neighbours renamed.
 */
#include <frontend/filter/hq2x.hpp>
#include <frontend/filter/rows.hpp>

namespace Filter::HQ2x {

namespace {

constexpr uint32_t MaximumWidth = 256;
constexpr uint32_t MaximumHeight = 240;

struct Tables {
  uint32_t yuv[32768];
  uint8_t rotate[256];

  Tables() {
    for(uint32_t c = 0; c < 32768; c++) {
      // Repeats the top bits below the field to widen it to 8 bits: 31 becomes 255 and 16 becomes
      // 132.
      auto expand = [&](uint32_t shift) { uint32_t f = c >> shift & 31; return int(f << 3 | f >> 2); };
      int e0 = expand(0), e1 = expand(5), e2 = expand(10);
      // The factors are the single-precision values of 0.25 * 63.5 / 48 and 7.5 / 7.
      auto Y = uint32_t(double(e0 + e1 + e2) * 0.3307291567325592);
      // The 128 keeps U and V positive before truncation. White (255, 255, 255) gives Y 253, U 137
      // and V 160, each within its 8 bits.
      auto U = uint32_t((double(e0 - e2) * 0.25 + 128) * 1.0714285373687744);
      auto V = uint32_t((double(2 * e1 - e0 - e2) * 0.125 + 128) * 1.25);
      yuv[c] = (Y << 21) + (U << 11) + V;
    }
    for(uint32_t n = 0; n < 256; n++) {
      // Bits 0 to 7 stand for A, B, C, D, F, G, H, I. C moves to A's place, F to B's and B to D's,
      // so 0x04 (C differs) becomes 0x01.
      rotate[n] = uint8_t((n >> 2 & 0x11) | (n << 2 & 0x88) | (n & 0x01) << 5 | (n & 0x08) << 3
                        | (n & 0x10) >> 3 | (n & 0x80) >> 5);
    }
  }
};

auto tables() -> const Tables& {
  static const Tables built;
  return built;
}

// The offset moves every field difference of two entries into a window
// that one mask tests at once.
inline auto isClose(const uint32_t* yuv, uint32_t p, uint32_t q) -> bool {
  // A V difference of 8 plus the offset's 7 is 15 and passes; 9 makes 16 and sets tested bit 4; -8
  // borrows from bit 10 and sets bits 4 to 9. The range is lopsided, so swapping p and q can
  // change the answer.
  return ((yuv[p] + 0x88103c07 - yuv[q]) & 0x700f83f0) == 0;
}

// Field f1 moved to bits 21-25, so weighted sums of up to 16 never carry
// from one field into the next.
inline auto spread(uint32_t c) -> uint32_t { return (c | c << 16) & 0x03e07c1f; }
// The shift divides by the sum of the weights, and the mask drops the fraction bits that slid out
// of the next field. A field of 3 * 31 + 0 = 93 shifted by 2 gives 23.
inline auto fold(uint32_t sum, uint32_t shift) -> uint32_t {
  uint32_t m = (sum >> shift) & 0x03e07c1f;
  return (m | m >> 16) & 0x7fff;
}

// In rules 1 to 11 the weights add up to 4, 8 or 16, matching a shift of 2, 3 or 4, so a flat area
// keeps its colour. Rules 12 to 19 first test two edge neighbours and then use one of the plain
// rules or E, so the recursion is one level deep. Colours must already be masked to 15 bits.
inline auto blendWith(const uint32_t* yuv, uint32_t rule, uint32_t E, uint32_t A, uint32_t B, uint32_t D,
                      uint32_t F, uint32_t H) -> uint32_t {
  auto e = spread(E);
  switch(rule) {
  case 1: return fold(3 * e + spread(A), 2);
  case 2: return fold(3 * e + spread(D), 2);
  case 3: return fold(3 * e + spread(B), 2);
  case 4: return fold(2 * e + spread(B) + spread(D), 2);
  case 5: return fold(2 * e + spread(A) + spread(B), 2);
  case 6: return fold(2 * e + spread(A) + spread(D), 2);
  case 7: return fold(5 * e + 2 * spread(B) + spread(D), 3);
  case 8: return fold(5 * e + spread(B) + 2 * spread(D), 3);
  case 9: return fold(6 * e + spread(B) + spread(D), 3);
  case 10: return fold(2 * e + 3 * spread(B) + 3 * spread(D), 3);
  case 11: return fold(14 * e + spread(B) + spread(D), 4);
  case 12: return isClose(yuv, B, D) ? blendWith(yuv, 4, E, A, B, D, F, H) : E;
  case 13: return isClose(yuv, B, D) ? blendWith(yuv, 10, E, A, B, D, F, H) : E;
  case 14: return isClose(yuv, B, D) ? blendWith(yuv, 11, E, A, B, D, F, H) : E;
  case 15: return blendWith(yuv, isClose(yuv, B, D) ? 4 : 1, E, A, B, D, F, H);
  case 16: return blendWith(yuv, isClose(yuv, B, D) ? 9 : 1, E, A, B, D, F, H);
  case 17: return blendWith(yuv, isClose(yuv, B, D) ? 10 : 1, E, A, B, D, F, H);
  case 18: return blendWith(yuv, isClose(yuv, B, F) ? 7 : 2, E, A, B, D, F, H);
  case 19: return blendWith(yuv, isClose(yuv, D, H) ? 8 : 3, E, A, B, D, F, H);
  default: return E;
  }
}

}

// The row is the pattern's high four bits, the column its low four. Pattern 0x0a (B and D differ)
// finds rule 15: E, B and D are mixed if B and D are close, otherwise E and A.
const uint8_t rules[256] = {
   4,  4,  6,  2,  4,  4,  6,  2,  5,  3, 15, 12,  5,  3, 17, 13,  // 0
   4,  4,  6, 18,  4,  4,  6, 18,  5,  3, 12, 12,  5,  3,  1, 12,  // 1
   4,  4,  6,  2,  4,  4,  6,  2,  5,  3, 17, 13,  5,  3, 16, 14,  // 2
   4,  4,  6, 18,  4,  4,  6, 18,  5,  3, 16, 12,  5,  3,  1, 14,  // 3
   4,  4,  6,  2,  4,  4,  6,  2,  5, 19, 12, 12,  5, 19, 16, 12,  // 4
   4,  4,  6,  2,  4,  4,  6,  2,  5,  3, 16, 12,  5,  3, 16, 12,  // 5
   4,  4,  6,  2,  4,  4,  6,  2,  5, 19,  1, 12,  5, 19,  1, 14,  // 6
   4,  4,  6,  2,  4,  4,  6, 18,  5,  3, 16, 12,  5, 19,  1, 14,  // 7
   4,  4,  6,  2,  4,  4,  6,  2,  5,  3, 15, 12,  5,  3, 17, 13,  // 8
   4,  4,  6,  2,  4,  4,  6,  2,  5,  3, 16, 12,  5,  3, 16, 12,  // 9
   4,  4,  6,  2,  4,  4,  6,  2,  5,  3, 17, 13,  5,  3, 16, 14,  // A
   4,  4,  6,  2,  4,  4,  6,  2,  5,  3, 16, 13,  5,  3,  1, 14,  // B
   4,  4,  6,  2,  4,  4,  6,  2,  5,  3, 16, 12,  5,  3, 16, 13,  // C
   4,  4,  6,  2,  4,  4,  6,  2,  5,  3, 16, 12,  5,  3,  1, 12,  // D
   4,  4,  6,  2,  4,  4,  6,  2,  5,  3, 16, 12,  5,  3,  1, 14,  // E
   4,  4,  6,  2,  4,  4,  6,  2,  5,  3,  1, 12,  5,  3,  1, 14,  // F
};

auto yuvTable() -> const uint32_t* { return tables().yuv; }
auto rotate() -> const uint8_t* { return tables().rotate; }
// Bit 15 would index past the 32768 entries.
auto close(uint32_t p, uint32_t q) -> bool { return isClose(tables().yuv, p & 0x7fff, q & 0x7fff); }
auto blend(uint32_t rule, uint32_t E, uint32_t A, uint32_t B, uint32_t D, uint32_t F, uint32_t H) -> uint32_t {
  return blendWith(tables().yuv, rule, E & 0x7fff, A & 0x7fff, B & 0x7fff, D & 0x7fff, F & 0x7fff, H & 0x7fff);
}

auto size(uint32_t& width, uint32_t& height) -> void { doubled(width, height, MaximumWidth, MaximumHeight); }

auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void {
  if(!fits(width, height, MaximumWidth, MaximumHeight)) {
    return None::render(palette, output, outputPitch, input, inputPitch, width, height);
  }
  // Without this, `width - 1` would wrap, and column 0 would be written for an empty picture.
  if(!width) return;
  auto& table = tables();
  auto yuv = table.yuv;
  auto turn = table.rotate;
  doubledRows(output, outputPitch, input, inputPitch, height, [=](const RowPair& row) {
    auto [above, in, below, top, bottom] = row;
    // The outer columns have no neighbour on one side: left black.
    top[0] = top[1] = bottom[0] = bottom[1] = 0;
    uint32_t last = 2 * (width - 1);
    top[last] = top[last + 1] = bottom[last] = bottom[last + 1] = 0;
    for(uint32_t x = 1; x + 1 < width; x++) {
      uint32_t A = above[x - 1] & 0x7fff, B = above[x] & 0x7fff, C = above[x + 1] & 0x7fff;
      uint32_t D = in[x - 1] & 0x7fff, E = in[x] & 0x7fff, F = in[x + 1] & 0x7fff;
      uint32_t G = below[x - 1] & 0x7fff, H = below[x] & 0x7fff, I = below[x + 1] & 0x7fff;
      uint32_t pattern = 0;
      if(!isClose(yuv, E, A)) pattern |= 0x01;
      if(!isClose(yuv, E, B)) pattern |= 0x02;
      if(!isClose(yuv, E, C)) pattern |= 0x04;
      if(!isClose(yuv, E, D)) pattern |= 0x08;
      if(!isClose(yuv, E, F)) pattern |= 0x10;
      if(!isClose(yuv, E, G)) pattern |= 0x20;
      if(!isClose(yuv, E, H)) pattern |= 0x40;
      if(!isClose(yuv, E, I)) pattern |= 0x80;
      uint32_t p1 = turn[pattern], p2 = turn[p1], p3 = turn[p2];
      // The corners go clockwise from the top left. Each quarter turn of the pattern needs the
      // same turn of the arguments: for the top right, C stands in for A, F for B and B for D.
      top[2 * x] = palette[blendWith(yuv, rules[pattern], E, A, B, D, F, H)];
      top[2 * x + 1] = palette[blendWith(yuv, rules[p1], E, C, F, B, H, D)];
      bottom[2 * x + 1] = palette[blendWith(yuv, rules[p2], E, I, H, F, D, B)];
      bottom[2 * x] = palette[blendWith(yuv, rules[p3], E, G, D, H, B, F)];
    }
  });
}

}
