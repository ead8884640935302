// The engine's state block: its layout, a round trip that continues exactly,
// the extra-data counts, and blocks with values no save produces.

#include <gtest/gtest.h>

#include <superfamicom/dsp/dsp.hpp>

#include "engine.hpp"

namespace dsptest {
namespace {

// Offsets in the block.
constexpr uint32_t VoiceBase = 128, VoiceSize = 38;
constexpr uint32_t HistoryBase = VoiceBase + 8 * VoiceSize;  // 432
constexpr uint32_t StepOffset = HistoryBase + 32 + 10;       // 474
constexpr uint32_t FinalCount = 513;
constexpr uint32_t Used = 514;

auto voiceField(uint32_t voice, uint32_t offset) -> uint32_t { return VoiceBase + voice * VoiceSize + offset; }
enum VoiceOffset : uint32_t { Position = 24, Address = 26, Envelope = 28, Raw = 30, DecodeIndex = 32, BlockOffset = 33,
                              Countdown = 34, EnvelopeMode = 35, Envx = 36, Count = 37 };

auto played(uint32_t samples) -> std::unique_ptr<Engine> {
  auto e = std::make_unique<Engine>();
  e->busyScene();
  e->samples(samples);
  e->steps(13);  // stop inside a sample
  return e;
}

auto clone(Engine& from) -> std::unique_ptr<Engine> {
  auto e = std::make_unique<Engine>();
  memcpy(e->ram.get(), from.ram.get(), 65536);
  e->loadBlock(from.stateBlock());
  return e;
}

TEST(StateBlock, LayoutOfTheFields) {
  auto e = played(300);
  auto& c = *e->core;
  auto block = e->stateBlock();
  EXPECT_EQ(memcmp(block.data(), c.registers, 128), 0);
  auto& v = c.voices[5];
  EXPECT_EQ(block[voiceField(5, Position)] | block[voiceField(5, Position) + 1] << 8, int(v.interpolationPosition));
  EXPECT_EQ(block[voiceField(5, Address)] | block[voiceField(5, Address) + 1] << 8, int(v.blockAddress));
  EXPECT_EQ(block[voiceField(5, Envelope)] | block[voiceField(5, Envelope) + 1] << 8, int(v.envelope));
  EXPECT_EQ(block[voiceField(5, DecodeIndex)], v.decodeIndex);
  EXPECT_EQ(block[voiceField(5, BlockOffset)], v.blockOffset);
  EXPECT_EQ(block[voiceField(5, EnvelopeMode)], uint32_t(v.envelopeMode));
  EXPECT_EQ(block[voiceField(5, Count)], 0);
  EXPECT_EQ(int16_t(block[voiceField(5, 2)] | block[voiceField(5, 2) + 1] << 8), v.samples[1]);
  // The history starts with the newest entry.
  EXPECT_EQ(int16_t(block[HistoryBase] | block[HistoryBase + 1] << 8), c.firHistory[c.firHistoryIndex][0]);
  EXPECT_EQ(block[StepOffset], c.step);
  EXPECT_EQ(block[FinalCount], 0);
  for(uint32_t i = Used; i < DSPCore::StateBlockSize; i++) ASSERT_EQ(block[i], 0) << "byte " << i;
}

TEST(StateBlock, SavingChangesNothingAndIsRepeatable) {
  auto e = played(400);
  auto first = e->stateBlock();
  auto second = e->stateBlock();
  EXPECT_EQ(first, second);
  auto other = played(400);
  EXPECT_EQ(first, other->stateBlock());
}

// The loaded copy starts its echo history at position 0 and still plays on
// exactly like the original.
TEST(StateBlock, ALoadedBlockContinuesExactly) {
  auto original = played(777);
  auto copy = clone(*original);
  EXPECT_EQ(copy->core->firHistoryIndex, 0u);
  EXPECT_EQ(copy->stateBlock(), original->stateBlock());
  for(uint32_t n = 0; n < 3000; n++) {
    ASSERT_EQ(copy->sample(), original->sample()) << "sample " << n;
  }
  EXPECT_EQ(copy->stateBlock(), original->stateBlock());
  EXPECT_EQ(memcmp(copy->ram.get(), original->ram.get(), 65536), 0);
}

// Extra bytes after a count are skipped: a block with bytes inserted after
// voice 2's count loads as the plain one.
TEST(StateBlock, ExtraDataCountsAreSkipped) {
  auto original = played(500);
  auto block = original->stateBlock();
  auto padded = block;
  uint32_t at = voiceField(2, Count);
  padded[at] = 3;
  padded.insert(padded.begin() + at + 1, {0xaa, 0xbb, 0xcc});
  padded[FinalCount + 3] = 2;
  padded.resize(DSPCore::StateBlockSize);

  Engine loaded;
  loaded.loadBlock(padded);
  EXPECT_EQ(loaded.stateBlock(), block);
}

TEST(StateBlock, CountsThatRunPastTheBlockReadZerosInsteadOfBeyondIt) {
  std::vector<uint8_t> block(DSPCore::StateBlockSize, 0xff);
  Engine loaded;
  loaded.loadBlock(block);
  auto& c = *loaded.core;
  // Voice 0 reads its fields, then skips 255 bytes: voices 1-7 come partly
  // from the rest of the area and partly beyond it, as zeros.
  EXPECT_EQ(c.registers[0x7f], 0xff);
  EXPECT_EQ(c.voices[7].envelope, 0u);
  EXPECT_EQ(c.step, 0u);
  loaded.samples(500);  // and plays on
}

// Values that no save produces are brought back into range on load.
TEST(StateBlock, OutOfRangeValuesAreRepaired) {
  struct Patch { uint32_t offset; std::vector<uint8_t> bytes; };
  auto original = played(200);
  auto block = original->stateBlock();
  const Patch patches[] = {
    {StepOffset, {200}},
    {voiceField(0, EnvelopeMode), {9}},
    {voiceField(1, DecodeIndex), {5}},
    {voiceField(2, BlockOffset), {8}},
    {voiceField(3, Position), {0xff, 0xff}},
    {voiceField(4, Envelope), {0xff, 0xff}},
    {voiceField(5, Countdown), {250}},
    {voiceField(6, DecodeIndex), {200}},
    {voiceField(7, BlockOffset), {0}},
    {HistoryBase + 32 + 6, {0x03, 0x00}},  // echo offset not a multiple of 4
  };
  for(auto& p : patches) for(uint32_t i = 0; i < p.bytes.size(); i++) block[p.offset + i] = p.bytes[i];

  Engine loaded;
  memcpy(loaded.ram.get(), original->ram.get(), 65536);
  loaded.loadBlock(block);
  auto& c = *loaded.core;
  EXPECT_EQ(c.step, 200u & 31);
  EXPECT_EQ(c.voices[0].envelopeMode, Mode::Release);
  EXPECT_EQ(c.voices[1].decodeIndex, 0u);
  EXPECT_EQ(c.voices[2].blockOffset & 1, 1u);
  EXPECT_LE(c.voices[2].blockOffset, 7u);
  EXPECT_EQ(c.voices[3].interpolationPosition, 0x7fffu);
  EXPECT_EQ(c.voices[4].envelope, 0x7ffu);
  EXPECT_LE(c.voices[5].keyOnCountdown, 5u);
  EXPECT_EQ(c.voices[6].decodeIndex, 0u);
  EXPECT_EQ(c.voices[7].blockOffset, 1u);
  EXPECT_EQ(c.echoOffset % 4, 0u);
  for(uint32_t n = 0; n < 2000; n++) loaded.sample();
}

// The console object's record: APU RAM, the output buffer, the clock and the
// engine block, read back in the same order.
TEST(StateBlock, TheDSPObjectRoundTrip) {
  using SuperFamicom::dsp;
  dsp.core.init(dsp.apuRAM, dsp.apuRAM);
  dsp.core.setOutput(dsp.sampleBuffer, SuperFamicom::DSP::SampleSlots);
  busyScene(dsp.apuRAM, [](uint8_t address, uint8_t data) { dsp.write(address, data); });
  dsp.core.run(32 * 300 + 11);
  dsp.clock = -12345;
  dsp.sampleBuffer[8191] = -7;

  molv::serializer sizer;
  dsp.serialize(sizer);
  molv::serializer saved(sizer.size());
  dsp.serialize(saved);
  ASSERT_EQ(saved.size(), 82568u);
  std::vector<uint8_t> ram(dsp.apuRAM, dsp.apuRAM + 65536);
  std::vector<uint8_t> block(DSPCore::StateBlockSize);
  dsp.core.transferState(block.data(), DSPCore::writeStateBytes);

  dsp.core.run(32 * 50);
  dsp.clock = 0;
  dsp.sampleBuffer[8191] = 0;
  dsp.apuRAM[0x1000] ^= 0xff;

  molv::serializer load(saved.data(), saved.size());
  dsp.serialize(load);
  EXPECT_EQ(load.size(), 82568u);
  EXPECT_EQ(dsp.clock, -12345);
  EXPECT_EQ(dsp.sampleBuffer[8191], -7);
  EXPECT_EQ(std::vector<uint8_t>(dsp.apuRAM, dsp.apuRAM + 65536), ram);
  std::vector<uint8_t> reloaded(DSPCore::StateBlockSize);
  dsp.core.transferState(reloaded.data(), DSPCore::writeStateBytes);
  EXPECT_EQ(reloaded, block);
}

}
}
