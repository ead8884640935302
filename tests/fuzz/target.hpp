#pragma once

// One fuzz target: a function that takes any bytes and must neither crash,
// hang nor leak. Built alone with libFuzzer's driver (the fuzz preset) it is
// the whole program; built into the regression tests it registers itself by
// name, and every seed and every kept finding is run through it there.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Fuzz {

using Entry = void (*)(const uint8_t* data, size_t size);

struct Target {
  std::string name;
  Entry entry = nullptr;
};

auto targets() -> std::vector<Target>&;

struct Registration {
  Registration(const char* name, Entry entry) { targets().push_back({name, entry}); }
};

}

#if defined(TARQUIL_FUZZ_ENTRY)
#define TARQUIL_FUZZ_TARGET(name)                                                   \
  static void fuzzTarget(const uint8_t* data, size_t size);                         \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {         \
    fuzzTarget(data, size);                                                         \
    return 0;                                                                       \
  }                                                                                 \
  static void fuzzTarget(const uint8_t* data, size_t size)
#else
#define TARQUIL_FUZZ_TARGET(name)                                                   \
  static void fuzzTarget(const uint8_t* data, size_t size);                         \
  static Fuzz::Registration fuzzRegistration(name, fuzzTarget);                     \
  static void fuzzTarget(const uint8_t* data, size_t size)
#endif
