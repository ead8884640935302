#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include <lomvar/lomvar.hpp>

namespace {

auto read64(const void* block, uint32_t offset) -> uintptr_t {
  uintptr_t value;
  memcpy(&value, (const unsigned char*)block + offset, sizeof value);
  return value;
}

// A thread that counts its rounds in a stack variable and publishes the count
// before every switch back to the host.
lomvar_thread host;
int published;
lomvar_thread seenActive;

auto countingEntry() -> void {
  volatile int counter = 0;
  for(;;) {
    counter = counter + 1;
    published = counter;
    seenActive = lomvar_active();
    lomvar_switch(host);
  }
}

auto returningEntry() -> void {}

// The C runtime's malloc gives 16-byte alignment on x86-64, as blocks need.
struct Block {
  explicit Block(uint32_t size) : memory((unsigned char*)malloc(size)) {}
  ~Block() { free(memory); }
  unsigned char* memory;
};

}

TEST(LomvarThreads, ActiveIsTheHostBlockUntilAThreadRuns) {
  lomvar_thread first = lomvar_active();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(uintptr_t(first) % 16, 0u);
  EXPECT_EQ(lomvar_active(), first);

  host = first;
  lomvar_thread thread = lomvar_create(0x8000, countingEntry);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(lomvar_active(), first) << "creating a thread does not run it";
  lomvar_switch(thread);
  EXPECT_EQ(seenActive, thread) << "inside the thread, the thread is active";
  EXPECT_EQ(lomvar_active(), first) << "back on the host, the host is active again";
  lomvar_delete(thread);
}

// The initial frame sits at the 16-byte rounded end of the block: the saved
// stack pointer points at the entry address, lomvar_crash above it, then the
// 32-byte home area. Nothing else in the block is touched.
TEST(LomvarThreads, InitialFrameLayout) {
  struct Case { uint32_t size; uint32_t entrySlot; };
  const Case cases[] = {
    {0x8000, 0x7fd0},
    {0x8008, 0x7fd0},  // rounded down to 0x8000 first
    {0x800f, 0x7fd0},
    {0x8010, 0x7fe0},
    {0x100, 0xd0},
  };
  for(const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "size 0x" << std::hex << c.size);
    Block block(c.size);
    ASSERT_EQ(uintptr_t(block.memory) % 16, 0u);
    memset(block.memory, 0xa5, c.size);
    ASSERT_EQ(lomvar_derive(block.memory, c.size, countingEntry), block.memory);

    EXPECT_EQ(read64(block.memory, 0), uintptr_t(block.memory + c.entrySlot));
    EXPECT_EQ(read64(block.memory, c.entrySlot), uintptr_t(&countingEntry));
    EXPECT_EQ(read64(block.memory, c.entrySlot + 8), uintptr_t(&lomvar_crash));
    for(uint32_t n = 8; n < c.size; n++) {
      if(n >= c.entrySlot && n < c.entrySlot + 16) continue;
      if(block.memory[n] != 0xa5) {
        ADD_FAILURE() << "byte 0x" << std::hex << n << " was written";
        break;
      }
    }
  }

  lomvar_thread created = lomvar_create(0x8000, countingEntry);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(uintptr_t(created) % 16, 0u);
  EXPECT_EQ(read64(created, 0), uintptr_t(created) + 0x7fd0);
  EXPECT_EQ(read64(created, 0x7fd0), uintptr_t(&countingEntry));
  EXPECT_EQ(read64(created, 0x7fd8), uintptr_t(&lomvar_crash));
  lomvar_delete(created);
}

TEST(LomvarThreads, DeriveOnNullMemoryGivesNull) {
  EXPECT_EQ(lomvar_derive(nullptr, 0x8000, countingEntry), nullptr);
}

TEST(LomvarThreads, PingPongKeepsTheThreadsStack) {
  host = lomvar_active();
  lomvar_thread thread = lomvar_create(0x8000, countingEntry);
  ASSERT_NE(thread, nullptr);
  for(int round = 1; round <= 100; round++) {
    lomvar_switch(thread);
    ASSERT_EQ(published, round);
  }
  lomvar_delete(thread);
}

TEST(LomvarThreads, RederivingASuspendedThreadStartsItAgain) {
  host = lomvar_active();
  lomvar_thread thread = lomvar_create(0x8000, countingEntry);
  ASSERT_NE(thread, nullptr);
  for(int round = 0; round < 5; round++) lomvar_switch(thread);
  ASSERT_EQ(published, 5);

  EXPECT_EQ(lomvar_derive(thread, 0x8000, countingEntry), thread);
  lomvar_switch(thread);
  EXPECT_EQ(published, 1);
  lomvar_switch(thread);
  EXPECT_EQ(published, 2);
  lomvar_delete(thread);
}

// Copying the block out and back into the same block rewinds the thread to
// the point where it was copied: registers and stack alike.
TEST(LomvarThreads, CopiedBlockResumesWhereItWasCopied) {
  EXPECT_EQ(lomvar_serializable(), 1);
  host = lomvar_active();
  constexpr uint32_t size = 0x8000;
  lomvar_thread thread = lomvar_create(size, countingEntry);
  ASSERT_NE(thread, nullptr);
  lomvar_switch(thread);
  lomvar_switch(thread);
  ASSERT_EQ(published, 2);

  std::vector<unsigned char> copy(size);
  lomvar_copy(copy.data(), thread, size);
  for(int round = 3; round <= 6; round++) {
    lomvar_switch(thread);
    ASSERT_EQ(published, round);
  }

  lomvar_copy(thread, copy.data(), size);
  lomvar_switch(thread);
  EXPECT_EQ(published, 3);
  lomvar_switch(thread);
  EXPECT_EQ(published, 4);

  // The same snapshot restores again: the copy is not consumed.
  lomvar_copy(thread, copy.data(), size);
  lomvar_switch(thread);
  EXPECT_EQ(published, 3);
  lomvar_delete(thread);
}

TEST(LomvarThreadsDeathTest, ReturningEntryEndsTheProcessThroughAnAssertion) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
    {
      lomvar_thread thread = lomvar_create(0x8000, returningEntry);
      lomvar_switch(thread);
    },
    "lomvar/amd64.*117");
}

#if !defined(NDEBUG)
namespace {

// Recurses until the frames reach |floor|: just below the block's start, so
// the overflow stays within the page under it.
uintptr_t floor;

__attribute__((noinline)) auto descend() -> int {
  volatile unsigned char frame[256];
  frame[0] = 1;
  if(uintptr_t(__builtin_frame_address(0)) < floor) return frame[0];
  return descend() + frame[0];
}

auto overflowingEntry() -> void {
  published = descend();
  for(;;) lomvar_switch(host);
}

}
#endif

// Debug builds guard every block with an inaccessible page, so an overflow
// faults where it starts instead of running on into other memory. Windows
// names the fault; elsewhere the fault signal (or the sanitizer) reports it.
#if defined(_WIN32)
constexpr const char* OverflowReport = "stack overflow in a cooperative thread";
#else
constexpr const char* OverflowReport = "";
#endif

TEST(LomvarThreadsDeathTest, StackOverflowFaultsInDebugBuilds) {
#if defined(NDEBUG)
  GTEST_SKIP() << "blocks are guarded in debug builds only";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
    {
      host = lomvar_active();
      lomvar_thread thread = lomvar_create(0x8000, overflowingEntry);
      floor = uintptr_t(thread) - 1024;
      lomvar_switch(thread);
      fprintf(stderr, "overflow went unnoticed\n");
      exit(0);
    },
    OverflowReport);
#endif
}
