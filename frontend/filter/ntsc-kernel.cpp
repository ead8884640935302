/*
 * Computes what one input pixel adds to the output around it, for each reduced colour. The
 * TableBuilder constructor turns the setup into gains, filter taps, brightness levels and three
 * colour decoders, which stay fixed afterwards. build then encodes one colour as a composite
 * signal, filters and decodes it for each burst and alignment, averages the bursts if asked, and
 * finally corrects rounding so that the sums hit the goal. initialize runs this for the whole
 * table with one builder.
 */
#include <frontend/filter/ntsc-kernel.hpp>

#include <cmath>

// Single precision throughout, each operation rounded, left to right as the
// expressions are written: the table is meant to be the same on every
// build. The library functions run in double precision on the float
// argument and are rounded back.

namespace Filter::NTSC {

namespace {

constexpr uint32_t FilterTaps = 33;
constexpr uint32_t FilterSize = 2 * FilterTaps;  // chroma taps, then luma taps
constexpr uint32_t Rescales = 7;

auto fcos(float x) -> float { return float(std::cos(double(x))); }
auto fsin(float x) -> float { return float(std::sin(double(x))); }
auto fpow(float x, float y) -> float { return float(std::pow(double(x), double(y))); }
auto fexp(float x) -> float { return float(std::exp(double(x))); }

struct Decoder {
  float t[6];
};

struct TableBuilder {
  float brightnessLevel, contrastLevel, artifactsGain, fringingGain;
  bool merged;
  float rescaled[Rescales * FilterSize];
  float level[32];
  Decoder decoder[3];

  explicit TableBuilder(const Setup& setup) {
    float hue = float(setup.hue);
    float saturation = float(setup.saturation);
    float contrast = float(setup.contrast);
    float brightness = float(setup.brightness);
    float sharpness = float(setup.sharpness);
    float gamma = float(setup.gamma);
    float resolution = float(setup.resolution);
    float artifacts = float(setup.artifacts);
    float fringing = float(setup.fringing);
    float bleed = float(setup.bleed);

    // The 256 is the bias of a packed field, and the 0.5 makes later truncation round to nearest.
    // With neutral settings the levels run from 256.5 to about 384.5.
    brightnessLevel = brightness * 64.0f + 256.5f;
    contrastLevel = contrast * 64.0f + 128.0f;
    // A setting of -1 gives gain 0 and 0 gives gain 1; positive artifacts count half, so 1 gives
    // 1.5.
    artifactsGain = artifacts > 0 ? artifacts * 0.5f + 1.0f : artifacts + 1.0f;
    fringingGain = fringing + 1.0f;
    // Without crosstalk the bursts differ only by rounding: merged as well.
    merged = setup.mergeFields == 1 || (artifacts <= -1.0f && fringing <= -1.0f);

    // Chroma lies first, so build finds the luma taps 33 places after the chroma taps.
    float combined[FilterSize];
    float* chroma = combined;
    float* luma = combined + FilterTaps;

    // Luma: a band-limited roll-off with a Blackman window.
    float rolloff = 1.0f + sharpness * 0.032f;
    float p = fpow(rolloff, 32.0f);
    float r = resolution + 1.0f;
    float step = 0.019634955f * (r * r + 1.0f);
    // Stays as the centre tap when the loop skips x = 0, as it does at sharpness 0, where p is 1.
    // At 0.2, p is about 1.23 and the formula replaces it.
    luma[16] = 32.0f;
    for(int x = -16; x <= 16; x++) {
      if(x == 0 && p >= 0.981f && p <= 1.056f) continue;  // the formula is 0 / 0 there
      float angle = float(x) * step;
      float rc = rolloff * fcos(angle);
      luma[x + 16] = (1.0f - rc - p * fcos(angle * 32.0f) + p * rolloff * fcos(angle * 31.0f))
                   / (1.0f - rc - rc + rolloff * rolloff) - 0.5f;
    }
    float sum = 0;
    for(int i = 0; i < int(FilterTaps); i++) {
      float t = 0.19634955f * float(i);
      float window = 0.42f - 0.5f * fcos(t) + 0.08f * fcos(2.0f * t);
      luma[i] = luma[i] * window;
      sum = sum + luma[i];
    }
    // Unit sum, so the filter leaves flat brightness unchanged.
    float scale = 1.0f / sum;
    for(int i = 0; i < int(FilterTaps); i++) luma[i] = luma[i] * scale;

    // Chroma: a Gaussian, its even and odd taps normalised apart.
    float c = bleed;
    if(c < 0) {
      // Negative bleed narrows the Gaussian: -1 gives a cutoff of about -0.969, against -0.03125
      // at 0.
      float h = (c * c) * (c * c);
      c = (h * h) * -46.153847f;
    }
    float cutoff = c * 0.0203125f - 0.03125f;
    for(int x = -16; x <= 16; x++) chroma[x + 16] = fexp(float(x * x) * cutoff);
    for(int parity = 0; parity < 2; parity++) {
      float total = 0;
      for(int x = -16 + parity; x <= 16; x += 2) total = total + chroma[x + 16];
      float inverse = 1.0f / total;
      for(int x = -16 + parity; x <= 16; x += 2) chroma[x + 16] = chroma[x + 16] * inverse;
    }

    // Seven copies of the filter, each shifted by a fraction of a sample.
    for(uint32_t n = 0; n < Rescales; n++) {
      // Copy n keeps this share of a tap and hands the rest to the next one: 7/8 and 1/8 for the
      // first copy.
      float weight = 1.0f - float(n + 1) * 0.125f;
      float carry = 0;
      for(uint32_t i = 0; i < FilterSize; i++) {
        float m = combined[i] * weight;
        rescaled[n * FilterSize + i] = m + carry;
        carry = combined[i] - m;
      }
    }

    float g = 1.1333f - gamma * 0.5f;
    for(int i = 0; i < 32; i++) level[i] = fpow(float(i) * 0.032258064f, g) * contrastLevel + brightnessLevel;

    float angle = hue * 3.14159265f;
    float gain = saturation + 1.0f;
    float s = fsin(angle) * gain;
    float cs = fcos(angle) * gain;
    static constexpr float pairs[3][2] = {{0.956f, 0.621f}, {-0.272f, -0.647f}, {-1.105f, 1.702f}};
    for(auto& burst : decoder) {
      for(int n = 0; n < 3; n++) {
        float di = pairs[n][0], dq = pairs[n][1];
        burst.t[2 * n] = di * cs - dq * s;
        burst.t[2 * n + 1] = di * s + dq * cs;
      }
      // Turns the decoder by a third of a circle per burst, which cancels the turn build gives to
      // i and q. The bursts thus agree on the colour and differ in their artifacts.
      float turnedS = -0.5f * s - 0.866025f * cs;
      float turnedC = 0.866025f * s - 0.5f * cs;
      s = turnedS;
      cs = turnedC;
    }
  }

