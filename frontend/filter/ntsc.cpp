/*
 * Draws console rows as NTSC output through a prebuilt table, without floating-point work per
 * pixel. Three input pixels, or six on high-resolution rows, make seven outputs; each output adds
 * up values from the kernels of recent pixels, is clamped to a 15-bit colour and goes through the
 * palette. State builds its table on first use, picks the blitter by width, moves the subcarrier
 * phase between frames and blackens the rest of each row. The macro at the end gives each of the
 * four filters its own State.
 */
#include <frontend/filter/ntsc.hpp>

#include <memory>
#include <new>

namespace Filter {

namespace NTSC {

namespace {

constexpr uint32_t MaximumWidth = 512;
constexpr uint32_t MaximumHeight = 480;

// Clamps each packed field to the displayable range without a branch (the
// bias keeps fields positive, so only overflow needs handling), then keeps
// the top five bits of each channel: r (bits 21-30) goes to bits 0-4.
template<uint32_t Shift>
inline auto convert(uint32_t raw) -> uint32_t {
  // With Shift 1, black is a field of 256 and the top of the range is 384: 300 gives (300 - 256)
  // >> 2 = 11, and 384 gives 31. Shift 0 serves high-resolution sums, which have twice as many
  // terms and so twice the scale.
  uint32_t sub = (raw >> (9 - Shift)) & ClampMask;
  uint32_t t = ClampBase - sub;
  raw |= t;
  t -= sub;
  raw &= t;
  uint32_t x = ((raw >> (5 - Shift)) & 0xff0000) | ((raw >> (3 - Shift)) & 0xff00) | ((raw >> (1 - Shift)) & 0xff);
  return ((x >> 19) & 0x1f) | ((x >> 6) & 0x3e0) | ((x << 7) & 0x7c00);
}

struct Row {
  const Kernel& table;
  uint32_t burst;  // offset of the row's phase within an entry

  // entryIndex ignores bit 15, so raw input pixels can be passed in. The pointer covers the 42
  // values of one burst.
  auto kernel(uint32_t colour) const -> const uint32_t* { return table.entry[entryIndex(colour)] + burst; }
};

// The kernels of the pixels being summed: `k` the current ones, `x` the
// ones each slot held before.
template<uint32_t slots>
struct Window {
  const uint32_t* k[slots];
  const uint32_t* x[slots];

