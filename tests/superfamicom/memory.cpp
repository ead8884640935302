/*
 * Checks the two memory block types, first on their own and then behind the bus. The typed tests
 * run the same body for both types and cover sizing, refilling and offsets past the end. The later
 * tests cover what differs: a write to ReadableMemory lands only while the static flag
 * Memory::romWritable is set, which a scoped guard does.
 */
#include <gtest/gtest.h>

#include <superfamicom/memory/bus.hpp>
#include <superfamicom/memory/memory.hpp>

using SuperFamicom::Memory;
using SuperFamicom::ReadableMemory;
using SuperFamicom::WritableMemory;

namespace {

template<typename Block>
struct MemoryTest : testing::Test {
  Block block;
};

using Blocks = testing::Types<ReadableMemory, WritableMemory>;
TYPED_TEST_SUITE(MemoryTest, Blocks);

// True for an empty block as well, since the loop never runs, so the tests check the size
// separately.
auto all(Memory& memory, uint8_t value) -> bool {
  for(uint32_t n = 0; n < memory.size(); n++) {
    if(memory.data()[n] != value) return false;
  }
  return true;
}

// Cheats switch the flag on and must never leave it on for the next test.
struct RomWritable {
  RomWritable() { Memory::romWritable = true; }
  // Sets false rather than the earlier value, so an inner guard would also end an outer one.
  ~RomWritable() { Memory::romWritable = false; }
};

}

TYPED_TEST(MemoryTest, AllocateKeepsOrReplacesTheBytes) {
  auto& block = this->block;
  EXPECT_EQ(block.size(), 0u);
  EXPECT_EQ(block.data(), nullptr);

  block.allocate(0x8000, 0xff);
  ASSERT_NE(block.data(), nullptr);
  EXPECT_EQ(block.size(), 0x8000u);
  EXPECT_TRUE(all(block, 0xff));

  uint8_t* first = block.data();
  block.allocate(0x8000, 0x00);
  EXPECT_EQ(block.data(), first) << "the same size keeps the same bytes";
  EXPECT_TRUE(all(block, 0x00));

  block.allocate(0x4000, 0);
  EXPECT_EQ(block.size(), 0x4000u);
  EXPECT_TRUE(all(block, 0x00));

  block.reset();
  EXPECT_EQ(block.size(), 0u);
  EXPECT_EQ(block.data(), nullptr);

  block.allocate(0, 0xff);
  EXPECT_EQ(block.size(), 0u);
  EXPECT_EQ(block.data(), nullptr);
}

// A manifest can ask for any size: beyond the 24-bit address space the block
// stays empty instead of taking gigabytes.
TYPED_TEST(MemoryTest, OversizedAllocationLeavesTheBlockEmpty) {
  auto& block = this->block;
  block.allocate(Memory::MaximumSize, 0x5a);
  EXPECT_EQ(block.size(), Memory::MaximumSize);
  block.allocate(Memory::MaximumSize + 1, 0x5a);
  EXPECT_EQ(block.size(), 0u);
  EXPECT_EQ(block.data(), nullptr);
  block.allocate(0xffffffff, 0);
  EXPECT_EQ(block.size(), 0u);
  // The block is empty here, so even offset 0 gives back the caller's fallback value.
  EXPECT_EQ(block.read(0, 0x77), 0x77);
}

TYPED_TEST(MemoryTest, ReadIgnoresTheFloatingValue) {
  auto& block = this->block;
  block.allocate(16, 0);
  block.data()[3] = 0x12;
  EXPECT_EQ(block.read(3, 0x77), 0x12);
  EXPECT_EQ(block.read(4, 0x77), 0x00);
}

TYPED_TEST(MemoryTest, OffsetsPastTheEndReadOpenBusAndWriteNothing) {
  auto& block = this->block;
  block.allocate(0x10, 0xaa);
  // With the flag off, ReadableMemory would drop these writes anyway, and the test would say
  // nothing about its bounds.
  RomWritable writable;
  block.write(0x10, 0x01);
  block.write(0xffffffff, 0x01);
  EXPECT_EQ(block.read(0x10, 0x5c), 0x5c);
  EXPECT_EQ(block.read(0xffffffff, 0x5c), 0x5c);
  EXPECT_TRUE(all(block, 0xaa));

  block.reset();
  block.write(0, 1);
  EXPECT_EQ(block.read(0, 0x3e), 0x3e);
}

TEST(ReadableMemory, WritesLandOnlyWhileRomIsWritable) {
  ReadableMemory rom;
  rom.allocate(0x100, 0);
  rom.write(5, 0x12);
  EXPECT_EQ(rom.read(5, 0), 0x00);
  {
    RomWritable writable;
    rom.write(5, 0x12);
  }
  EXPECT_EQ(rom.read(5, 0), 0x12);
  rom.write(5, 0x34);
  EXPECT_EQ(rom.read(5, 0), 0x12);
}

TEST(WritableMemory, WritesLand) {
  WritableMemory ram;
  ram.allocate(0x100, 0);
  ram.write(0xff, 0x99);
  EXPECT_EQ(ram.read(0xff, 0), 0x99);
}

// The cartridge binds a block's read and write to bus windows.
TEST(MemoryOnTheBus, CheatWritesReachRomThroughTheBus) {
  SuperFamicom::Bus bus;
  bus.reset();
  ReadableMemory rom;
  rom.allocate(0x10000, 0xff);
  // The last argument takes bit 15 out of the address, so a bank supplies 0x8000 consecutive
  // bytes. For 0x818000 that gives 0x81 * 0x8000 = 0x408000, which wraps at the size 0x10000 to
  // offset 0x8000.
  bus.map({&ReadableMemory::read, &rom}, {&ReadableMemory::write, &rom}, "00-7d,80-ff:8000-ffff", rom.size(), 0, 0x8000);

  bus.write(0x818000, 0x00);
  // The fallback is 0 and the fill 0xff, so this result can only come from the unchanged ROM.
  EXPECT_EQ(bus.read(0x818000, 0), 0xff);
  {
    RomWritable writable;
    bus.write(0x818000, 0x4c);
  }
  EXPECT_EQ(rom.data()[0x8000], 0x4c);
  EXPECT_EQ(bus.read(0x018000, 0), 0x4c);  // bank 01 mirrors bank 81
}
