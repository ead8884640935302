// Throughput of the library's hashes, the state serializer and vector growth and sorting.

#include <benchmark/benchmark.h>

#include <molv/hash/crc32.hpp>
#include <molv/hash/sha256.hpp>
#include <molv/serializer.hpp>
#include <molv/vector.hpp>

#include <vector>

namespace {

// Built on the first call and kept for the life of the process, so both hash benchmarks read the
// same 4 MiB and neither times its making.
auto rom() -> const std::vector<uint8_t>& {
  static std::vector<uint8_t> data = [] {
    std::vector<uint8_t> bytes(4 << 20);
    uint32_t state = 1;
    // Takes the top byte of each state, as the low bits of a generator modulo 2^32 repeat after
    // short periods. From state 1 the next is 1015568748, which gives 0x3c.
    for(auto& byte : bytes) byte = uint8_t((state = state * 1664525u + 1013904223u) >> 24);
    return bytes;
  }();
  return data;
}

// A 4 MiB image, as hashed at every game load.
void SHA256Image(benchmark::State& state) {
  auto& data = rom();
  for(auto _ : state) {
    molv::Hash::SHA256 hash(data.data(), uint32_t(data.size()));
    benchmark::DoNotOptimize(hash.output());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(SHA256Image)->Unit(benchmark::kMillisecond);

void CRC32Image(benchmark::State& state) {
  auto& data = rom();
  for(auto _ : state) {
    molv::Hash::CRC32 crc;
    crc.input(data.data(), data.size());
    benchmark::DoNotOptimize(crc.value());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(CRC32Image)->Unit(benchmark::kMillisecond);

// A state shaped like the console's: many small fields, then large RAM blocks.
struct State {
  uint8_t wram[0x20000];
  uint8_t vram[0x10000];
  uint16_t registers[4096];
  molv::Unsigned<24> addresses[1024];
  // Measuring, saving and loading all run this one sequence, so its order is the layout of the
  // saved bytes.
  auto serialize(molv::serializer& s) -> void {
    s.array(wram).array(vram).array(registers).array(addresses);
  }
};

void SerializeState(benchmark::State& state) {
  // Static because the arrays come to more than 200 KiB, a heavy load for the stack.
  static State machine{};
  molv::serializer measure;
  machine.serialize(measure);
  for(auto _ : state) {
    molv::serializer save(measure.size());
    machine.serialize(save);
    // The same buffer is read back into the machine, so a pass moves the state twice; hence the
    // factor 2 in the byte count.
    save.setMode(molv::serializer::Load);
    machine.serialize(save);
    benchmark::DoNotOptimize(save.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 2 * measure.size());
}
BENCHMARK(SerializeState)->Unit(benchmark::kMicrosecond);

// Each pass starts from an empty vector with no reservation, so the growth is part of the time.
void VectorAppend(benchmark::State& state) {
  for(auto _ : state) {
    molv::vector<uint32_t> v;
    for(uint32_t n = 0; n < 100000; n++) v.append(n);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 100000);
}
BENCHMARK(VectorAppend)->Unit(benchmark::kMicrosecond);

void VectorSort(benchmark::State& state) {
  molv::vector<uint32_t> source;
  uint32_t seed = 7;
  for(uint32_t n = 0; n < 100000; n++) source.append(seed = seed * 1664525u + 1013904223u);
  for(auto _ : state) {
    // Sorting works in place: without a fresh v, later passes would be given sorted input. Making
    // it is timed too.
    auto v = source;
    v.sort();
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 100000);
}
BENCHMARK(VectorSort)->Unit(benchmark::kMillisecond);

}
