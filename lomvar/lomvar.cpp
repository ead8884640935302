#include <cstdlib>
#include <cstring>

#include <lomvar/amd64/swap.hpp>
#include <lomvar/lomvar.hpp>
#include <lomvar/pages.hpp>

// g++ names the sanitizer with a macro, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define LOMVAR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LOMVAR_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(LOMVAR_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// A block given frames of another moment (a new start, a restored stack)
// than the ones the shadow memory describes: the red zones of the old
// frames, left in place, would make an uninstrumented frame (the C
// library's) that lands on one look like an overflow. The block stays
// clear until its functions poison their own again.
auto clearShadow(void* block, uint32_t size) -> void {
#if defined(LOMVAR_ADDRESS_SANITIZER)
  __asan_unpoison_memory_region(block, size);
#else
  (void)block, (void)size;
#endif
}

// The thread that was running when the library was first used; only its
// context record is ever written.
alignas(16) unsigned char hostBlock[lomvar::HostBlockSize];

lomvar_thread active = nullptr;
void (*swap)(lomvar_thread, lomvar_thread) = nullptr;

auto initialize() -> void {
  if(!swap) swap = lomvar_amd64_swap;
  if(!active) active = hostBlock;
}

// The initial frame: the swap pops the entry address and jumps to it, so the
// entry starts with lomvar_crash as its return address and, above that, the
// 32-byte home area that the Windows convention reserves for every callee.
auto prepare(void* memory, uint32_t size, lomvar_entry entry) -> void {
  clearShadow(memory, size);
  auto block = (unsigned char*)memory;
  uint32_t top = (size & ~15u) - 32u;
  uintptr_t entryAddress = uintptr_t(entry);
  uintptr_t crashAddress = uintptr_t(&lomvar_crash);
  uintptr_t stackPointer = uintptr_t(block + top - 16);
  memcpy(block + top - 16, &entryAddress, sizeof entryAddress);
  memcpy(block + top - 8, &crashAddress, sizeof crashAddress);
  memcpy(block + lomvar::StackPointer, &stackPointer, sizeof stackPointer);
}

#if defined(NDEBUG)
auto allocate(uint32_t size) -> void* { return malloc(size); }
auto release(void* block) -> void { free(block); }
#else
// Debug builds put a guard page under every block: an overflow faults where
// it starts.
auto allocate(uint32_t size) -> void* { return lomvar::guardedAllocate(size); }
auto release(void* block) -> void { lomvar::guardedRelease(block); }
#endif

}

auto lomvar_active() -> lomvar_thread {
  if(!active) active = hostBlock;
  return active;
}

auto lomvar_create(uint32_t size, lomvar_entry entry) -> lomvar_thread {
  void* block = allocate(size);
  if(!block) return nullptr;
  initialize();
  prepare(block, size, entry);
  return block;
}

auto lomvar_derive(void* memory, uint32_t size, lomvar_entry entry) -> lomvar_thread {
  initialize();
  if(!memory) return nullptr;
  prepare(memory, size, entry);
  return memory;
}

auto lomvar_delete(lomvar_thread thread) -> void {
  release(thread);
}

auto lomvar_switch(lomvar_thread thread) -> void {
  lomvar_thread previous = active;
  active = thread;
  swap(thread, previous);
}

auto lomvar_serializable() -> int {
  return 1;
}

#if defined(LOMVAR_ADDRESS_SANITIZER)
// Word by word through volatile reads, so that neither the sanitizer's checks
// nor a compiler-made memcpy call looks at the poisoned red zones.
__attribute__((no_sanitize("address", "undefined")))
auto lomvar_copy(void* target, const void* source, uint32_t size) -> void {
  auto to = (unsigned char*)target;
  auto from = (const unsigned char*)source;
  uint32_t words = size / 8;
  for(uint32_t n = 0; n < words; n++) {
    uint64_t word = ((const volatile uint64_t*)from)[n];
    ((volatile uint64_t*)to)[n] = word;
  }
  for(uint32_t n = words * 8; n < size; n++) ((volatile unsigned char*)to)[n] = ((const volatile unsigned char*)from)[n];
  clearShadow(target, size);
}
#else
auto lomvar_copy(void* target, const void* source, uint32_t size) -> void {
  memcpy(target, source, size);
}
#endif