  // The old kernel must move to x before k is replaced: its second seven values are still to be
  // added.
  auto enter(uint32_t j, const uint32_t* kernel) -> void { x[j] = k[j], k[j] = kernel; }
};

// Normal rows: three slots.
struct Normal : Window<3> {
  template<uint32_t m>
  auto out() const -> uint32_t {
    // These six offsets form one of the groups that the table builder balanced: for m = 0 they are
    // 0, 19, 31, 7, 26 and 38. A slot's offset within its alignment is 0 at the output just after
    // it is entered, which is 2 for slot 1 and 4 for slot 2.
    return convert<1>(k[0][m] + k[1][(m + 12) % 7 + 14] + k[2][(m + 10) % 7 + 28]
                    + x[0][(m + 7) % 14] + x[1][(m + 5) % 7 + 21] + x[2][(m + 3) % 7 + 35]);
  }
};

// High-resolution rows: six.
struct Hires : Window<6> {
  template<uint32_t m>
  auto out() const -> uint32_t {
    // Even and odd slots each form one complete balanced group, so a flat area sums to twice the
    // target, as convert<0> expects. Slot j is entered just before output j, where its offset
    // starts from 0.
    return convert<0>(k[0][m] + k[2][(m + 5) % 7 + 14] + k[4][(m + 3) % 7 + 28]
                    + x[0][m + 7] + x[2][(m + 5) % 7 + 21] + x[4][(m + 3) % 7 + 35]
                    + k[1][(m + 6) % 7] + k[3][(m + 4) % 7 + 14] + k[5][(m + 2) % 7 + 28]
                    + x[1][(m + 6) % 7 + 7] + x[3][(m + 4) % 7 + 21] + x[5][(m + 2) % 7 + 35]);
  }
};

// `line(row, in, out)` once per row, each at its subcarrier phase.
template<typename Line>
auto lines(const Kernel& table, const uint16_t* input, uint32_t inputWidth, uint32_t phase, uint32_t height,
           uint32_t* output, uint32_t outputPitch, Line line) -> void {
  outputPitch /= 4;
  for(uint32_t y = 0; y < height; y++) {
    // Neighbouring rows are a third of a subcarrier cycle apart, so the offsets 0, 42 and 84
    // repeat every three rows.
    Row row{table, BurstSize * ((phase + y) % 3)};
    line(row, input + uint64_t(y) * inputWidth, output + uint64_t(y) * outputPitch);
  }
}

}

// Needs a width of at least 1, since `width - 1` would wrap; inputWidth is the row step in pixels,
// not the visible width.
auto blit(const Kernel& table, const uint32_t* palette, const uint16_t* input, uint32_t inputWidth, uint32_t phase,
          uint32_t width, uint32_t height, uint32_t* output, uint32_t outputPitch) -> void {
  lines(table, input, inputWidth, phase, height, output, outputPitch, [=](const Row& row, auto in, auto out) {
    auto black = row.kernel(0);
    // Each slot must hold a kernel before the first sum. Black fills the places left of the
    // picture, and the first pixel waits in slot 2, already partly past.
    Normal s{{{black, black, row.kernel(in[0])}, {black, black, black}}};
    // The order of enter and out is fixed by the offsets in Normal::out; moving an enter would
    // break the balanced sums.
    auto chunk = [&](uint32_t a, uint32_t b, uint32_t c) {
      s.enter(0, row.kernel(a));
      out[0] = palette[s.out<0>()];
      out[1] = palette[s.out<1>()];
      s.enter(1, row.kernel(b));
      out[2] = palette[s.out<2>()];
      out[3] = palette[s.out<3>()];
      s.enter(2, row.kernel(c));
      out[4] = palette[s.out<4>()];
      out[5] = palette[s.out<5>()];
      out[6] = palette[s.out<6>()];
      out += 7;
    };
    auto p = in + 1;
    // A width of 256 gives 255 / 3 = 85 chunks, and the closing black chunk lets the last pixels
    // fade out: 86 * 7 = 602 outputs.
    for(uint32_t n = (width - 1) / 3; n; n--, p += 3) chunk(p[0], p[1], p[2]);
    chunk(0, 0, 0);
  });
}

// Needs a width of at least 2, as two pixels are loaded before the first chunk.
auto blitHires(const Kernel& table, const uint32_t* palette, const uint16_t* input, uint32_t inputWidth,
               uint32_t phase, uint32_t width, uint32_t height, uint32_t* output, uint32_t outputPitch) -> void {
  lines(table, input, inputWidth, phase, height, output, outputPitch, [=](const Row& row, auto in, auto out) {
    auto black = row.kernel(0);
    Hires s{{{black, black, black, black, row.kernel(in[0]), row.kernel(in[1])},
             {black, black, black, black, black, black}}};
    auto chunk = [&](const uint16_t* p) {
      s.enter(0, row.kernel(p ? p[0] : 0));
      out[0] = palette[s.out<0>()];
      s.enter(1, row.kernel(p ? p[1] : 0));
      out[1] = palette[s.out<1>()];
      s.enter(2, row.kernel(p ? p[2] : 0));
      out[2] = palette[s.out<2>()];
      s.enter(3, row.kernel(p ? p[3] : 0));
      out[3] = palette[s.out<3>()];
      s.enter(4, row.kernel(p ? p[4] : 0));
      out[4] = palette[s.out<4>()];
      s.enter(5, row.kernel(p ? p[5] : 0));
      out[5] = palette[s.out<5>()];
      out[6] = palette[s.out<6>()];
      out += 7;
    };
    auto p = in + 2;
    // A width of 512 gives 510 / 6 = 85 chunks plus the closing one, again 602 outputs. The null
    // pointer stands for six black pixels.
    for(uint32_t n = (width - 2) / 6; n; n--, p += 6) chunk(p);
    chunk(nullptr);
  });
}

namespace {

struct State {
  explicit State(const Setup& setup) : setup(setup) {}

