// Byte-wise file access through the paged buffer: sequential writing and
// reading should cost about one disk transfer per 4096 bytes.

#include <benchmark/benchmark.h>

#include <molv/file-buffer.hpp>
#include <molv/file.hpp>

#include <filesystem>
#include <string>

namespace {

// Times a 4 MiB file written byte by byte, read back byte by byte, and loaded in one call. The
// three benchmarks share one scratch path, so each reader first writes its own input outside the
// timed loop, and each benchmark removes the file when done.
auto scratchPath() -> std::string {
  return (std::filesystem::temp_directory_path() / "tarquil-bench-file-buffer.bin").string();
}

// 4,194,304 bytes, or 1024 pages of 4096, so about 1024 transfers are expected per pass.
constexpr uint64_t Length = 1 << 22;

void writeSequential(benchmark::State& state) {
  auto path = scratchPath();
  for(auto _ : state) {
    molv::file_buffer buffer;
    buffer.open(path.c_str(), molv::file_mode::write);
    for(uint64_t n = 0; n < Length; n++) buffer.write(uint8_t(n));
    // Closing inside the loop makes it part of the measured time.
    benchmark::DoNotOptimize(buffer.close());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * Length));
  std::filesystem::remove(path);
}

void readSequential(benchmark::State& state) {
  auto path = scratchPath();
  {
    // The inner block ends the writer's life before the timed loop opens the same path for
    // reading.
    molv::file_buffer buffer;
    buffer.open(path.c_str(), molv::file_mode::write);
    for(uint64_t n = 0; n < Length; n++) buffer.write(uint8_t(n));
  }
  for(auto _ : state) {
    molv::file_buffer buffer;
    buffer.open(path.c_str(), molv::file_mode::read);
    // Cannot overflow: 16384 runs of 0 to 255 add up to 534,773,760.
    uint32_t sum = 0;
    for(uint64_t n = 0; n < Length; n++) sum += buffer.read();
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * Length));
  std::filesystem::remove(path);
}

void readWholeFile(benchmark::State& state) {
  auto path = scratchPath();
  {
    molv::file_buffer buffer;
    buffer.open(path.c_str(), molv::file_mode::write);
    for(uint64_t n = 0; n < Length; n++) buffer.write(uint8_t(n));
  }
  for(auto _ : state) benchmark::DoNotOptimize(molv::file::read(path.c_str()));
  state.SetBytesProcessed(int64_t(state.iterations() * Length));
  std::filesystem::remove(path);
}

}

BENCHMARK(writeSequential)->Unit(benchmark::kMillisecond);
BENCHMARK(readSequential)->Unit(benchmark::kMillisecond);
BENCHMARK(readWholeFile)->Unit(benchmark::kMillisecond);
