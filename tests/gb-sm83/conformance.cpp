// The third-party single-instruction suite: 1,000 cases per opcode, each with
// the registers and memory before and after one instruction and the bus
// activity of every machine cycle.

#include <cstdio>
#include <map>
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

auto setUp(FlatBus& bus, const Json& state) -> void {
  GB_machine* gb = bus.machine.get();
  gb->pc = uint16_t(state["pc"].u32());
  gb->sp = uint16_t(state["sp"].u32());
  gb->af = uint16_t(state["a"].u32() << 8 | state["f"].u32());
  gb->bc = uint16_t(state["b"].u32() << 8 | state["c"].u32());
  gb->de = uint16_t(state["d"].u32() << 8 | state["e"].u32());
  gb->hl = uint16_t(state["h"].u32() << 8 | state["l"].u32());
  gb->ime = uint8_t(state["ime"].u32());
  gb->ie_register = uint8_t(state["ie"].u32());
  gb->io_bytes[GB_IO_IF] = 0;
  gb->ime_flip_pending = gb->halted = gb->stopped = gb->halt_entered = gb->halt_refetch_pending = 0;
  for(auto& cell : state["ram"].items) bus.memory[cell[0].u32() & 0xffff] = uint8_t(cell[1].u32());
}

// One entry per machine cycle: a read, a write, or nothing on the bus.
struct Cycle {
  char kind = '-';
  uint16_t address = 0;
  uint8_t value = 0;
};

// Our accesses placed on machine cycles. A write that lands a clock or two
// off the cycle boundary (the I/O write kinds) belongs to the nearest cycle;
// a register written twice within one cycle counts once, with its last value.
auto ourCycles(const FlatBus& bus, uint32_t clocks) -> std::vector<Cycle> {
  std::vector<Cycle> cycles(clocks / 4);
  for(auto& access : bus.accesses) {
    size_t at = (access.time + 2) / 4;
    if(at >= cycles.size()) cycles.resize(at + 1);
    cycles[at] = {access.kind == FlatBus::Kind::Read ? 'r' : 'w', access.address, access.value};
  }
  return cycles;
}

// Opcodes where this core follows its own design rather than the suite.
struct Exception {
  int opcode;
  int pcOffset;  // added to the suite's final PC
  const char* reason;
};
constexpr Exception exceptions[] = {
  // The suite treats STOP as one byte; this core skips its operand byte, as
  // the speed switch and the wake-up from STOP resume after it.
  {0x10, 1, "STOP skips its operand byte"},
};

auto compare(FlatBus& bus, const Json& test, uint32_t clocks, int pcOffset) -> std::string {
  std::string fault;
  GB_machine* gb = bus.machine.get();
  const Json& final = test["final"];
  auto expect = [&](const char* name, unsigned have, unsigned want, int digits) {
    if(have != want) fault += std::string(" ") + name + "=" + hex(have, digits) + " (want " + hex(want, digits) + ")";
  };
  expect("pc", gb->pc, (final["pc"].u32() + pcOffset) & 0xffff, 4);
  expect("sp", gb->sp, final["sp"].u32(), 4);
  expect("a", gb->af >> 8, final["a"].u32(), 2);
  expect("f", gb->af & 0xff, final["f"].u32(), 2);
  expect("b", gb->bc >> 8, final["b"].u32(), 2);
  expect("c", gb->bc & 0xff, final["c"].u32(), 2);
  expect("d", gb->de >> 8, final["d"].u32(), 2);
  expect("e", gb->de & 0xff, final["e"].u32(), 2);
  expect("h", gb->hl >> 8, final["h"].u32(), 2);
  expect("l", gb->hl & 0xff, final["l"].u32(), 2);
  expect("ime", gb->ime, final["ime"].u32(), 1);
  // The suite marks EI as "enable pending" even when IME is already 1; this
  // core arms a flip of IME only when it is 0. Both give the same IME after
  // the next instruction, which is what is compared.
  if(!final["ei"].isNull()) {
    expect("ime after the next instruction", gb->ime ^ gb->ime_flip_pending, final["ei"].u32() ? 1 : final["ime"].u32(), 1);
  }
  for(auto& cell : final["ram"].items) {
    unsigned address = cell[0].u32() & 0xffff;
    expect(("ram[" + hex(address, 4) + "]").c_str(), bus.memory[address], cell[1].u32(), 2);
  }
  const Json& recorded = test["cycles"];
  auto ours = ourCycles(bus, clocks);
  if(ours.size() != recorded.size()) {
    fault += " cycles=" + std::to_string(ours.size()) + " (want " + std::to_string(recorded.size()) + ")";
    return fault;
  }
  for(size_t i = 0; i < ours.size(); i++) {
    const Json& want = recorded[i];
    char kind = want[2].text[0] == 'r' ? 'r' : want[2].text[1] == 'w' ? 'w' : '-';
    bool same = ours[i].kind == kind;
    if(same && kind != '-') {
      same = ours[i].address == (want[0].u32() & 0xffff) && (want[1].isNull() || ours[i].value == want[1].u32());
    }
    if(!same) {
      fault += " cycle " + std::to_string(i) + " differs";
      break;
    }
  }
  return fault;
}

