#pragma once

// Table-driven instruction cases: set a state, run instructions, compare the
// full call log (bus cycles, lastCycle, idle hooks) and then the effects.

#include <cctype>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "flat-bus.hpp"

namespace tarquil::test {

struct TraceCase {
  const char* name;
  void (*setUp)(FlatBus&);  // after power(), with PC at $00:8000
  const char* trace;
  void (*check)(FlatBus&);  // may be null
  int instructions = 1;
};

inline auto operator<<(std::ostream& out, const TraceCase& c) -> std::ostream& { return out << c.name; }

inline auto traceCaseName(const ::testing::TestParamInfo<TraceCase>& info) -> std::string {
  std::string name;
  for(const char* c = info.param.name; *c; c++) name += std::isalnum((unsigned char)*c) ? *c : '_';
  return name;
}

inline auto native(FlatBus& cpu, bool m8, bool x8) -> void {
  cpu.r.e = false;
  cpu.r.p.m = m8;
  cpu.r.p.x = x8;
}

inline auto runTraceCase(const TraceCase& c) -> void {
  auto cpu = std::make_unique<FlatBus>();
  cpu->power();
  cpu->r.pc = 0x008000;
  c.setUp(*cpu);
  for(int n = 0; n < c.instructions; n++) cpu->instruction();
  EXPECT_EQ(cpu->trace(), c.trace);
  EXPECT_FALSE(cpu->outOfRange);
  if(c.check) c.check(*cpu);
}

}
