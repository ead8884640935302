#include <gtest/gtest.h>

#include <lomvar/lomvar.hpp>

#include "probe.hpp"

// Every register that the calling convention makes the callee keep must come
// back unchanged from a switch, on the host side and on the thread side.

namespace {

struct Pattern {
  uint64_t words[PreservedWords];
};

auto pattern(uint64_t seed) -> Pattern {
  Pattern result{};
  for(unsigned n = 0; n < PreservedWords; n++) result.words[n] = seed * 0x0101010101010101ull ^ (uint64_t(n + 1) << 56) ^ (n * 0x9e3779b97f4a7c15ull);
  return result;
}

auto expectSame(const Pattern& expected, const uint64_t* seen, const char* side) -> void {
  for(unsigned n = 0; n < PreservedWords; n++) {
    unsigned index = n < PreservedGeneral ? n : PreservedGeneral + (n - PreservedGeneral) / 2;
    EXPECT_EQ(expected.words[n], seen[n]) << side << ": " << PreservedNames[index];
  }
}

lomvar_thread host;
Pattern threadPattern;
uint64_t threadSeen[PreservedWords];
int threadRounds;

auto probingEntry() -> void {
  for(;;) {
    lomvar_test_probe(host, threadPattern.words, threadSeen, &lomvar_switch);
    threadRounds++;
  }
}

}

TEST(LomvarRegisters, PingPongKeepsEveryPreservedRegisterOnBothSides) {
  host = lomvar_active();
  threadPattern = pattern(0xb7);
  threadRounds = 0;
  lomvar_thread thread = lomvar_create(0x8000, probingEntry);
  ASSERT_NE(thread, nullptr);

  for(uint64_t round = 0; round < 4; round++) {
    Pattern hostPattern = pattern(0x11 + round);
    uint64_t hostSeen[PreservedWords] = {};
    lomvar_test_probe(thread, hostPattern.words, hostSeen, &lomvar_switch);
    expectSame(hostPattern, hostSeen, "host");
    // The thread's probe has returned once for every switch back to it.
    EXPECT_EQ(threadRounds, int(round));
    if(round) expectSame(threadPattern, threadSeen, "thread");
  }
  lomvar_delete(thread);
}

TEST(LomvarRegisters, SwitchToRunningThreadKeepsEveryPreservedRegister) {
  lomvar_thread scratch = lomvar_create(0x8000, probingEntry);  // installs the swap
  Pattern expected = pattern(0x5c);
  uint64_t seen[PreservedWords] = {};
  lomvar_test_probe(lomvar_active(), expected.words, seen, &lomvar_switch);
  expectSame(expected, seen, "self");
  lomvar_delete(scratch);
}