auto tearDown(FlatBus& bus, const Json& test) -> void {
  for(auto& cell : test["initial"]["ram"].items) bus.memory[cell[0].u32() & 0xffff] = 0;
  for(auto& access : bus.accesses) {
    if(access.kind == FlatBus::Kind::Write) bus.memory[access.address] = 0;
  }
}

auto suiteFiles() -> std::vector<std::string> {
  std::vector<std::string> names;
  for(int opcode = 0; opcode < 256; opcode++) {
    static const int illegal[] = {0xcb, 0xd3, 0xdb, 0xdd, 0xe3, 0xe4, 0xeb, 0xec, 0xed, 0xf4, 0xfc, 0xfd};
    bool skip = false;
    for(int op : illegal) skip |= op == opcode;
    if(!skip) names.push_back(hex(opcode, 2));
  }
  for(int opcode = 0; opcode < 256; opcode++) names.push_back("cb" + hex(opcode, 2));
  return names;
}

class SM83Suite : public testing::TestWithParam<std::string> {};

TEST_P(SM83Suite, MatchesEveryRecordedCase) {
  const std::string& name = GetParam();
  std::string path = testdataPath("cpu/sm83/" + name + ".json.gz");
  auto text = readMaybeGzipFile(path);
  ASSERT_TRUE(text) << "cannot read " << path;
  std::string error;
  auto tests = parseJson(*text, &error);
  ASSERT_TRUE(tests) << path << ": " << error;
  ASSERT_GT(tests->size(), 0u);

  int opcode = name.size() == 2 ? std::stoi(name, nullptr, 16) : -1;
  const Exception* exception = nullptr;
  for(auto& e : exceptions) {
    if(e.opcode == opcode) exception = &e;
  }
  auto bus = std::make_unique<FlatBus>();
  size_t failed = 0;
  std::string report;
  for(const Json& test : tests->items) {
    setUp(*bus, test["initial"]);
    bus->step();
    std::vector<FlatBus::Access> all = bus->accesses;
    uint32_t clocks = bus->time;
    // HALT and STOP go on as idle steps for as long as the suite recorded.
    while(clocks / 4 < test["cycles"].size() && (bus->machine->halted || bus->machine->stopped)) {
      bus->step();
      for(auto access : bus->accesses) {
        access.time += clocks;
        all.push_back(access);
      }
      clocks += bus->time;
    }
    bus->accesses = all;
    std::string fault = compare(*bus, test, clocks, exception ? exception->pcOffset : 0);
    tearDown(*bus, test);
    if(!fault.empty() && ++failed <= 5) report += "\n  " + test["name"].text + ":" + fault;
  }
  if(exception) std::printf("%s: this core's own design: %s\n", name.c_str(), exception->reason);
  EXPECT_EQ(failed, 0u) << failed << " of " << tests->size() << " cases fail" << report;
}

INSTANTIATE_TEST_SUITE_P(Opcodes, SM83Suite, testing::ValuesIn(suiteFiles()),
  [](const testing::TestParamInfo<std::string>& info) { return "op" + info.param; });

}  // namespace
}  // namespace tarquil::test
