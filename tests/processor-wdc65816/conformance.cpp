// The third-party single-instruction suite: per opcode and mode, 10,000 cases
// with the registers and memory before and after one instruction and every
// bus cycle in order. By default the first 1,000 cases of each file run;
// TARQUIL_FULL_SUITES=1 runs them all.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flat-bus.hpp"
#include "support/json.hpp"

namespace tarquil::test {
namespace {

using Kind = FlatBus::Kind;

// Where the suite and this core differ on purpose. Each entry names the
// file, the reason, and the one cycle that may differ; everything else of
// those cases is still compared.
struct Exception {
  const char* file;
  const char* reason;
  size_t cycle;   // position in the cycle list
  Kind ours;      // what the core does there
  Kind theirs;    // what the suite shows
};

const Exception exceptions[] = {
  // WDM is "last; fetch": the core reads its second byte, at PC + 1, as an
  // operand fetch. The suite logs that cycle as internal (no data), at the
  // same address.
  {"42.e.json.gz", "WDM fetches its operand byte; the suite shows an internal cycle", 1, Kind::Read, Kind::Idle},
  {"42.n.json.gz", "WDM fetches its operand byte; the suite shows an internal cycle", 1, Kind::Read, Kind::Idle},
};

auto suiteFiles() -> std::vector<std::string> {
  std::vector<std::string> files;
  std::error_code error;
  for(auto& entry : std::filesystem::directory_iterator(testdataPath("cpu/65816"), error)) {
    auto name = entry.path().filename().string();
    if(name.ends_with(".json.gz")) files.push_back(name);
  }
  std::sort(files.begin(), files.end());
  if(files.empty()) files.push_back("missing");
  return files;
}


auto hex(unsigned value, int digits) -> std::string {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, value);
  return text;
}

auto exceptionFor(const std::string& file) -> const Exception* {
  for(auto& exception : exceptions) {
    if(file == exception.file) return &exception;
  }
  return nullptr;
}

// Loads one case's "initial" block. The processor cannot hold a stack
// pointer outside page 1 in emulation mode, nor index high bytes with X set,
// so the state goes in as a load would put it: E first, then P with its
// width rules, then S in page 1.
auto setUp(FlatBus& cpu, const Json& state, std::vector<uint32_t>& touched) -> void {
  cpu.r.e = state["e"].u32() != 0;
  cpu.r.x = uint16_t(state["x"].u32());
  cpu.r.y = uint16_t(state["y"].u32());
  cpu.assignP(uint8_t(state["p"].u32()));
  cpu.r.pc = state["pbr"].u32() << 16 | (state["pc"].u32() & 0xffff);
  cpu.r.a = uint16_t(state["a"].u32());
  cpu.r.s = uint16_t(state["s"].u32());
  if(cpu.r.e) cpu.r.s = uint16_t(0x0100 | (cpu.r.s & 0xff));
  cpu.r.d = uint16_t(state["d"].u32());
  cpu.r.b = uint8_t(state["dbr"].u32());
  cpu.waiting = false;
  cpu.stopped = false;
  for(auto& cell : state["ram"].items) {
    uint32_t address = cell[0].u32() & 0xffffff;
    cpu.memory[address] = uint8_t(cell[1].u32());
    touched.push_back(address);
  }
}

// An empty text when the case passes, else what differs.
auto compare(FlatBus& cpu, const Json& test, const Exception* exception) -> std::string {
  std::string fault;
  const Json& final = test["final"];
  auto expect = [&](const std::string& name, unsigned have, unsigned want, int digits) {
    if(have != want) fault += " " + name + "=" + hex(have, digits) + " (want " + hex(want, digits) + ")";
  };
  expect("pc", cpu.r.pc & 0xffff, final["pc"].u32(), 4);
  expect("pbr", cpu.r.pc >> 16, final["pbr"].u32(), 2);
  expect("a", cpu.r.a, final["a"].u32(), 4);
  expect("x", cpu.r.x, final["x"].u32(), 4);
  expect("y", cpu.r.y, final["y"].u32(), 4);
  expect("s", cpu.r.s, final["s"].u32(), 4);
  expect("d", cpu.r.d, final["d"].u32(), 4);
  expect("dbr", cpu.r.b, final["dbr"].u32(), 2);
  expect("p", cpu.packP(), final["p"].u32(), 2);
  expect("e", cpu.r.e, final["e"].u32(), 1);
  for(auto& cell : final["ram"].items) {
    uint32_t address = cell[0].u32() & 0xffffff;
    expect("ram[" + hex(address, 6) + "]", cpu.memory[address], cell[1].u32(), 2);
  }

  auto ours = cpu.busCycles();
  const Json& theirs = test["cycles"];
  if(ours.size() != theirs.size()) {
    fault += " cycles=" + std::to_string(ours.size()) + " (want " + std::to_string(theirs.size()) + ")";
    return fault;
  }
  for(size_t n = 0; n < ours.size(); n++) {
    const Json& cycle = theirs[n];
    const std::string pins = cycle[2].text;
    Kind kind = cycle[1].isNull() ? Kind::Idle : pins.size() > 3 && pins[3] == 'w' ? Kind::Write : Kind::Read;
    auto& our = ours[n];
    if(exception && n == exception->cycle && our.kind == exception->ours && kind == exception->theirs) {
      expect("cycle " + std::to_string(n) + " address", our.address, cycle[0].u32() & 0xffffff, 6);
      continue;
    }
    if(our.kind != kind) {
      fault += " cycle " + std::to_string(n) + " kind " + std::to_string(int(our.kind)) + " (want " + std::to_string(int(kind)) + ")";
      continue;
    }
    if(kind == Kind::Idle) continue;
    expect("cycle " + std::to_string(n) + " address", our.address, cycle[0].u32() & 0xffffff, 6);
    expect("cycle " + std::to_string(n) + " data", our.data, cycle[1].u32(), 2);
  }
  if(cpu.outOfRange) fault += " bus address beyond 24 bits";
  return fault;
}


class Suite : public ::testing::TestWithParam<std::string> {};

TEST_P(Suite, File) {
  const std::string file = GetParam();
  auto text = readMaybeGzipFile(testdataPath("cpu/65816/" + file));
  if(!text) GTEST_SKIP() << "suite file not found: " << file;
  std::string error;
  auto tests = parseJson(*text, &error);
  ASSERT_TRUE(tests) << file << ": " << error;
  ASSERT_EQ(tests->type, Json::Type::Array);

  const char* full = std::getenv("TARQUIL_FULL_SUITES");
  const bool everything = full && std::string(full) == "1";
  const size_t count = everything ? tests->items.size() : std::min<size_t>(1000, tests->items.size());
  const Exception* exception = exceptionFor(file);

  auto cpu = std::make_unique<FlatBus>();
  std::vector<uint32_t> touched;
  size_t passed = 0;
  int reported = 0;
  for(size_t n = 0; n < count; n++) {
    const Json& test = tests->items[n];
    for(auto address : touched) cpu->memory[address] = 0;
    touched.clear();
    cpu->log.clear();
    cpu->outOfRange = false;
    setUp(*cpu, test["initial"], touched);
    cpu->instruction();
    for(auto& cycle : cpu->log) if(cycle.kind == Kind::Write) touched.push_back(cycle.address & 0xffffff);
    auto fault = compare(*cpu, test, exception);
    if(fault.empty()) {
      passed++;
    } else if(reported++ < 8) {
      ADD_FAILURE() << test["name"].text << ":" << fault;
    }
  }
  RecordProperty("passed", std::to_string(passed) + "/" + std::to_string(count));
  std::cout << "[ suite    ] " << file << ": " << passed << "/" << count << " passed";
  if(exception) std::cout << " (exception: " << exception->reason << ")";
  std::cout << std::endl;
  EXPECT_EQ(passed, count) << file;
}

auto caseName(const ::testing::TestParamInfo<std::string>& info) -> std::string {
  std::string name;
  for(char c : info.param) {
    if(c == '.' && name.size() >= 4) break;
    name += std::isalnum((unsigned char)c) ? c : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(WDC65816, Suite, ::testing::ValuesIn(suiteFiles()), caseName);

}
}
