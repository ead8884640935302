// The DSP-1's arithmetic, defined to the bit: every shift drops low bits in
// the order written here. Products of two words are 32-bit; "mul" is a
// product shifted right by 15; sums that may pass 32 bits wrap as unsigned.

#include <superfamicom/coprocessor/dsp1/dsp1.hpp>

#include <cmath>

namespace SuperFamicom {

using Word = DSP1Engine::Word;

namespace {

constexpr double Pi = 3.14159265358979323846;

// Keeps the low 16 bits, so results outside a word wrap: 65541 becomes 5.
auto word(int64_t value) -> Word { return Word(uint16_t(uint64_t(value))); }
// The shift rounds down, not toward zero: mul(-1, 1) is -1. The result may exceed a word, as
// -32768 squared gives 32768, so callers cut it with word().
auto mul(int64_t a, int64_t b) -> int32_t { return int32_t((a * b) >> 15); }
// A sum of 32-bit products as a 32-bit register keeps it.
auto wrap(int64_t value) -> int32_t { return int32_t(uint32_t(uint64_t(value))); }

// Sines for 256 steps of a turn, the factors that interpolate between them, and the 1024-word data
// ROM, whose sections other functions reach by fixed index. Moving a section means changing those
// indices as well.
struct Tables {
  Word sine[256];
  Word multiplier[256];
  uint16_t rom[1024];