  // Goes through int32_t because converting a negative float straight to unsigned is undefined.
  static auto truncate(float v) -> uint32_t { return uint32_t(int32_t(v)); }

  // Negative fields spill their sign into the fields above; the error
  // correction and the clamp of the output conversion are built on that.
  static auto pack(const Decoder& d, float y, float i, float q) -> uint32_t {
    // Black, y = 256.5 without chroma, gives 256 in each field, which packs to exactly Bias.
    uint32_t r = truncate(y + d.t[0] * i + d.t[1] * q);
    uint32_t g = truncate(y + d.t[2] * i + d.t[3] * q);
    uint32_t b = truncate(y + d.t[4] * i + d.t[5] * q);
    return r << 21 | g << 11 | b << 1;
  }

  struct YIQ { float y, i, q; };
  auto yiq(uint32_t e) const -> YIQ {
    // Undoes entryIndex; the dropped low bits of r and b read as 0, so entry 0x1fff uses levels
    // 30, 31 and 30.
    float rr = level[e >> 8 & 0x1e], gg = level[e >> 4 & 0x1f], bb = level[e << 1 & 0x1e];
    return {
      0.299f * rr + 0.587f * gg + 0.114f * bb,
      0.596f * rr - 0.275f * gg - 0.321f * bb,
      0.212f * rr - 0.523f * gg + 0.311f * bb,
    };
  }

  auto target(uint32_t e) const -> uint32_t {
    auto c = yiq(e);
    return pack(decoder[0], c.y, c.i, c.q);
  }

