// Strings on the paths that run often: building short texts (disassembly
// lines, keys), copying shared text, splitting, replacing, number conversion.

#include <benchmark/benchmark.h>

#include <molv/string.hpp>

using molv::string;

// pc advances so that the text changes from pass to pass; the mask keeps the operand to four
// digits, so 0x012345 shows 2345 there.
static void StringBuildDisassemblyLine(benchmark::State& state) {
  uint32_t pc = 0x8000;
  for(auto _ : state) {
    string line{molv::hex(pc, 6), " lda $", molv::hex(pc & 0xffff, 4), ",x"};
    line.append("  A:", molv::hex(0x1234, 4), " X:", molv::hex(0x56, 4));
    benchmark::DoNotOptimize(line.data());
    pc++;
  }
}
BENCHMARK(StringBuildDisassemblyLine);

static void StringCopySharedHeapText(benchmark::State& state) {
  string source;
  source.resize(4096);
  for(auto _ : state) {
    string copy = source;
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(StringCopySharedHeapText);

// The string starts empty in each pass, so the cost of growing it is part of the figure.
static void StringAppendBytes(benchmark::State& state) {
  for(auto _ : state) {
    string text;
    for(int n = 0; n < state.range(0); n++) text.append('x');
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(StringAppendBytes)->Arg(16)->Arg(4096);

// The 1000 lines hold 20890 bytes: 17 fixed characters and a newline each, plus 2890 digits. The
// last newline ends the text.
static void StringSplitLines(benchmark::State& state) {
  string text;
  for(int n = 0; n < 1000; n++) text.append("  node name=value", n, "\n");
  for(auto _ : state) {
    auto lines = text.split("\n");
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(StringSplitLines);

// replace edits in place, so each pass needs a new copy; otherwise later passes would find no plus
// sign. The 4000 characters hold 2000 of them, each growing from one character to six, which gives
// 14000. The byte rate counts the input.
static void StringReplaceGrowing(benchmark::State& state) {
  string text;
  for(int n = 0; n < 1000; n++) text.append("a+b+");
  for(auto _ : state) {
    string copy = text;
    copy.replace("+", "<plus>");
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(StringReplaceGrowing);

// The mask cycles through the four notations and relies on the table having exactly four entries.
static void StringReadNatural(benchmark::State& state) {
  const char* texts[] = {"0x7e'ffff", "48000", "%1010'1010", "$c0ffee"};
  uint32_t n = 0;
  for(auto _ : state) {
    benchmark::DoNotOptimize(molv::toNatural(texts[n++ & 3]));
  }
}
BENCHMARK(StringReadNatural);