  Tables() {
    for(int i = 0; i < 256; i++) {
      sine[i] = Word(std::trunc(32768.0 * std::sin(i * Pi / 128.0)));
      // The angle of i / 65536 of a turn in radians, with 15 fractional bits: i * 2 * Pi / 65536 *
      // 32768.
      multiplier[i] = Word(std::floor(i * Pi));
    }
    // At the peaks the formula gives 32768 in size; the table holds 32767 on both sides.
    sine[64] = 32767;
    sine[192] = -32767;
    // 113 * Pi is 354.99997, which the floor would make 354; the same holds for 226.
    multiplier[113] = 355;
    multiplier[226] = 710;

    for(auto& entry : rom) entry = 0;
    // Powers of two around index 49: entry 49 + k is 2^(15 - k) and entry 49 - k the same, with
    // 32767 in the middle. scaleDown() uses the upper side and saturate() the lower.
    for(int i = 34; i <= 48; i++) rom[i] = uint16_t(1 << (i - 34));
    rom[49] = 32767;
    for(int i = 50; i <= 64; i++) rom[i] = uint16_t(1 << (64 - i));
    rom[98] = 0x8000;
    rom[99] = uint16_t(-27);
    rom[100] = 256;
    rom[101] = 32767;
    // First guesses for reciprocal(), each half the inverse of a mantissa from 0x4000 up in steps
    // of 128. Entry 165 stands for 0x6000 and holds 2^22 / 192 = 21845.
    for(int i = 102; i <= 228; i++) rom[i] = uint16_t(std::lround(4194304.0 / (27 + i)));
    rom[229] = 16383;
    // Square roots of n / 64 at index 213 + n, for vectorLength(). Its n starts at 16, so entry
    // 229 above serves as the first root.
    for(int i = 230; i <= 277; i++) rom[i] = uint16_t(std::trunc(32767.0 * std::sqrt((i - 213) / 64.0)));
    rom[276] = 32510;
    for(int i = 278; i <= 405; i++) rom[i] = uint16_t(sine[i - 278]);
    for(int i = 406; i <= 533; i++) rom[i] = uint16_t(sine[i - 406 + 64]);
    const uint16_t run534[] = {25736, 128, 1023, 278, 2, 128};
    for(int i = 0; i < 6; i++) rom[534 + i] = run534[i];
    for(int i = 540; i <= 796; i++) rom[i] = uint16_t(std::lround(32768.0 * std::acos((i - 540) / 256.0) / Pi));
    const uint16_t run797[] = {32767, 256, 128, 541, 200, 206, 72, 2598, 10106, 206, 25736, 5292, 1, 249, 252, 255, 252, 249};
    for(int i = 0; i < 18; i++) rom[797 + i] = run797[i];
    for(int i = 815; i <= 1023; i++) rom[i] = 0xffff;
  }
};

// Built on the first call, so callers need not care about the order of static initialisation.
auto tables() -> const Tables& {
  static const Tables built;
  return built;
}

// Largest usable zenith angles, 65536 to the turn: about 79.7 degrees at the start and 80 at the
// end. setProjection() picks one by how far the centre's height had to be normalised.
constexpr Word zenithLimit[16] = {14516, 14519, 14522, 14526, 14528, 14532, 14535, 14538,
                                  14542, 14544, 14548, 14551, 14554, 14557, 14560, 14564};

// Bits from bit 14 down that equal the sign bit, up to the first that differs.
auto signBits(Word m) -> int32_t {
  // 0x4000 gives 0 and 1 gives 14; 0 and -1 have no differing bit and give 15.
  bool sign = m < 0;
  int32_t n = 0;
  for(int bit = 14; bit >= 0 && (((m >> bit) & 1) != 0) == sign; bit--) n++;
  return n;
}

}

auto DSP1Engine::dataROM(uint32_t index) -> uint16_t { return index < 1024 ? tables().rom[index] : 0; }

// The high byte picks a table entry and the low byte adds a step along the cosine, a quarter turn
// further on. For 0x2080 that is 23170 + (402 * 23170 >> 15) = 23454. Negative angles use the odd
// symmetry; -32768 is answered first, as it has no positive counterpart.
auto DSP1Engine::sine(Word a) -> Word {
  if(a == -32768) return 0;
  if(a < 0) return Word(-sine(Word(-a)));
  auto& t = tables();
  int32_t i = a >> 8, f = a & 0xff;
  int32_t s = t.sine[i] + ((t.multiplier[f] * t.sine[i + 64]) >> 15);
  return Word(s > 32767 ? 32767 : s);
}

// Negative angles use the even symmetry. Past the lower limit the result becomes -32767, while
// -32768 is returned for exactly half a turn.
auto DSP1Engine::cosine(Word a) -> Word {
  if(a == -32768) return -32768;
  if(a < 0) a = Word(-a);
  auto& t = tables();
  int32_t i = a >> 8, f = a & 0xff;
  int32_t c = t.sine[i + 64] - ((t.multiplier[f] * t.sine[i]) >> 15);
  return Word(c < -32768 ? -32767 : c);
}

// Shifts m up until bit 14 differs from the sign, and subtracts the shift from e. The caller must
// therefore give e a starting value: 256 becomes 0x4000 and e drops by 6.
auto DSP1Engine::normalizeWord(Word m, Word& c, Word& e) -> void {
  int32_t n = signBits(m);
  c = word(int32_t(m) * (1 << n));
  e = Word(e - n);
}

// Like normalizeWord() for a 32-bit value, but e is overwritten with the number of places shifted,
// a positive count. p = 65536 splits into hi = 2 and lo = 0 and gives c = 0x4000, e = 13.
auto DSP1Engine::normalizeProduct(int32_t p, Word& c, Word& e) -> void {
  Word hi = word(p >> 15);
  int32_t lo = p & 0x7fff;
  int32_t n = signBits(hi);
  if(n == 0) {
    c = hi;
  } else if(n <= 14) {
    c = word(int64_t(hi) * (1 << n) + (lo >> (15 - n)));
  } else {
    // The upper part is all sign bits, so the count goes on in the lower 15: p = 1 gives n = 29
    // and c = 0x4000, p = 0 gives n = 30 and c = 0.
    bool ones = hi == -1;
    for(int bit = 14; bit >= 0 && (((lo >> bit) & 1) != 0) == ones; bit--) n++;
    if(n == 15) c = word(int64_t(hi) * 32768 + lo);
    else c = word(int64_t(lo) << (n - 15));
  }
  e = Word(n);
}

// Inverts c * 2^e. c must not be 0, or the normalising loop would never end; reciprocalOrMaximum()
// filters that case.
auto DSP1Engine::reciprocal(Word c, Word e, Word& ic, Word& ie) -> void {
  bool negative = c < 0;
  int32_t magnitude = negative ? (c == -32768 ? 32767 : -c) : c;
  int32_t exponent = e;
  while(magnitude <= 0x3fff) magnitude <<= 1, exponent--;
  // The inverse of 0.5 is 2, beyond the mantissa's range: the positive case takes 0x7fff with one
  // more in the exponent, the negative one -16384 with two more, which is exact.
  if(magnitude == 0x4000) {
    ic = negative ? Word(-16384) : Word(0x7fff);
    ie = Word(negative ? 2 - exponent : 1 - exponent);
    return;
  }
  int32_t i = Word(dataROM(101 + ((magnitude - 0x4000) >> 7)));
  // Two Newton steps refine the guess. A magnitude of 0x6000 (0.75) goes from 21845 to 21846 and
  // stays there, and 21846 / 32768 * 2 is about 1.3333. The shifts on negated products round down,
  // so regrouping them changes low bits.
  i = word(2 * (i + ((-(i * mul(magnitude, i))) >> 15)));
  i = 2 * (i + ((-(int64_t(i) * mul(magnitude, i))) >> 15));
  ic = word(negative ? -int64_t(i) : i);
  ie = Word(1 - exponent);
}

// Divides by 2^k through the table. k = 0 multiplies by 32767 and so takes one off a positive c:
// 100 becomes 99.
auto DSP1Engine::scaleDown(Word c, int32_t k) -> Word {
  if(k < 0 || 49 + k > 1023) return 0;
  return Word((int32_t(c) * Word(dataROM(49 + k))) >> 15);
}

// Turns a normalised c * 2^e into a plain word. A positive exponent goes to the limit of c's sign,
// and a negative one shifts down: 0x4000 with e = -3 uses entry 46, 4096, and gives 2048.
auto DSP1Engine::saturate(Word c, int32_t e) -> Word {
  if(e > 0) return c > 0 ? Word(0x7fff) : c < 0 ? Word(-32767) : Word(0);
  if(e == 0) return c;
  // Below the table's powers of two nothing is left.
  if(e < -15) return 0;
  return Word((int32_t(c) * Word(dataROM(49 + e))) >> 15);
}

// A reciprocal that a zero argument cannot reach.
static auto reciprocalOrMaximum(Word c, Word e, Word& ic, Word& ie) -> void {
  if(c == 0) {
    ic = 0x7fff;
    ie = 47;
    return;
  }
  DSP1Engine::reciprocal(c, e, ic, ie);
}

auto DSP1Engine::multiply() -> void { output[0] = word(mul(input[0], input[1])); }
auto DSP1Engine::multiplyPlusOne() -> void { output[0] = word(mul(input[0], input[1]) + 1); }

// Gives twice the sum of the squares, low word first: (3, 4, 0) gives 50 and 0.
auto DSP1Engine::squaredLength() -> void {
  int32_t s = wrap(2 * (int64_t(input[0]) * input[0] + int64_t(input[1]) * input[1] + int64_t(input[2]) * input[2]));
  output[0] = word(s);
  output[1] = word(s >> 16);
}

// Squared distance less squared radius, so the sign tells inside from outside. The shift hides
// small differences: 0 to 32767 give 0, while -1 gives -1.
auto DSP1Engine::rangeTest() -> void {
  int32_t s = wrap(int64_t(input[0]) * input[0] + int64_t(input[1]) * input[1] + int64_t(input[2]) * input[2] -
                   int64_t(input[3]) * input[3]);
  output[0] = word(s >> 15);
}

auto DSP1Engine::rangeTestPlusOne() -> void {
  rangeTest();
  output[0] = word(output[0] + 1);
}

auto DSP1Engine::selfTest() -> void { output[0] = 0; }
auto DSP1Engine::sizeQuery() -> void { output[0] = 0x0100; }

auto DSP1Engine::dumpDataRom() -> void {
  for(uint32_t n = 0; n < 1024; n++) output[n] = Word(dataROM(n));
}

auto DSP1Engine::reciprocalCommand() -> void {
  Word c, e;
  reciprocalOrMaximum(input[0], input[1], c, e);
  output[0] = c;
  output[1] = e;
}

auto DSP1Engine::polarToCartesian() -> void {
  output[0] = word(mul(sine(input[0]), input[1]));
  output[1] = word(mul(cosine(input[0]), input[1]));
}

// Turns the vector in input[1] and input[2]; each product is shifted before the sum, which settles
// the rounding.
auto DSP1Engine::rotatePlane() -> void {
  Word s = sine(input[0]), c = cosine(input[0]);
  output[0] = word(mul(input[2], s) + mul(input[1], c));
  output[1] = word(mul(input[2], c) - mul(input[1], s));
}

// Builds a rotation about three axes, scaled by half of input[0], and writes the halved scale back
// to input[0]. The nesting of the mul() calls fixes the rounding: with all angles 0 and a scale of
// 0x4000, S is 0x2000 and m[0][0] comes out as 8190.
auto DSP1Engine::setMatrix(Word (&m)[3][3]) -> void {
  int32_t S = input[0] >> 1;
  input[0] = Word(S);
  int32_t sz = sine(input[1]), cz = cosine(input[1]);
  int32_t sy = sine(input[2]), cy = cosine(input[2]);
  int32_t sx = sine(input[3]), cx = cosine(input[3]);
  m[0][0] = word(mul(mul(S, cz), cy));
  m[0][1] = word(mul(mul(mul(S, cz), sx), sy) + mul(mul(S, sz), cx));
  m[0][2] = word(mul(mul(S, sz), sx) - mul(mul(mul(S, cz), cx), sy));
  m[1][0] = word(-mul(mul(S, sz), cy));
  m[1][1] = word(mul(mul(S, cz), cx) - mul(mul(mul(S, sz), sx), sy));
  m[1][2] = word(mul(mul(mul(S, sz), cx), sy) + mul(mul(S, cz), sx));
  m[2][0] = word(mul(S, sy));
  m[2][1] = word(-mul(mul(S, sx), cy));
  m[2][2] = word(mul(mul(S, cx), cy));
}

auto DSP1Engine::setMatrixA() -> void { setMatrix(matrixA); }
auto DSP1Engine::setMatrixB() -> void { setMatrix(matrixB); }
auto DSP1Engine::setMatrixC() -> void { setMatrix(matrixC); }

auto DSP1Engine::rotate(const Word (&m)[3][3]) -> void {
  for(int r = 0; r < 3; r++) output[r] = word(mul(m[r][0], input[0]) + mul(m[r][1], input[1]) + mul(m[r][2], input[2]));
}

// Multiplying by columns instead of rows turns the vector the opposite way to rotate(), with the
// matrix's scale still applied.
auto DSP1Engine::rotateTransposed(const Word (&m)[3][3]) -> void {
  for(int c = 0; c < 3; c++) output[c] = word(mul(input[0], m[0][c]) + mul(input[1], m[1][c]) + mul(input[2], m[2][c]));
}

// The full products are added before the one shift, unlike in rotate(): three products of 20000
// give 1 here and would give 0 if shifted singly.
auto DSP1Engine::firstColumnDot(const Word (&m)[3][3]) -> void {
  int32_t s = wrap(int64_t(m[0][0]) * input[0] + int64_t(m[1][0]) * input[1] + int64_t(m[2][0]) * input[2]);
  output[0] = word(s >> 15);
}

auto DSP1Engine::rotateByMatrixA() -> void { rotate(matrixA); }
auto DSP1Engine::rotateByMatrixB() -> void { rotate(matrixB); }
auto DSP1Engine::rotateByMatrixC() -> void { rotate(matrixC); }
auto DSP1Engine::rotateByTransposedA() -> void { rotateTransposed(matrixA); }
auto DSP1Engine::rotateByTransposedB() -> void { rotateTransposed(matrixB); }
auto DSP1Engine::rotateByTransposedC() -> void { rotateTransposed(matrixC); }
auto DSP1Engine::firstColumnDotA() -> void { firstColumnDot(matrixA); }
auto DSP1Engine::firstColumnDotB() -> void { firstColumnDot(matrixB); }
auto DSP1Engine::firstColumnDotC() -> void { firstColumnDot(matrixC); }

auto DSP1Engine::vectorLength() -> void {
  int32_t s = wrap(int64_t(input[0]) * input[0] + int64_t(input[1]) * input[1] + int64_t(input[2]) * input[2]);
  if(s == 0) {
    output[0] = 0;
    return;
  }
  Word c, e;
  normalizeProduct(s, c, e);
  // An odd shift count cannot be halved, so one place moves into the mantissa first; the root is
  // then shifted down by half the count.
  if(e & 1) c = Word(c >> 1);
  int32_t p = c >> 9;
  // p lies between 16 and 63, and the low 9 bits of c interpolate between neighbouring roots. For
  // (3, 4, 0), s = 25 gives c = 12800 and p = 25, the root is 20479, and 20479 >> 12 is 4 because
  // the low bits are cut.
  int32_t t1 = Word(dataROM(uint32_t(213 + p))), t2 = Word(dataROM(uint32_t(214 + p)));
  Word r = word(t1 + (((t2 - t1) * (c & 0x1ff)) >> 9));
  output[0] = Word(r >> (e >> 1));
}

// Turns about z, then y, then x, each step using the words already rounded by the last. The
// intermediate values also replace input[3] to input[5].
auto DSP1Engine::rotateEuler() -> void {
  Word az = input[0], ay = input[1], ax = input[2];
  Word x = input[3], y = input[4], z = input[5];
  Word x1 = word(mul(y, sine(az)) + mul(x, cosine(az)));
  Word y1 = word(mul(y, cosine(az)) - mul(x, sine(az)));
  input[3] = x1;
  input[4] = y1;
  output[0] = word(mul(x1, cosine(ay)) - mul(z, sine(ay)));
  Word z1 = word(mul(z, cosine(ay)) + mul(x1, sine(ay)));
  input[5] = z1;
  output[1] = word(mul(y1, cosine(ax)) + mul(z1, sine(ax)));
  output[2] = word(mul(z1, cosine(ax)) - mul(y1, sine(ax)));
}

auto DSP1Engine::turnAttitude() -> void {
  Word a0 = input[0], a1 = input[1], a2 = input[2], u = input[3], f = input[4], l = input[5];
  int32_t s2 = sine(a2), c2 = cosine(a2), c1 = cosine(a1);
  Word cs, es;
  // The cosine is 0 at a quarter turn, where the reciprocal falls back to its maximum and the
  // first and third results tend to saturate.
  reciprocalOrMaximum(Word(c1), 0, cs, es);

  Word c, n, e;
  normalizeProduct(wrap(int64_t(c2) * u - int64_t(s2) * f), c, n);
  // normalizeProduct() counts places shifted up, so n is subtracted from the reciprocal's
  // exponent.
  e = Word(es - n);
  normalizeWord(word(mul(c, cs)), c, e);
  output[0] = word(a0 + saturate(c, e));

  output[1] = word(mul(u, s2) + mul(f, c2) + a1);

  normalizeProduct(wrap(int64_t(c2) * u + int64_t(s2) * f), c, n);
  e = Word(es - n);
  Word ct;
  // Takes the sine's shift into the same exponent, so that ct times cs below acts as the tangent
  // of a1.
  normalizeWord(sine(a1), ct, e);
  Word product = c;
  normalizeWord(word(-mul(product, mul(ct, cs))), c, e);
  output[2] = word(a2 + l + saturate(c, e));
}

// Sets the view that raster(), screenToGround() and project() work from, so it must run before
// them. The angles give three axes; the focus point and the two distances give the eye and the
// middle of the screen.
auto DSP1Engine::setProjection() -> void {
  Word fx = input[0], fy = input[1], fz = input[2], toEye = input[3], toScreen = input[4];
  Word azimuth = input[5];
  Word zenith = input[6];

  eyeDistance = toScreen;
  // normalizeWord() subtracts from the exponent it is given, so the old one has to be cleared
  // first.
  eyeDistanceExponent = 0;
  normalizeWord(toScreen, eyeDistanceCoefficient, eyeDistanceExponent);
  sinAzimuth = sine(azimuth), cosAzimuth = cosine(azimuth);
  sinZenith = sine(zenith), cosZenith = cosine(zenith);
  int32_t sa = sinAzimuth, ca = cosAzimuth, sz = sinZenith, cz = cosZenith;

  // Multiplying by 32767 is not a plain copy: 16384 becomes 16383, and the later results depend on
  // that lost bit.
  horizontalX = Word((ca * 32767) >> 15);
  horizontalY = Word((sa * 32767) >> 15);
  normalX = Word((sz * -sa) >> 15);
  normalY = Word((sz * ca) >> 15);
  normalZ = Word((cz * 32767) >> 15);
  verticalX = Word((-sa * cz) >> 15);
  verticalY = Word((ca * cz) >> 15);
  verticalZ = Word((-32767 * sz) >> 15);

  centerX = word(fx + mul(normalX, toEye));
  centerY = word(fy + mul(normalY, toEye));
  centerZ = word(fz + mul(normalZ, toEye));
  // Must be taken from the eye's position now, because centerX and centerY are moved further down.
  screenCenterX = word(centerX - mul(normalX, toScreen));
  screenCenterY = word(centerY - mul(normalY, toScreen));
  screenCenterZ = word(centerZ - mul(normalZ, toScreen));

  centerZExponent = 0;
  normalizeWord(centerZ, centerZCoefficient, centerZExponent);

  // The exponent is 0 or negative: a height of 256 normalises by 6 places and picks limit 14535.
  int32_t index = -centerZExponent;
  Word limit = zenithLimit[index < 0 ? 0 : index > 15 ? 15 : index];
  Word z, signedLimit;
  if(zenith >= 0) {
    z = zenith < limit ? zenith : limit;
    signedLimit = limit;
  } else {
    z = zenith > 1 - limit ? zenith : Word(1 - limit);
    signedLimit = Word(-limit);
  }
  sinZenithLimited = sine(z);
  cosZenithLimited = cosine(z);
  reciprocalOrMaximum(cosZenithLimited, 0, secantCoefficient1, secantExponent1);

  Word c, e = centerZExponent;
  normalizeWord(word(mul(centerZCoefficient, secantCoefficient1)), c, e);
  e = Word(e + secantExponent1);
  Word t = word(mul(sinZenithLimited, saturate(c, e)));
  // Moves the centre from under the eye along the azimuth by its height times the tangent of the
  // limited zenith, to the point where the line of sight meets the ground.
  centerX = word(centerX + mul(sinAzimuth, t));
  centerY = word(centerY - mul(cosAzimuth, t));
  output[0] = 0;
  output[2] = centerX;
  output[3] = centerY;

  // Beyond the limit the ground is computed at the limited angle, output[0] holds a vertical
  // correction, and the cosine is enlarged by a polynomial in the excess angle. Within it
  // output[0] stays 0.
  if(zenith != z || zenith == signedLimit) {
    if(zenith == -32768) zenith = input[6] = -32767;
    int32_t d = word(zenith - signedLimit);
    if(d >= 0) d--;
    int32_t x = word(~(d * 4));
    int32_t p = word(mul(mul(x, 5292), x) + 25736);
    output[0] = word(-mul(mul(p, x), toScreen));
    int32_t q = word(mul(x, x));
    int32_t r = word(mul(q, 2598) + 10106);
    cosZenithLimited = word(mul(mul(r, q), cosZenithLimited) + cosZenithLimited);
  }

  verticalOffset = word(mul(cosZenithLimited, toScreen));

  Word ic, ie;
  // Solves for the line where the divisor of raster() becomes 0, that is the negated offset over
  // the sine.
  reciprocalOrMaximum(sinZenithLimited, 0, ic, ie);
  Word c2 = 0, c3 = 0;
  normalizeWord(verticalOffset, c2, ie);
  normalizeWord(word(mul(c2, ic)), c3, ie);
  // -32768 cannot be negated in a word, so 16384 with one more in the exponent stands for 32768.
  output[1] = c3 == -32768 ? saturate(16384, ie + 1) : saturate(word(-c3), ie);

  // Taken after the correction above, for raster(); screenToGround() uses the first secant, from
  // before it. Both agree while the zenith is inside its limit.
  reciprocalOrMaximum(cosZenithLimited, 0, secantCoefficient2, secantExponent2);
}

// Gives the four matrix words for one scan line: the centre's height over the line's slope is the
// ground scale, and the second column is stretched by the secant.
auto DSP1Engine::raster() -> void {
  Word c = word(mul(input[0], sinZenith) + verticalOffset);
  Word C, E;
  reciprocalOrMaximum(c, 7, C, E);
  Word e1 = Word(E + centerZExponent);
  // Must be formed before normalizeWord() below changes e1.
  Word e2 = Word(e1 + secantExponent2);
  Word c1 = word(mul(C, centerZCoefficient));

  Word n;
  normalizeWord(c1, n, e1);
  Word t = saturate(n, e1);
  output[0] = word(mul(t, cosAzimuth));
  output[2] = word(mul(t, sinAzimuth));

  normalizeWord(word(mul(c1, secantCoefficient2)), n, e2);
  t = saturate(n, e2);
  // The whole product is negated before the shift, which rounds down: a product of 1 gives -1,
  // where negating mul() would give 0.
  output[1] = word((-(int32_t(t) * sinAzimuth)) >> 15);
  output[3] = word(mul(t, cosAzimuth));
}

// Scales a screen position as raster() scales a line, turns it by the azimuth and adds it to the
// ground centre. The factor 256 on the inputs is balanced by the 8 given to the reciprocal; it
// wraps for inputs outside -128 to 127.
auto DSP1Engine::screenToGround() -> void {
  Word h = input[0], v = input[1];
  Word c = word(mul(v, sinZenith) + verticalOffset);
  Word C, E;
  reciprocalOrMaximum(c, 8, C, E);
  Word e1 = Word(E + centerZExponent);
  Word e2 = Word(e1 + secantExponent1);
  input[0] = word(int32_t(h) * 256);
  Word c1 = word(mul(C, centerZCoefficient));

  Word n;
  normalizeWord(c1, n, e1);
  Word p = word(mul(input[0], saturate(n, e1)));
  output[0] = word(centerX + mul(p, cosAzimuth));
  output[1] = word(centerY - mul(p, sinAzimuth));

  input[1] = word(int32_t(v) * 256);
  normalizeWord(word(mul(c1, secantCoefficient1)), n, e2);
  Word q = word(mul(input[1], saturate(n, e2)));
  output[0] = word(output[0] + ((-(int32_t(q) * sinAzimuth)) >> 15));
  output[1] = word(output[1] + mul(q, cosAzimuth));
}

auto DSP1Engine::project() -> void {
  Word px, py, pz, ex, ey, ez;
  normalizeProduct(int32_t(input[0]) - screenCenterX, px, ex);
  normalizeProduct(int32_t(input[1]) - screenCenterY, py, ey);
  normalizeProduct(int32_t(input[2]) - screenCenterZ, pz, ez);
  // Halving leaves room for the sum of three products; the counts drop by one to match.
  px = Word(px >> 1), py = Word(py >> 1), pz = Word(pz >> 1);
  ex--, ey--, ez--;
  int32_t r = ex < ey ? ex : ey;
  if(ez < r) r = ez;
  // Brings the three differences to the smallest shift count, that of the largest one, so that
  // they can be added.
  px = scaleDown(px, ex - r);
  py = scaleDown(py, ey - r);
  pz = scaleDown(pz, ez - r);
  int32_t k = 16 - r;

  // Depth of the point behind the screen along the line of sight. The next step undoes the common
  // shift and the halving, and limits shifts to 31 places, as longer ones are undefined for 32-bit
  // values.
  int32_t d = word(-(mul(px, normalX) + mul(py, normalY) + mul(pz, normalZ)));
  int32_t a = k >= 0 ? wrap(int64_t(d) << (k > 31 ? 31 : k)) : d >> (-k > 31 ? 31 : -k);
  a = a == -1 ? 0 : a >> 1;

  Word c10, n;
  normalizeProduct(wrap(int64_t(uint16_t(eyeDistance)) + a), c10, n);
  int32_t e10 = 15 - n;
  Word c4, e4;
  reciprocalOrMaximum(c10, 0, c4, e4);
  // Together with its exponents this is the eye distance over the eye distance plus depth, the
  // perspective ratio for all three results.
  Word c2 = word(mul(c4, eyeDistanceCoefficient));

  Word C, E = 0;
  normalizeWord(word(mul(word(mul(px, horizontalX) + mul(py, horizontalY)), c2)), C, E);
  // k is one more than the exponent of the halved differences; the extra one stands for the
  // reciprocal's exponent, which is 1 for a normalised non-zero mantissa.
  output[0] = saturate(C, E - e10 + eyeDistanceExponent + k);
  E = 0;
  normalizeWord(word(mul(word(mul(px, verticalX) + mul(py, verticalY) + mul(pz, verticalZ)), c2)), C, E);
  output[1] = saturate(C, E - e10 + eyeDistanceExponent + k);
  E = e4;
  normalizeWord(c2, C, E);
  // The size ratio with 8 fractional bits. A point in the screen plane with an eye distance of 256
  // has C = 32766 and exponent -7 and gives 255, just under 1.0.
  output[2] = saturate(C, E - 7 - e10 + eyeDistanceExponent);
}

}