  auto build(uint32_t e, uint32_t* v) const -> void {
    struct Alignment { uint32_t start; float sign; float w[4]; };
    static constexpr Alignment alignments[3] = {
      {353, +1.0f, {1.0f, 1.0f, 0.6667f, 0.0f}},
      {22, -1.0f, {0.3333f, 1.0f, 1.0f, 0.3333f}},
      {154, +1.0f, {0.0f, 0.6667f, 1.0f, 1.0f}},
    };
    auto [y, i, q] = yiq(e);
    uint32_t goal = pack(decoder[0], y, i, q);
    float y0 = y - 256.5f;
    const float* R = rescaled;
    for(uint32_t b = 0; b < 3; b++) {
      for(uint32_t a = 0; a < 3; a++) {
        auto& al = alignments[a];
        float sg = al.sign;
        float yy = y0 * fringingGain * sg;
        // The four samples carry I, Q, -I and -Q. Fringing leaks luma into the chroma terms and
        // artifacts leak chroma into the luma terms; a gain of 0 removes the leak.
        float ic0 = (i + yy) * al.w[0];
        float qc1 = (q + yy) * al.w[1];
        float ic2 = (i - yy) * al.w[2];
        float qc3 = (q - yy) * al.w[3];
        float f = artifactsGain * sg;
        float yc0 = (y0 + i * f) * al.w[0];
        float yc1 = (y0 + q * f) * al.w[1];
        float yc2 = (y0 - i * f) * al.w[2];
        float yc3 = (y0 - q * f) * al.w[3];
        uint32_t k = al.start;
        for(uint32_t n = 0; n < AlignmentSize; n++) {
          float iv = R[k] * ic0 + R[k + 2] * ic2;
          float qv = R[k + 1] * qc1 + R[k + 3] * qc3;
          float yv = R[k + 33] * yc0 + R[k + 34] * yc1 + R[k + 35] * yc2 + R[k + 36] * yc3 + 256.5f;
          v[BurstSize * b + AlignmentSize * a + n] = pack(decoder[b], yv, iv, qv) - Bias;
          // Moves to the next shifted copy, one tap back, and from the seventh copy to the first.
          // From 22, k runs to 412 and then 14: seven outputs step back eight taps.
          k = k < 396 ? k + 65 : k - 398;
        }
      }
      float turnedI = -0.5f * i + 0.866025f * q;
      float turnedQ = -0.866025f * i - 0.5f * q;
      i = turnedI;
      q = turnedQ;
    }

    // Must precede the correction, since averaging rounds and would spoil the exact sums.
    if(merged) merge(v);

    // Make every group of six values that one output pixel adds up sum
    // exactly to the target, so flat areas keep their colour.
    for(uint32_t base = 0; base < 3 * BurstSize; base += BurstSize) {
      uint32_t* w = v + base;
      for(uint32_t n = 0; n < 7; n++) {
        uint32_t error = goal - w[n] - w[(n + 12) % 14 + 14] - w[(n + 10) % 14 + 28] - w[n + 7] - w[n + 19] - w[n + 31];
        // A rounded quarter of the error, less a quarter of the bias. w[n] takes what remains, so
        // the six values sum to goal however the quarters round; an error of exactly Bias gives 0
        // here.
        uint32_t fourth = (((error + 0x00401004) >> 2) & 0x0fe3f8fe) - 0x08020080;
        w[n + 31] += fourth;
        w[n + 19] += fourth;
        w[n + 7] += fourth;
        w[n] += error - 3 * fourth;
      }
    }
  }

  // The three bursts averaged pairwise, per field.
  static auto merge(uint32_t* v) -> void {
    // Removing differing low bits first keeps a half from leaking into the field below: 3 and 4
    // average to 3.
    auto mean = [](uint32_t a, uint32_t b) { return (a + b - ((a ^ b) & NTSC::Builder)) >> 1; };
    for(uint32_t n = 0; n < BurstSize; n++) {
      // All three are read before any is overwritten, with the bias added so that the fields are
      // positive.
      uint32_t p0 = v[n] + Bias, p1 = v[BurstSize + n] + Bias, p2 = v[2 * BurstSize + n] + Bias;
      v[n] = mean(p0, p1) - Bias;
      v[BurstSize + n] = mean(p1, p2) - Bias;
      v[2 * BurstSize + n] = mean(p2, p0) - Bias;
    }
  }
};

}

auto target(const Setup& setup, uint32_t entry) -> uint32_t {
  // Runs the whole constructor for one colour, so it is costly in a loop.
  return TableBuilder(setup).target(entry & (Entries - 1));
}

auto initialize(Kernel& table, const Setup& setup) -> void {
  TableBuilder builder(setup);
  for(uint32_t e = 0; e < Entries; e++) builder.build(e, table.entry[e]);
}

}
