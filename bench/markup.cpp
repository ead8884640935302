// Reading, writing and querying markup documents of the size of a board database.

#include <benchmark/benchmark.h>

#include <molv/markup.hpp>

namespace {

// Generates a text of five lines per board, which the three benchmarks parse, serialize and query.
// Writing and querying parse it once before their loops, so only the operation itself is timed.
auto database(uint32_t boards) -> molv::string {
  molv::string text;
  for(uint32_t n = 0; n < boards; n++) {
    text.append("board id=", n, " region=NTSC // generated\n");
    // The size cycles through four values, 0x8000 to 0x40000; board 5 gets 0x8000 << 1 = 0x10000.
    text.append("  memory type=ROM content=Program size=0x", molv::hex(0x8000u << (n % 4)), "\n");
    text.append("  memory type=RAM content=Save size=0x2000 volatile=false\n");
    text.append("  oscillator frequency=21477272\n");
    text.append("  :note for board ", n, "\n");
  }
  return text;
}

void readDocument(benchmark::State& state) {
  auto text = database(uint32_t(state.range(0)));
  for(auto _ : state) {
    // The root is local to the loop body, so destroying it counts in the time too.
    auto root = molv::qel::unserialize(text, "");
    benchmark::DoNotOptimize(root->children.size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(readDocument)->Arg(1000);

void writeDocument(benchmark::State& state) {
  auto root = molv::qel::unserialize(database(uint32_t(state.range(0))), "");
  uint64_t bytes = 0;
  for(auto _ : state) {
    auto text = molv::qel::serialize(root, "");
    // Counts the text produced, not the text parsed.
    bytes += text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(writeDocument)->Arg(1000);

void queryDocument(benchmark::State& state) {
  auto root = molv::qel::unserialize(database(uint32_t(state.range(0))), "");
  for(auto _ : state) {
    // Every board is NTSC and its RAM size equals the 0x2000 bound, so the filters rule out only
    // the ROM nodes.
    auto found = root.find("board(region=NTSC)/memory(type=RAM,size>=0x2000)[0]");
    benchmark::DoNotOptimize(found.size());
  }
}
BENCHMARK(queryDocument)->Arg(1000);

}
