// What a durable save costs: each write goes to a temporary file, is
// flushed to the disk, renamed over the old file, and its folder flushed.
// The same bytes written plainly (fwrite and close, no flush, no rename)
// are the baseline. The disk is the temporary folder's.

#include <benchmark/benchmark.h>

#include <frontend/settings/settings.hpp>
#include <molv/encode/zip.hpp>
#include <molv/file-buffer.hpp>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

auto scratch(const char* name) -> std::string {
  return (std::filesystem::temp_directory_path() / name).string();
}

// A coded state of a typical game with its preview: about 290 KiB.
auto stateEntry() -> std::vector<uint8_t> {
  std::vector<uint8_t> bytes(290 * 1024);
  std::mt19937 random(45);
  for(size_t n = 0; n < bytes.size(); n++) bytes[n] = n % 7 ? uint8_t(random()) : 0;
  return bytes;
}

auto plainWrite(const std::string& path, const uint8_t* data, size_t size) -> void {
  FILE* fp = std::fopen(path.c_str(), "wb");
  if(!fp) return;
  std::fwrite(data, 1, size, fp);
  std::fclose(fp);
}

// The per-game archive as a state save rewrites it: three members kept.
void stateSave(benchmark::State& state) {
  auto path = scratch("tarquil-bench-durable.vkz");
  auto entry = stateEntry();
  for(auto _ : state) {
    molv::Encode::ZIP zip(path.c_str());
    for(auto name : {"Quick/Slot 1.vkt", "Quick/Slot 2.vkt", "Quick/Undo.vkt"}) {
      zip.append(name, entry.data(), uint32_t(entry.size()));
    }
    benchmark::DoNotOptimize(zip.finish());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * 3 * entry.size()));
  std::filesystem::remove(path);
}

void stateSavePlain(benchmark::State& state) {
  auto path = scratch("tarquil-bench-plain.vkz");
  auto entry = stateEntry();
  std::vector<uint8_t> archive;
  for(int n = 0; n < 3; n++) archive.insert(archive.end(), entry.begin(), entry.end());
  for(auto _ : state) plainWrite(path, archive.data(), archive.size());
  state.SetBytesProcessed(int64_t(state.iterations() * archive.size()));
  std::filesystem::remove(path);
}

// 8 KiB and 128 KiB of save RAM, written a byte at a time as the cartridge does.
void saveRam(benchmark::State& state) {
  auto path = scratch("tarquil-bench-durable.srm");
  auto size = uint32_t(state.range(0));
  for(auto _ : state) {
    molv::file_buffer buffer;
    buffer.open(path.c_str(), molv::file_mode::write);
    for(uint32_t n = 0; n < size; n++) buffer.write(uint8_t(n * 13));
    benchmark::DoNotOptimize(buffer.close());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * size));
  std::filesystem::remove(path);
}

void saveRamPlain(benchmark::State& state) {
  auto path = scratch("tarquil-bench-plain.srm");
  std::vector<uint8_t> ram(size_t(state.range(0)));
  for(auto _ : state) plainWrite(path, ram.data(), ram.size());
  state.SetBytesProcessed(int64_t(state.iterations() * ram.size()));
  std::filesystem::remove(path);
}

// The whole settings file with every default, as quitting writes it.
void settingsSave(benchmark::State& state) {
  auto folder = std::filesystem::temp_directory_path() / "tarquil-bench-settings";
  std::filesystem::create_directories(folder);
  Settings settings;
  settings.location = (folder / "tarquil-settings.qel").generic_string().c_str();
  for(auto _ : state) benchmark::DoNotOptimize(settings.save());
  std::filesystem::remove_all(folder);
}

}

BENCHMARK(stateSave)->Unit(benchmark::kMillisecond);
BENCHMARK(stateSavePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(saveRam)->Arg(8 << 10)->Arg(128 << 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(saveRamPlain)->Arg(8 << 10)->Arg(128 << 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(settingsSave)->Unit(benchmark::kMicrosecond);
