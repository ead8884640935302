// The Satellaview memory controller: its one-bit registers, the commit, and
// how its windows decode onto the ROM, the PSRAM and the BS Memory pack.

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include <superfamicom/coprocessor/bsmemory/bsmemory.hpp>
#include <superfamicom/coprocessor/mcc/mcc.hpp>

namespace {

using SuperFamicom::bsmemory;
using SuperFamicom::mcc;

enum class Target { ROM, PSRAM, BS, OpenBus };
// The marker differs from the fills 0x11, 0x22 and 0x33 that SetUp gives the three memories, and
// so does the open bus value, so a read tells by its value alone what answered.
constexpr uint8_t Marker = 0xa1, OpenBus = 0x5a;

// The controller and the pack are global objects shared by all tests, so SetUp rebuilds memories
// and registers each time and TearDown puts the pack back to an empty, write-protected mask ROM.
struct MemoryController : ::testing::Test {
  void SetUp() override {
    mcc.rom.allocate(0x100000, 0x11);
    mcc.psram.allocate(0x80000, 0x22);
    bsmemory.memory.allocate(0x100000, 0x33);
    bsmemory.isROM = 1;
    bsmemory.power();  // no command of an earlier test waits in the pack
    mcc.power();
  }
  void TearDown() override {
    mcc.unload();
    bsmemory.memory.reset();
    bsmemory.isROM = 1;
    bsmemory.writeEnable = false;
  }
  // Each register has a bank of its own at offset 0x5000, its index being the bank number: reg(13)
  // is 0x0d5000.
  static auto reg(uint32_t index) -> uint32_t { return index << 16 | 0x5000; }
  // Sets register bits, then commits them.
  auto map(const std::vector<std::pair<uint32_t, bool>>& bits) -> void {
    // Only bit 7 of the written byte carries the register's value. Registers that are not listed
    // keep their pending value, so successive calls add up.
    for(auto& [index, bit] : bits) mcc.write(reg(index), bit ? 0x80 : 0x00);
    mcc.write(reg(14), 0x80);
  }
  // Whether an address reaches exactly this memory and offset.
  auto reaches(uint32_t address, Target target, uint32_t offset) -> bool {
    // Plants the marker in the one expected byte, reads through the controller and puts the old
    // byte back, so that later cases still find the plain fill. For open bus there is no byte to
    // mark: the read must hand back the very value passed in, which none of the fills equals.
    uint8_t* byte = nullptr;
    if(target == Target::ROM) byte = &mcc.rom.data()[offset];
    if(target == Target::PSRAM) byte = &mcc.psram.data()[offset];
    if(target == Target::BS) byte = &bsmemory.data()[offset];
    if(!byte) return mcc.mcuRead(address, OpenBus) == OpenBus;
    uint8_t before = *byte;
    *byte = Marker;
    bool found = mcc.mcuRead(address, OpenBus) == Marker;
    *byte = before;
    return found;
  }
};

TEST_F(MemoryController, RegistersWaitForTheCommit) {
  // A register read replaces the whole byte: the 0x12 passed in does not show through, whether the
  // bit is set or clear.
  EXPECT_EQ(mcc.read(reg(5), 0x12), 0x80);
  EXPECT_EQ(mcc.read(reg(6), 0x12), 0x80);
  EXPECT_EQ(mcc.read(reg(13), 0x12), 0x00);
  EXPECT_EQ(mcc.read(reg(14), 0x12), 0x00);
  EXPECT_EQ(mcc.read(reg(15), 0x12), 0x00);
  EXPECT_EQ(mcc.read(0x105000, 0x12), 0x12);  // bank 0x10 holds no register
  EXPECT_EQ(mcc.read(0x006000, 0x12), 0x12);

  // The pack has to count as flash here, since a mask ROM pack would keep writeEnable false even
  // after the commit.
  bsmemory.isROM = 0;
  mcc.write(reg(13), 0x80);
  // Reads show the active value and not the pending one, so the 0x80 just written stays invisible
  // until register 14 is written with bit 7 set.
  EXPECT_EQ(mcc.read(reg(13), 0), 0x00);
  mcc.write(reg(14), 0x00);  // commits nothing
  EXPECT_EQ(mcc.read(reg(13), 0), 0x00);
  EXPECT_FALSE(bsmemory.writeEnable);
  mcc.write(reg(14), 0x80);
  EXPECT_EQ(mcc.read(reg(13), 0), 0x80);
  EXPECT_TRUE(bsmemory.writeEnable);

  // The IRQ enable takes effect at once; the flag is read-only.
  mcc.write(reg(1), 0x80);
  mcc.write(reg(0), 0x80);
  EXPECT_EQ(mcc.read(reg(1), 0), 0x80);
  EXPECT_EQ(mcc.read(reg(0), 0), 0x00);

  // A mask ROM pack stays write-protected; power protects any pack again.
  bsmemory.isROM = 1;
  // Register 13 is still set from above, so commit() alone applies it again to the pack, this time
  // as a mask ROM.
  mcc.commit();
  EXPECT_FALSE(bsmemory.writeEnable);
  bsmemory.isROM = 0;
  // Committing for a flash pack comes before the power call so that power has a lifted protection
  // to clear.
  mcc.commit();
  mcc.power();
  EXPECT_FALSE(bsmemory.writeEnable);
}

// Each case starts from the power-on map, changes a few registers and checks one address down to
// the exact offset. Registers 5 and 6 are the low and high bit of the PSRAM's place: both are set
// at power-on, and clearing 5 alone gives place 2.
TEST_F(MemoryController, AddressDecode) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint32_t, bool>> bits;  // from the power-on map
    uint32_t address;
    Target target;
    uint32_t offset;
  };
  using T = Target;
  // Linear map, PSRAM in the low banks at place 2, ROM and blank off.
  std::vector<std::pair<uint32_t, bool>> linearPlace2 = {{5, false}, {6, true}, {7, false}, {8, false}, {9, false}};
  // Clearing these three leaves the low banks to the pack, including those where the ROM or the
  // PSRAM answers at power-on.
  std::vector<std::pair<uint32_t, bool>> bsOnly = {{3, false}, {7, false}, {9, false}};
  // Clearing register 2 as well changes from the linear map to 32 KiB pieces, where address bit 15
  // is dropped.
  std::vector<std::pair<uint32_t, bool>> bsOnly32 = {{2, false}, {3, false}, {7, false}, {9, false}};
  // In the 32 KiB map 0x451234 gives 0x45 * 0x8000 + 0x1234 = 0x229234, which folds onto the 1 MiB
  // pack as 0x29234. The 20-3f:6000 window takes 8 KiB a bank, counted from bank 0: 0x30 * 0x2000
  // = 0x60000.
  const Case cases[] = {
    {"power-on ROM", {}, 0x008000, T::ROM, 0},
    {"power-on ROM, high", {}, 0x818000, T::ROM, 0x8000},
    {"power-on ROM over the PSRAM's 30-37", {}, 0x309234, T::ROM, 0x81234},
    {"power-on PSRAM 70", {}, 0x701234, T::PSRAM, 0x01234},
    {"power-on PSRAM 77", {}, 0x77f234, T::PSRAM, 0x7f234},
    {"power-on PSRAM 20-3f:6000", {}, 0x3f7fff, T::PSRAM, 0x7ffff},
    {"power-on blank 60-6f", {}, 0x651234, T::OpenBus, 0},
    {"power-on pack at 40", {}, 0x401234, T::BS, 0x01234},
    {"power-on pack at 78", {}, 0x781234, T::BS, 0x81234},
    {"power-on pack at c0", {}, 0xc01234, T::BS, 0x01234},
    {"power-on a0:6000 is open", {}, 0xa06000, T::OpenBus, 0},
    {"32 KiB map, 70-7f lower", {{2, false}, {5, false}, {6, false}}, 0x7d1234, T::PSRAM, 0x69234},
    {"32 KiB map, 70-7f lower, any place", {{2, false}}, 0x7d1234, T::PSRAM, 0x69234},
    {"32 KiB map, 70-7f upper is the pack", {{2, false}}, 0x7d9234, T::BS, 0xe9234},
    {"32 KiB map, place 1 at 20-2f upper", {{2, false}, {5, true}, {6, false}, {7, false}}, 0x2a8123, T::PSRAM, 0x50123},
    {"linear, place 2, lower offset", linearPlace2, 0x241234, T::OpenBus, 0},
    {"linear, place 2, upper offset", linearPlace2, 0x249234, T::PSRAM, 0x49234},
    {"linear, place 2, 60-67", linearPlace2, 0x651234, T::PSRAM, 0x51234},
    {"linear, 20-3f:6000", linearPlace2, 0x306000, T::PSRAM, 0x60000},
    {"linear pack", bsOnly, 0x058000, T::BS, 0x58000},
    {"linear pack, mirrored", bsOnly, 0x158000, T::BS, 0x58000},
    {"32 KiB pack, lower", bsOnly32, 0x451234, T::BS, 0x29234},
    {"32 KiB pack, upper", bsOnly32, 0x459234, T::BS, 0x29234},
    {"high PSRAM", {{4, true}}, 0xf01234, T::PSRAM, 0x01234},
    {"high blank hides the pack", {{10, true}, {11, false}}, 0xc01234, T::OpenBus, 0},
  };
  for(auto& test : cases) {
    SCOPED_TRACE(test.name);
    mcc.power();
    map(test.bits);
    EXPECT_TRUE(reaches(test.address, test.target, test.offset));
  }
}

