// The game database through its cache: a database file beyond the bound is
// refused before it is read, a changed one read and parsed anew, an unchanged
// one taken from memory. Each reports the process's peak resident memory.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <frontend/program/game-database.hpp>

#include "peak-resident.hpp"

namespace {

auto folder() -> std::filesystem::path {
  auto path = std::filesystem::temp_directory_path() / "tarquil-bench-game-database";
  std::filesystem::create_directories(path);
  return path;
}

// Entries of the size of a real database's, up to about |bytes|.
auto writeEntries(const std::filesystem::path& path, uint64_t bytes) -> void {
  FILE* file = std::fopen(path.string().c_str(), "wb");
  if(!file) return;
  uint64_t written = 0;
  for(uint32_t n = 0; written < bytes; n++) {
    char entry[512];
    int size = std::snprintf(entry, sizeof entry,
      "game\n  sha256: %064x\n  label: Game number %u\n  name: Game %u\n  region: NTSC-U\n  board: SHVC-1A3M-30\n"
      "    memory type=ROM size=0x100000 content=Program\n    memory type=RAM size=0x2000 content=Save\n",
      n, n, n);
    written += std::fwrite(entry, 1, size_t(size), file);
  }
  std::fclose(file);
}

auto run(benchmark::State& state, const std::filesystem::path& path, bool fresh) -> void {
  GameDatabase::Cache cache;
  molv::string where{path.string().c_str()};
  GameDatabase::Problem problem = GameDatabase::Problem::None;
  uint32_t reads = 0;
  for(auto _ : state) {
    if(fresh) reads += cache.reads(), cache = {};
    auto document = cache.find(where, problem);
    benchmark::DoNotOptimize(document);
  }
  state.counters["reads"] = reads + cache.reads();
  state.counters["refused"] = problem == GameDatabase::Problem::TooLarge;
  state.counters["peak MiB"] = bench::peakResidentMiB();
}

// A gibibyte of zero bytes, refused unread on each open.
void oversizeRefused(benchmark::State& state) {
  auto path = folder() / "oversize.qel";
  std::filesystem::remove(path);
  { std::FILE* file = std::fopen(path.string().c_str(), "wb"); if(file) std::fclose(file); }
  std::filesystem::resize_file(path, 1ull << 30);
  run(state, path, true);
  std::filesystem::remove(path);
}
BENCHMARK(oversizeRefused)->Iterations(20);

// The largest database allowed, read and parsed on each open (a fresh cache),
// then taken from the cache.
void largestRead(benchmark::State& state) {
  auto path = folder() / "largest.qel";
  writeEntries(path, GameDatabase::MaximumSize - 512);
  run(state, path, true);
}
BENCHMARK(largestRead)->Unit(benchmark::kMillisecond)->Iterations(3);

void largestCached(benchmark::State& state) {
  auto path = folder() / "largest.qel";
  if(!std::filesystem::exists(path)) writeEntries(path, GameDatabase::MaximumSize - 512);
  run(state, path, false);
  std::filesystem::remove_all(folder());
}
BENCHMARK(largestCached)->Iterations(100);

}
