#pragma once

// A register probe written in assembly: loads |load| into every register that
// a switch must preserve, calls |switcher| (target), then stores what those
// registers hold on return into |seen|. The probe restores its caller's own
// values before it returns, so it is safe to call from ordinary code.

#include <cstdint>

#include <lomvar/lomvar.hpp>

#if defined(_WIN32)
// RBX RBP RSI RDI R12 R13 R14 R15, then XMM6-XMM15 as two words each.
inline constexpr unsigned PreservedGeneral = 8;
inline constexpr unsigned PreservedVector = 10;
inline constexpr const char* PreservedNames[] = {
  "rbx", "rbp", "rsi", "rdi", "r12", "r13", "r14", "r15",
  "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15",
};
#else
// RBX RBP R12 R13 R14 R15.
inline constexpr unsigned PreservedGeneral = 6;
inline constexpr unsigned PreservedVector = 0;
inline constexpr const char* PreservedNames[] = {"rbx", "rbp", "r12", "r13", "r14", "r15"};
#endif

inline constexpr unsigned PreservedWords = PreservedGeneral + 2 * PreservedVector;

extern "C" void lomvar_test_probe(lomvar_thread target, const uint64_t* load, uint64_t* seen, void (*switcher)(lomvar_thread));