TEST_F(MemoryController, WritesAndEmptyMemories) {
  mcc.mcuWrite(0x701234, 0x99);
  EXPECT_EQ(mcc.psram.data()[0x1234], 0x99);
  mcc.mcuWrite(0x008000, 0x99);
  EXPECT_EQ(mcc.rom.data()[0], 0x11);
  // This flag is static and outlives the test, so it has to be cleared again before the protected
  // writes below.
  SuperFamicom::Memory::romWritable = true;  // cheat codes
  mcc.mcuWrite(0x008000, 0x99);
  mcc.mcuWrite(0x401234, 0x98);
  SuperFamicom::Memory::romWritable = false;
  EXPECT_EQ(mcc.rom.data()[0], 0x99);
  EXPECT_EQ(bsmemory.data()[0x1234], 0x98);

  // A pack write needs the MCC's pass-through, whatever its protection.
  bsmemory.isROM = 0;
  // With register 13 set but 12 clear, the command byte must not even enter the pack's queue.
  map({{13, true}});
  mcc.mcuWrite(0x401234, 0x90);
  EXPECT_EQ(bsmemory.queue.size(), 0u);
  // Register 13 stays set from the call before, so both conditions for a pack write now hold.
  map({{12, true}});
  mcc.mcuWrite(0x401234, 0x90);
  EXPECT_EQ(mcc.mcuRead(0x400002, 0), 0x63);  // the identifier mode
  bsmemory.write(0, 0xff);

  // Empty memories read 0 and keep nothing; an empty pack's windows are open bus.
  mcc.unload();
  bsmemory.memory.reset();
  mcc.power();
  EXPECT_EQ(mcc.mcuRead(0x008000, OpenBus), 0);
  mcc.mcuWrite(0x701234, 0x99);
  EXPECT_EQ(mcc.mcuRead(0x701234, OpenBus), 0);
  EXPECT_EQ(mcc.mcuRead(0x401234, OpenBus), OpenBus);
}

