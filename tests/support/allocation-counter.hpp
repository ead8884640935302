#pragma once
// Counts heap allocations, to show that a hot path makes none. Replaces the
// global allocation functions, so include it in exactly one source file of a
// program (not under the sanitizers, which own operator new).

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace tarquil::test {
inline std::atomic<uint64_t> allocations{0};
}

// The replacements pair malloc with free, which the compiler cannot see
// through the replaced operators.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
auto operator new(std::size_t size) -> void* {
  tarquil::test::allocations.fetch_add(1, std::memory_order_relaxed);
  if(void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc{};
}
auto operator new[](std::size_t size) -> void* { return operator new(size); }
auto operator delete(void* p) noexcept -> void { std::free(p); }
auto operator delete[](void* p) noexcept -> void { std::free(p); }
auto operator delete(void* p, std::size_t) noexcept -> void { std::free(p); }
auto operator delete[](void* p, std::size_t) noexcept -> void { std::free(p); }
#pragma GCC diagnostic pop
