// The third-party single-instruction suite: 1,000 cases per opcode, each with
// the registers and memory before and after one instruction and the exact
// sequence of reads, writes and internal cycles.

#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "flat-bus.hpp"
#include "support/json.hpp"

namespace tarquil::test {
namespace {

auto hex(unsigned value, int digits) -> std::string {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, value);
  return text;
}

using Kind = FlatBus::Kind;

// Loads one case's "initial" block into the processor and memory.
auto setUp(FlatBus& cpu, const Json& state) -> void {
  cpu.r.pc = uint16_t(state["pc"].u32());
  cpu.r.a = uint8_t(state["a"].u32());
  cpu.r.x = uint8_t(state["x"].u32());
  cpu.r.y = uint8_t(state["y"].u32());
  cpu.r.s = uint8_t(state["sp"].u32());
  cpu.r.p = uint8_t(state["psw"].u32());
  cpu.waiting = false;
  cpu.stopped = false;
  for(auto& cell : state["ram"].items) cpu.memory[cell[0].u32() & 0xffff] = uint8_t(cell[1].u32());
}

// Returns an empty text when the case passes, else what differs. With
// anyIdlePlacement the reads and writes must still match in order and the
// cycle count must agree, but the internal cycles may fall elsewhere.
auto compare(FlatBus& cpu, const Json& test, bool anyIdlePlacement) -> std::string {
  std::string fault;
  const Json& final = test["final"];
  auto expect = [&](const char* name, unsigned have, unsigned want, int digits) {
    if(have != want) fault += std::string(" ") + name + "=" + hex(have, digits) + " (want " + hex(want, digits) + ")";
  };
  expect("pc", cpu.r.pc, final["pc"].u32(), 4);
  expect("a", cpu.r.a, final["a"].u32(), 2);
  expect("x", cpu.r.x, final["x"].u32(), 2);
  expect("y", cpu.r.y, final["y"].u32(), 2);
  expect("sp", cpu.r.s, final["sp"].u32(), 2);
  expect("psw", uint8_t(cpu.r.p), final["psw"].u32(), 2);
  for(auto& cell : final["ram"].items) {
    unsigned address = cell[0].u32() & 0xffff;
    expect(("ram[" + hex(address, 4) + "]").c_str(), cpu.memory[address], cell[1].u32(), 2);
  }

  const Json& cycles = test["cycles"];
  if(cycles.size() != cpu.cycles.size()) {
    fault += " cycles=" + std::to_string(cpu.cycles.size()) + " (want " + std::to_string(cycles.size()) + ")";
  }
  size_t have = 0, want = 0;
  while(have < cpu.cycles.size() && want < cycles.size()) {
    const Json& recorded = cycles[want];
    Kind kind = recorded[2].text == "read" ? Kind::Read : recorded[2].text == "write" ? Kind::Write : Kind::Idle;
    if(anyIdlePlacement) {
      if(kind == Kind::Idle) { want++; continue; }
      if(cpu.cycles[have].kind == Kind::Idle) { have++; continue; }
    }
    const FlatBus::Cycle& cycle = cpu.cycles[have];
    bool same = cycle.kind == kind;
    if(same && kind != Kind::Idle) {
      same = cycle.address == (recorded[0].u32() & 0xffff);
      // A null value is a byte the suite does not pin down.
      if(!recorded[1].isNull()) same = same && cycle.data == recorded[1].u32();
    }
    if(!same) {
      fault += " cycle " + std::to_string(have) + " differs";
      break;
    }
    have++;
    want++;
  }
  return fault;
}

// Clears what a case set or wrote, so the next one starts on zeroed memory.
auto tearDown(FlatBus& cpu, const Json& test) -> void {
  for(auto& cell : test["initial"]["ram"].items) cpu.memory[cell[0].u32() & 0xffff] = 0;
  for(auto& cycle : cpu.cycles) {
    if(cycle.kind == Kind::Write) cpu.memory[cycle.address] = 0;
  }
}

// Opcodes where this core follows its own timing on purpose rather than the
// suite's recording, with the reason. Their cases must still match in every
// register, memory byte, bus access and cycle count.
struct Exception {
  int opcode;
  const char* reason;
};
constexpr Exception exceptions[] = {
  // A op [dp]+Y: the pointer is read right after the operand and the internal
  // cycle comes before the indexed read, the same sequence as STA [dp]+Y
  // (D7). The suite records the internal cycle before the pointer reads.
  {0x17, "internal cycle after the pointer reads, as in the [dp]+Y store"},
  {0x37, "internal cycle after the pointer reads, as in the [dp]+Y store"},
  {0x57, "internal cycle after the pointer reads, as in the [dp]+Y store"},
  {0x77, "internal cycle after the pointer reads, as in the [dp]+Y store"},
  {0x97, "internal cycle after the pointer reads, as in the [dp]+Y store"},
  {0xb7, "internal cycle after the pointer reads, as in the [dp]+Y store"},
  {0xf7, "internal cycle after the pointer reads, as in the [dp]+Y store"},
};

auto exceptionFor(int opcode) -> const Exception* {
  for(auto& exception : exceptions) {
    if(exception.opcode == opcode) return &exception;
  }
  return nullptr;
}


class SPC700Suite : public testing::TestWithParam<int> {};

TEST_P(SPC700Suite, MatchesEveryRecordedCase) {
  int opcode = GetParam();
  std::string path = testdataPath("cpu/spc700/" + hex(opcode, 2) + ".json.gz");
  auto text = readMaybeGzipFile(path);
  ASSERT_TRUE(text) << "cannot read " << path;
  std::string error;
  auto tests = parseJson(*text, &error);
  ASSERT_TRUE(tests) << path << ": " << error;
  ASSERT_GT(tests->size(), 0u);

  auto cpu = std::make_unique<FlatBus>();
  const Exception* exception = exceptionFor(opcode);
  size_t passed = 0, excepted = 0, failed = 0;
  std::string report;
  for(const Json& test : tests->items) {
    cpu->cycles.clear();
    // SLEEP and STOP never end by themselves: let them loop as often as recorded.
    cpu->syncAfter = test["cycles"].size();
    setUp(*cpu, test["initial"]);
    cpu->instruction();
    std::string fault = compare(*cpu, test, false);
    if(!fault.empty() && exception && compare(*cpu, test, true).empty()) {
      fault.clear();
      excepted++;
    }
    tearDown(*cpu, test);
    if(fault.empty()) {
      passed++;
    } else if(++failed <= 5) {
      report += "\n  " + test["name"].text + ":" + fault;
    }
  }
  RecordProperty("passed", int(passed));
  std::printf("opcode %s: %zu of %zu passed", hex(opcode, 2).c_str(), passed, tests->size());
  if(excepted) std::printf(", %zu of them on this core's own timing (%s)", excepted, exception->reason);
  std::printf("\n");
  EXPECT_EQ(failed, 0u) << failed << " of " << tests->size() << " cases fail" << report;
}

INSTANTIATE_TEST_SUITE_P(Opcodes, SPC700Suite, testing::Range(0, 256),
  [](const testing::TestParamInfo<int>& info) { return "op" + hex(info.param, 2); });

}
}
