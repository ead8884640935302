// LZMA2 decoding of the 7z reader on one core: ROM-like data of 16 MiB.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "shellkit/seven-zip/decoders.hpp"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

auto readFile(const fs::path& path) -> Bytes {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The third-party test ROMs (mostly padding) between blocks of low-entropy
// noise, so that the whole packs about as well as real game images do (about
// 2:1), packed by Python's lzma module at its default level.
struct Stream {
  Bytes packed, plain;
  Stream() {
    auto testdata = fs::path(__FILE__).parent_path().parent_path() / ".." / "shared" / "testdata";
    Bytes images;
    for(auto& entry : fs::recursive_directory_iterator(testdata)) {
      auto extension = entry.path().extension();
      if(extension == ".sfc" || extension == ".gb") {
        auto bytes = readFile(entry.path());
        images.insert(images.end(), bytes.begin(), bytes.end());
      }
    }
    if(images.empty()) return;
    uint32_t seed = 1;
    for(size_t n = 0; plain.size() < (16u << 20); n++) {
      for(size_t k = 0; k < 2048; k++) plain.push_back(images[(n * 2048 + k) % images.size()]);
      for(size_t k = 0; k < 2048; k++) {
        seed = seed * 1103515245 + 12345;
        plain.push_back(uint8_t((seed >> 16) & 0x7f));
      }
    }
    plain.resize(16u << 20);
    auto folder = fs::temp_directory_path() / ("bench-lzma2-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "plain", std::ios::binary).write((const char*)plain.data(), std::streamsize(plain.size()));
    auto command = "python3 -c \"import lzma,sys; d=open(sys.argv[1],'rb').read(); "
                   "open(sys.argv[2],'wb').write(lzma.compress(d, format=lzma.FORMAT_RAW, filters=[{'id': lzma.FILTER_LZMA2, 'preset': 6}]))\" '" +
                   (folder / "plain").string() + "' '" + (folder / "packed").string() + "'";
    if(std::system(command.c_str()) == 0) packed = readFile(folder / "packed");
    fs::remove_all(folder);
  }
};

void decodeLzma2(benchmark::State& state) {
  static Stream stream;
  if(stream.packed.empty()) return state.SkipWithError("test ROMs or python3 not found");
  Bytes output;
  // Dictionary property 24: 8 MiB, as preset 6 uses.
  for(auto _ : state) {
    auto error = shellkit::sevenzip::decodeLzma2(stream.packed.data(), stream.packed.size(), "\x18", stream.plain.size(), output);
    if(!error.empty() || output != stream.plain) return state.SkipWithError("decoding failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.plain.size()));
  state.counters["ratio"] = double(stream.plain.size()) / double(stream.packed.size());
}
BENCHMARK(decodeLzma2)->Unit(benchmark::kMillisecond);

}