  Setup setup;
  // Owned here and allocated on first use, as one table takes 8192 * 128 * 4 bytes, or 4 MiB.
  std::unique_ptr<Kernel> table;
  bool tried = false;  // an allocation that failed is not retried every frame
  uint32_t phase = 0;
  uint32_t phaseStep = 0;

  auto kernel() -> const Kernel* {
    if(!tried) {
      tried = true;
      table.reset(new(std::nothrow) Kernel);
      if(table) initialize(*table, setup);
      phase = 0;
      // 1 without merged fields, 0 with them. Toggled by XOR, the phase then alternates between 0
      // and 1 or stays at 0, which keeps a still picture steady.
      phaseStep = 1 - setup.mergeFields;
    }
    return table.get();
  }

  auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch, const uint16_t* input,
              uint32_t inputPitch, uint32_t width, uint32_t height) -> void {
    if(!fits(width, height, MaximumWidth, MaximumHeight)) {
      return None::render(palette, output, outputPitch, input, inputPitch, width, height);
    }
    outputPitch &= ~3u;
    uint32_t written = 0;
    if(auto table = kernel()) {
      // Up to 256 pixels use three-pixel chunks, wider rows six-pixel ones. Width 0 calls neither
      // blitter and leaves the whole row to the black fill.
      if(width > 256) {
        blitHires(*table, palette, input, inputPitch / 2, phase, width, height, output, outputPitch);
        written = blitHiresWidth(width);
      } else if(width) {
        blit(*table, palette, input, inputPitch / 2, phase, width, height, output, outputPitch);
        written = blitWidth(width);
      }
      // Advanced once per picture drawn through the table; oversized pictures have returned
      // earlier.
      phase ^= phaseStep;
    } else {
      // With no table the picture is drawn unfiltered at the left, and the loop below fills the
      // rest of the announced width.
      None::render(palette, output, outputPitch, input, inputPitch, width, height);
      written = width;
    }
    // Narrower inputs than 256 or 512 leave the end of each announced row: black.
    for(uint32_t y = 0; y < height; y++) {
      auto out = output + uint64_t(y) * (outputPitch / 4);
      for(uint32_t x = written; x < OutputWidth; x++) out[x] = 0;
    }
  }
};

// Height is unchanged. The limits match those in State::render, so an oversized picture keeps its
// size and is drawn through None.
auto size(uint32_t& width, uint32_t& height) -> void {
  if(fits(width, height, MaximumWidth, MaximumHeight)) width = OutputWidth;
}

}

}

// Variadic because the commas inside the braced setup would otherwise split it into several macro
// arguments. The static inside state() is constructed at the first call, and each filter name gets
// a separate table and phase.
#define TARQUIL_NTSC_FILTER(name, ...)                                                                          \
  namespace name {                                                                                              \
  namespace {                                                                                                   \
  auto state() -> NTSC::State& {                                                                                \
    static NTSC::State filter{__VA_ARGS__};                                                                     \
    return filter;                                                                                              \
  }                                                                                                             \
  }                                                                                                             \
  auto size(uint32_t& width, uint32_t& height) -> void { NTSC::size(width, height); }                           \
  auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,                                  \
              const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void {            \
    state().render(palette, output, outputPitch, input, inputPitch, width, height);                             \
  }                                                                                                             \
  auto setup() -> const NTSC::Setup& { return state().setup; }                                                  \
  auto kernel() -> const NTSC::Kernel* { return state().kernel(); }                                             \
  }

// Setup fields: hue, saturation, contrast, brightness, sharpness, gamma,
// resolution, artifacts, fringing, bleed, mergeFields.
TARQUIL_NTSC_FILTER(NTSC_RF, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
TARQUIL_NTSC_FILTER(NTSC_Composite, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})
TARQUIL_NTSC_FILTER(NTSC_SVideo, {0, 0, 0, 0, 0.2, 0, 0.2, -1, -1, 0, 1})
TARQUIL_NTSC_FILTER(NTSC_RGB, {0, 0, 0, 0, 0.2, 0, 0.7, -1, -1, -1, 1})

}
