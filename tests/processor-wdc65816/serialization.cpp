// The core's 48-byte save-state block: size, byte layout and round trip.

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <molv/serializer.hpp>

#include "flat-bus.hpp"

namespace tarquil::test {
namespace {

// Every field a distinct value, so a swapped or skipped field shows.
auto distinctCore() -> std::unique_ptr<FlatBus> {
  auto cpu = std::make_unique<FlatBus>();
  cpu->r.pc = 0x123456;
  cpu->r.a = 0x789a;
  cpu->r.x = 0xbcde;
  cpu->r.y = 0xf012;
  cpu->r.s = 0x3456;
  cpu->r.d = 0x789b;
  cpu->r.b = 0xcd;
  cpu->r.p = {true, false, true, false, false, true, false, true};
  cpu->r.e = true;
  cpu->irq = false;
  cpu->waiting = true;
  cpu->stopped = false;
  cpu->vector = 0xffea;
  cpu->busAddress = 0xabcdef;
  cpu->busData = 0x5a;
  cpu->operand = 0x010203;
  cpu->address = 0x040506;
  cpu->data = 0x070809;
  return cpu;
}

auto save(FlatBus& cpu) -> molv::serializer {
  molv::serializer sizer;
  cpu.serialize(sizer);
  molv::serializer state(sizer.size());
  cpu.serialize(state);
  return state;
}

TEST(Serialization, SizePassIs48Bytes) {
  auto cpu = std::make_unique<FlatBus>();
  molv::serializer sizer;
  cpu->serialize(sizer);
  EXPECT_EQ(sizer.size(), 48u);
}

TEST(Serialization, FieldOrderAndWidths) {
  auto cpu = distinctCore();
  auto state = save(*cpu);
  ASSERT_EQ(state.size(), 48u);
  const std::vector<uint8_t> want = {
    0x56, 0x34, 0x12, 0x00,  // PC, fourth byte 0
    0x9a, 0x78,              // A
    0xde, 0xbc,              // X
    0x12, 0xf0,              // Y
    0x00, 0x00,              // zero
    0x56, 0x34,              // S
    0x9b, 0x78,              // D
    0xcd,                    // B
    1, 0, 1, 0, 0, 1, 0, 1,  // C Z I D X M V N
    1, 0, 1, 0,              // E irq waiting stopped
    0xea, 0xff,              // vector
    0xef, 0xcd, 0xab, 0x00,  // busAddress
    0x5a,                    // busData
    0x03, 0x02, 0x01, 0x00,  // operand
    0x06, 0x05, 0x04, 0x00,  // address
    0x09, 0x08, 0x07, 0x00,  // data
  };
  EXPECT_EQ(std::vector<uint8_t>(state.data(), state.data() + state.size()), want);
}

TEST(Serialization, RoundTripRestoresEveryField) {
  auto source = distinctCore();
  auto state = save(*source);
  auto target = std::make_unique<FlatBus>();
  molv::serializer load(state.data(), state.size());
  target->serialize(load);
  EXPECT_EQ(load.size(), 48u);
  auto again = save(*target);
  EXPECT_EQ(std::vector<uint8_t>(again.data(), again.data() + again.size()),
            std::vector<uint8_t>(state.data(), state.data() + state.size()));
  EXPECT_EQ(target->r.pc, 0x123456u);
  EXPECT_TRUE(target->waiting);
  EXPECT_EQ(target->vector, 0xffea);
  EXPECT_EQ(target->data, 0x070809u);
}

TEST(Serialization, LoadKeeps24BitsAndTakesAnyNonZeroByteAsTrue) {
  auto cpu = distinctCore();
  auto state = save(*cpu);
  std::vector<uint8_t> bytes(state.data(), state.data() + state.size());
  bytes[3] = 0xff;   // fourth byte of PC
  bytes[21] = 2;     // X flag
  bytes[28] = 2;     // stopped
  bytes[34] = 0x99;  // fourth byte of busAddress
  auto target = std::make_unique<FlatBus>();
  molv::serializer load(bytes.data(), uint32_t(bytes.size()));
  target->serialize(load);
  EXPECT_EQ(target->r.pc, 0x123456u);
  EXPECT_EQ(target->busAddress, 0xabcdefu);
  EXPECT_TRUE(target->r.p.x);
  EXPECT_TRUE(target->stopped);
}

// A state taken while WAI waits resumes the wait: the host re-enters
// waitInstruction while `waiting` is set.
TEST(Serialization, WaitSurvivesAState) {
  auto cpu = std::make_unique<FlatBus>();
  cpu->power();
  cpu->r.pc = 0x008000;
  cpu->poke(0x008000, {0xcb});
  cpu->syncAfter = 3;
  cpu->instruction();
  ASSERT_TRUE(cpu->waiting);
  auto state = save(*cpu);

  auto restored = std::make_unique<FlatBus>();
  molv::serializer load(state.data(), state.size());
  restored->serialize(load);
  EXPECT_TRUE(restored->waiting);
  EXPECT_FALSE(restored->stopped);
  EXPECT_EQ(restored->r.pc, 0x008001u);
}

}
}