TEST_F(MemoryController, State) {
  map({{2, false}, {4, true}, {5, false}});
  mcc.write(reg(12), 0x80);  // pending only
  mcc.psram.data()[7] = 0x44;
  // A serializer made without a buffer only measures; its size then sets the buffer of the real
  // one.
  molv::serializer measure;
  mcc.serialize(measure);
  // The PSRAM comes first, then two single bytes, then the active and the pending set of eleven
  // bytes each: 2 + 2 * 11 = 24.
  ASSERT_EQ(measure.size(), 0x80000u + 24);
  molv::serializer state(measure.size());
  mcc.serialize(state);
  std::vector<uint8_t> bytes(state.data(), state.data() + state.size());
  // The saved place is 2, as only register 5 was cleared. Loading 0xff must give 3, its low two
  // bits, which also proves that the altered byte was the one read.
  bytes[0x80000 + 2 + 3] = 0xff;  // active psramPlace beyond its two bits

  // Wipes what the state holds, so that the values checked below can come only from the load.
  mcc.power();
  mcc.psram.data()[7] = 0;
  molv::serializer in(bytes.data(), uint32_t(bytes.size()));
  in.setMode(molv::serializer::Load);
  mcc.serialize(in);
  EXPECT_EQ(mcc.psram.data()[7], 0x44);
  EXPECT_FALSE(mcc.active.linearMap);
  EXPECT_TRUE(mcc.active.psramHigh);
  EXPECT_EQ(mcc.active.psramPlace, 3);
  EXPECT_FALSE(mcc.active.bsWrite);
  EXPECT_TRUE(mcc.pending.bsWrite);
}

}
