// Throughput of inflate, PNG decoding, run-length coding and image scaling.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "molv/decode/inflate.hpp"
#include "molv/decode/png.hpp"
#include "molv/decode/rle.hpp"
#include "molv/encode/rle.hpp"
#include "molv/image/image.hpp"

namespace {

using Bytes = std::vector<uint8_t>;

// A screen of a third-party suite: 256 x 224 RGB, written by a real encoder.
auto suiteScreen() -> Bytes {
  // Found from the source path the compiler was given: up from bench/ and the project, then into
  // its sibling "shared". A file that can't be opened yields no bytes, which the callers turn into
  // a skipped benchmark.
  auto path = std::filesystem::path(__FILE__).parent_path().parent_path() / ".." / "shared" / "testdata" / "snes" /
              "opcode-screens" / "CPUADC.png";
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The joined image data of a PNG without the zlib header: raw DEFLATE.
auto imageData(const Bytes& png) -> Bytes {
  Bytes joined;
  // Starts past the 8-byte signature. A chunk is length, type, data and CRC, so 12 bytes plus its
  // data: an IHDR of 13 bytes at 8 puts the next chunk at 33.
  for(size_t offset = 8; offset + 12 <= png.size();) {
    // Big-endian; the top byte is widened first because shifting it by 24 could overflow an int.
    size_t length = size_t(png[offset]) << 24 | png[offset + 1] << 16 | png[offset + 2] << 8 | png[offset + 3];
    if(std::equal(png.begin() + offset + 4, png.begin() + offset + 8, "IDAT")) {
      // One zlib stream may be split over several IDAT chunks, so they are joined before its ends
      // are cut.
      joined.insert(joined.end(), png.begin() + offset + 8, png.begin() + offset + 8 + length);
    }
    offset += 12 + length;
  }
  // Drops the 2-byte zlib header and the 4-byte Adler-32 at the end.
  return joined.size() > 6 ? Bytes(joined.begin() + 2, joined.end() - 4) : Bytes{};
}

void inflateScreen(benchmark::State& state) {
  Bytes deflated = imageData(suiteScreen());
  if(deflated.empty()) return state.SkipWithError("suite screen not found");
  uint32_t size = 0, consumed = uint32_t(deflated.size());
  // A first call without an output buffer obtains the size to allocate.
  molv::Decode::inflate(nullptr, size, deflated.data(), consumed);
  Bytes output(size);
  for(auto _ : state) {
    // Set anew each pass, so that size and the input length stay intact for the next one.
    uint32_t produced = size, used = uint32_t(deflated.size());
    benchmark::DoNotOptimize(molv::Decode::inflate(output.data(), produced, deflated.data(), used));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * size);
}
BENCHMARK(inflateScreen);

void decodeScreen(benchmark::State& state) {
  Bytes file = suiteScreen();
  if(file.empty()) return state.SkipWithError("suite screen not found");
  for(auto _ : state) {
    molv::image img(file.data(), uint32_t(file.size()));
    benchmark::DoNotOptimize(img.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(decodeScreen);

// Machine-state-like bytes: long zero and constant stretches between noise.
auto stateBytes(size_t size) -> Bytes {
  std::mt19937 random(108);
  Bytes b;
  while(b.size() < size) {
    // Cut to what is left, so the result is exactly size bytes long.
    size_t run = std::min<size_t>(random() % 4096, size - b.size());
    // About a third of the runs are zeros, a third repeat one random byte and a third are noise.
    if(random() % 3) b.insert(b.end(), run, uint8_t(random() % 2 ? 0 : random()));
    else for(size_t n = 0; n < run; n++) b.push_back(uint8_t(random()));
  }
  return b;
}

auto previewBytes() -> Bytes {
  Bytes b(256 * 240 * 2);
  for(size_t n = 0; n < b.size(); n += 2) {
    uint32_t x = uint32_t(n / 2 % 256), y = uint32_t(n / 512);
    // Three 5-bit fields; x=100, y=50 gives 12, 6 and 9, so 0x24cc, stored as cc 24.
    uint16_t pixel = uint16_t((x / 8) | (y / 8) << 5 | ((x + y) / 16 % 32) << 10);
    b[n] = uint8_t(pixel), b[n + 1] = uint8_t(pixel >> 8);
  }
  return b;
}

template<uint32_t Unit>
void rleEncode(benchmark::State& state) {
  Bytes input = Unit == 1 ? stateBytes(1 << 20) : previewBytes();
  for(auto _ : state) {
    auto coded = molv::Encode::RLE<Unit>({input.data(), input.size()});
    benchmark::DoNotOptimize(coded.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}
BENCHMARK(rleEncode<1>);
BENCHMARK(rleEncode<2>);

template<uint32_t Unit>
void rleDecode(benchmark::State& state) {
  Bytes input = Unit == 1 ? stateBytes(1 << 20) : previewBytes();
  auto coded = molv::Encode::RLE<Unit>({input.data(), input.size()});
  for(auto _ : state) {
    auto decoded = molv::Decode::RLE<Unit>({coded.data(), coded.size()});
    benchmark::DoNotOptimize(decoded.data());
  }
  // Counts decoded bytes, not coded ones, so the rate compares directly with rleEncode's.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}
BENCHMARK(rleDecode<1>);
BENCHMARK(rleDecode<2>);

void scaleScreen(benchmark::State& state) {
  molv::image source;
  source.allocate(256, 224);
  // The odd multiplier, wrapping at 32 bits, gives every pixel a different value.
  for(uint32_t n = 0; n < 256 * 224; n++) source.write(source.data() + n * 4, n * 2654435761u);
  bool linear = state.range(0);
  for(auto _ : state) {
    // Scaling changes the image, so each pass starts again from the 256x224 source.
    molv::image img(source);
    img.scale(1024, 896, linear);
    benchmark::DoNotOptimize(img.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 1024 * 896);
}
BENCHMARK(scaleScreen)->Arg(0)->Arg(1);

}  // namespace
