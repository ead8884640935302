// The rewind ring: its length, the compressed frame format, stepping back
// across keys and around the ring, and what drops the history.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "rig.hpp"

namespace tarquil::test {
namespace {

// A stand-in for the save-state format: the "machine" is a byte vector the
// test changes between frames.
std::vector<uint8_t> standIn;
bool refuseLoads = false;
// The state's size follows standIn's current length, so a test changes the size of the recorded
// state just by resizing the vector.
const GB_state_codec bytesCodec = {
  [](GB_machine*) { return standIn.size(); },
  [](GB_machine*, uint8_t* buffer) { std::copy(standIn.begin(), standIn.end(), buffer); },
  [](GB_machine*, const uint8_t* buffer, size_t length) {
    // Refusing before the assign leaves standIn as it was, which lets the tests tell a refused
    // frame from one that was partly loaded.
    if(refuseLoads || length != standIn.size()) return -1;
    standIn.assign(buffer, buffer + length);
    return 0;
  },
};

// A stand-in that takes the machine itself: the record's saved part and the
// two memories at the machine's sizes.
size_t machineSize(GB_machine* gb) { return GB_SAVED_END + gb->ram_size + gb->vram_size; }
// The stream is the record up to GB_SAVED_END, then work RAM, then VRAM, and save and load must
// agree on that order. The length is checked against the machine's present sizes before anything
// is copied over it.
const GB_state_codec machineCodec = {
  machineSize,
  [](GB_machine* gb, uint8_t* buffer) {
    memcpy(buffer, (const void*)gb, GB_SAVED_END);
    memcpy(buffer + GB_SAVED_END, gb->ram, gb->ram_size);
    memcpy(buffer + GB_SAVED_END + gb->ram_size, gb->vram, gb->vram_size);
  },
  [](GB_machine* gb, const uint8_t* buffer, size_t length) {
    if(length != machineSize(gb)) return -1;
    memcpy((void*)gb, buffer, GB_SAVED_END);
    memcpy(gb->ram, buffer + GB_SAVED_END, gb->ram_size);
    memcpy(gb->vram, buffer + GB_SAVED_END + gb->ram_size, gb->vram_size);
    return 0;
  },
};

// Goes through the codec set on the machine, so a snapshot has the same form as the states the
// ring records and can be compared byte for byte.
std::vector<uint8_t> saved(GB_machine* gb) {
  std::vector<uint8_t> state(gb->history_codec->size(gb));
  gb->history_codec->save(gb, state.data());
  return state;
}

// Text is appended, so comparing the whole string also shows that a message came exactly once
// since the last clear.
std::string logged;
void keepLog(GB_machine*, const char* text, uint32_t) { logged += text; }

struct GBRewind : ::testing::Test {
  Rig rig;
  void SetUp() override {
    standIn.assign(1000, 0);
    refuseLoads = false;
    logged.clear();
    GB_on_log(rig.get(), keepLog);
    // A codec is set but no length, so the ring stays off until the test calls
    // GB_history_length_set.
    GB_history_codec_set(rig.get(), &bytesCodec);
  }
  // Frame n differs from the others in a few bytes.
  void frame(uint32_t n) {
    // Frame 1 writes 1, 2, 3 at offsets 37, 337 and 637. Earlier frames' bytes stay in place, so
    // the distance from the key grows as a sequence fills.
    for(int i = 0; i < 3; i++) standIn[(n * 37 + i * 300) % standIn.size()] = uint8_t(n + i);
    GB_history_record(rig.get());
  }
  // Records frames 0 to count - 1 and returns a copy of each, so that an index into the result is
  // the frame's number.
  std::vector<std::vector<uint8_t>> frames(uint32_t count) {
    std::vector<std::vector<uint8_t>> kept;
    for(uint32_t n = 0; n < count; n++) {
      frame(n);
      kept.push_back(standIn);
    }
    return kept;
  }
  // Steps back through the frames from..to (inclusive, newest first).
  void expectBackThrough(const std::vector<std::vector<uint8_t>>& kept, uint32_t from, uint32_t to) {
    // Testing before the decrement lets the unsigned counter reach frame 0 and stop: with from 1
    // and to 0 the body runs for 1, then 0.
    for(uint32_t n = from + 1; n-- > to;) {
      // The filler keeps a step that reports success without loading from passing. The length is
      // kept because the codec refuses a state of another size.
      standIn.assign(standIn.size(), 0xEE);
      ASSERT_TRUE(GB_history_step_back(rig.get())) << "frame " << n;
      ASSERT_EQ(standIn, kept[n]) << "frame " << n;
    }
  }
};

TEST(GBRewindLength, IsCountedInSequencesOfDmgFrames) {
  struct Case {
    double seconds;
    uint32_t sequences;
  };
  // A part of a sequence counts as a whole one. At about 59.73 frames a second, 12.75 seconds are
  // some 762 frames, within three sequences of 256 (768), while 13 seconds are some 776 and need a
  // fourth. Negative and NaN lengths give zero, and huge ones stop at the maximum.
  const Case cases[] = {
    {10, 3}, {12.75, 3}, {13, 4}, {0.001, 1}, {0, 0}, {-5, 0}, {NAN, 0}, {INFINITY, GB_HISTORY_MAX_SEQUENCES}, {1e12, GB_HISTORY_MAX_SEQUENCES},
  };
  Rig rig;
  for(const Case& c : cases) {
    GB_history_length_set(rig.get(), c.seconds);
    EXPECT_EQ(rig->history_length, c.sequences) << c.seconds << " seconds";
  }
}

TEST_F(GBRewind, IsOffUntilALengthIsSet) {
  frames(3);
  EXPECT_EQ(rig->history_ring, nullptr);
  EXPECT_FALSE(GB_history_step_back(rig.get()));

  // The other half of the condition: a length without a codec must not start a ring either.
  GB_history_codec_set(rig.get(), nullptr);
  GB_history_length_set(rig.get(), 10);
  frames(3);
  EXPECT_EQ(rig->history_ring, nullptr) << "nothing to take states with";
  EXPECT_FALSE(GB_history_step_back(rig.get()));
}

TEST_F(GBRewind, CompressesAgainstTheKeyInAlternatingRuns) {
  struct Case {
    const char* what;
    size_t size;
    std::vector<std::pair<size_t, uint8_t>> changes;
    std::vector<uint8_t> want;
  };
  // Counts are 16 bits, low byte first, and alternate between equal and differing bytes, starting
  // with equal; the differing bytes follow their count. For one change at 50 of 100 that is 50
  // equal, 1 differing, 0xAB, 49 equal. For 70000 equal bytes it is 65535 equal, 0 differing, then
  // 4465 (0x1171) equal. Nothing follows once the state's end is reached.
  const Case cases[] = {
    {"identical: one equal count", 100, {}, {100, 0}},
    {"one byte differs", 100, {{50, 0xAB}}, {50, 0, 1, 0, 0xAB, 49, 0}},
    {"differs from the first byte: an empty equal run", 4, {{0, 1}, {1, 2}}, {0, 0, 2, 0, 1, 2, 2, 0}},
    {"differs up to the end", 4, {{2, 7}, {3, 8}}, {2, 0, 2, 0, 7, 8}},
    {"an equal run stops at 0xFFFF", 70000, {}, {0xFF, 0xFF, 0, 0, 0x71, 0x11}},
    {"exactly 0xFFFF equal bytes", 0xFFFF, {}, {0xFF, 0xFF}},
  };
  for(const Case& c : cases) {
    // Each case relies on this giving an empty ring. Two neighbouring cases have the same size, so
    // a key left from the first would turn the second's key into a delta and spoil the count of
    // one.
    GB_history_length_set(rig.get(), 1);
    standIn.assign(c.size, 0x33);
    GB_history_record(rig.get());
    for(auto [at, value] : c.changes) standIn[at] = value;
    auto changed = standIn;
    GB_history_record(rig.get());
    const GB_history_sequence& sequence = rig->history_ring[0];
    ASSERT_EQ(sequence.delta_used, 1u) << c.what;
    std::vector<uint8_t> block(sequence.deltas[0].bytes, sequence.deltas[0].bytes + sequence.deltas[0].size);
    EXPECT_EQ(block, c.want) << c.what;
    standIn.assign(c.size, 0);
    ASSERT_TRUE(GB_history_step_back(rig.get())) << c.what;
    EXPECT_EQ(standIn, changed) << c.what;
  }

  // Differing bytes past 0xFFFF continue after an empty equal run.
  GB_history_length_set(rig.get(), 1);
  standIn.assign(0x10001, 0);
  GB_history_record(rig.get());
  standIn.assign(0x10001, 1);
  auto changed = standIn;
  GB_history_record(rig.get());
  const GB_history_delta& delta = rig->history_ring[0].deltas[0];
  // The parts in order: an empty equal run, the count 0xFFFF, that many bytes, another empty equal
  // run, the count 2 and the last two bytes. That places the final count four bytes before the
  // end.
  ASSERT_EQ(delta.size, 2 + 2 + 0xFFFFu + 2 + 2 + 2u);
  EXPECT_EQ(delta.bytes[2] | delta.bytes[3] << 8, 0xFFFF);
  EXPECT_EQ(delta.bytes[2 + 2 + 0xFFFF] | delta.bytes[2 + 2 + 0xFFFF + 1] << 8, 0) << "the empty equal run";
  EXPECT_EQ(delta.bytes[delta.size - 4] | delta.bytes[delta.size - 3] << 8, 2);
  ASSERT_TRUE(GB_history_step_back(rig.get()));
  EXPECT_EQ(standIn, changed);
}

TEST_F(GBRewind, StepsBackThroughEveryFrameAcrossKeys) {
  GB_history_length_set(rig.get(), 10);  // three sequences of 256 frames
  auto kept = frames(600);
  // 600 frames fill sequences 0 and 1 with 256 each and leave 88 in sequence 2, so stepping back
  // crosses the keys at frames 512 and 256.
  EXPECT_EQ(rig->history_position, 2u);
  expectBackThrough(kept, 599, 0);
  EXPECT_FALSE(GB_history_step_back(rig.get())) << "nothing before the first frame";
}

TEST_F(GBRewind, PoppingAKeyMovesToThePreviousSequence) {
  GB_history_length_set(rig.get(), 10);
  auto kept = frames(257);  // sequence 0 full, sequence 1 holds only its key
  ASSERT_EQ(rig->history_position, 1u);
  // The key is not counted in delta_used: a full sequence is one key and 255 deltas.
  ASSERT_EQ(rig->history_ring[1].delta_used, 0u);
  expectBackThrough(kept, 256, 256);
  EXPECT_EQ(rig->history_position, 0u);
  EXPECT_EQ(rig->history_ring[1].base_state, nullptr);
  expectBackThrough(kept, 255, 255);
  EXPECT_EQ(rig->history_ring[0].delta_used, 254u);

  // Recording goes on in the sequence stepped back into.
  frame(1000);
  EXPECT_EQ(rig->history_position, 0u);
  EXPECT_EQ(rig->history_ring[0].delta_used, 255u);
  // The braces copy standIn before the helper overwrites it with filler, so the comparison is
  // against the frame just recorded.
  expectBackThrough({standIn}, 0, 0);
  expectBackThrough(kept, 254, 254);
}

TEST_F(GBRewind, TheRingDropsItsOldestSequence) {
  GB_history_length_set(rig.get(), 5);  // two sequences
  ASSERT_EQ(rig->history_length, 2u);
  auto kept = frames(3 * 256 + 5);  // sequence 0, 1, 0 again, then 1 again
  EXPECT_EQ(rig->history_position, 1u);
  // Frames 512 to 767 went into sequence 0 over the first 256, and 768 to 772 into sequence 1 over
  // the second. So 261 frames remain, down to 512.
  expectBackThrough(kept, 3 * 256 + 4, 2 * 256);
  EXPECT_EQ(rig->history_position, 1u) << "stepped back from sequence 0 to the last";
  EXPECT_FALSE(GB_history_step_back(rig.get())) << "the older frames were dropped";
}

TEST_F(GBRewind, AFrameThatDoesNotLoadIsReportedAndDropsTheHistory) {
  GB_history_length_set(rig.get(), 10);
  frames(3);
  auto now = standIn;
  refuseLoads = true;
  EXPECT_FALSE(GB_history_step_back(rig.get()));
  EXPECT_EQ(standIn, now);
  EXPECT_EQ(logged, "Could not rewind: the recorded frame does not load into this machine.\n");
  EXPECT_EQ(rig->history_ring, nullptr);
  refuseLoads = false;
  // Loads work again here, so a false result means the history is gone.
  EXPECT_FALSE(GB_history_step_back(rig.get()));

  // The same for a key state.
  frames(1);
  refuseLoads = true;
  EXPECT_FALSE(GB_history_step_back(rig.get()));
  EXPECT_EQ(rig->history_ring, nullptr);
}

TEST_F(GBRewind, ADamagedFrameIsRefused) {
  struct Case {
    const char* what;
    // Zero in either field leaves that part of the block alone.
    size_t size;  // the block cut to this length
    uint16_t firstCount;
  };
  // The block begins with the counts 37 and 1. One byte splits the first count, four bytes keep
  // both counts but lose the differing byte, and a first count of 2000 runs past the 1000-byte
  // state.
  const Case cases[] = {
    {"cut inside a count", 1, 0}, {"cut inside the differing bytes", 4, 0}, {"a run past the state's end", 0, 2000},
  };
  for(const Case& c : cases) {
    GB_history_length_set(rig.get(), 10);
    // Without the reset, later cases would find frame 1's bytes already in place, and the delta
    // would shrink to a single equal count of two bytes.
    standIn.assign(1000, 0);
    frames(2);  // a key, then 37 equal bytes and 1 differing
    GB_history_delta& delta = rig->history_ring[0].deltas[0];
    ASSERT_GT(delta.size, 4u);
    if(c.size) delta.size = c.size;
    if(c.firstCount) delta.bytes[0] = uint8_t(c.firstCount), delta.bytes[1] = uint8_t(c.firstCount >> 8);
    auto now = standIn;
    logged.clear();
    EXPECT_FALSE(GB_history_step_back(rig.get())) << c.what;
    EXPECT_EQ(standIn, now) << c.what;
    EXPECT_EQ(logged, "Could not rewind: a recorded frame is damaged.\n") << c.what;
    EXPECT_EQ(rig->history_ring, nullptr) << c.what;
  }
}

TEST_F(GBRewind, AStateOfAnotherSizeStartsOver) {
  GB_history_length_set(rig.get(), 10);
  frames(5);
  standIn.assign(1200, 9);
  // The new size makes this frame a key of a new history, since a delta needs a key of the same
  // length.
  GB_history_record(rig.get());
  EXPECT_EQ(rig->history_state_size, 1200u);
  standIn.assign(1200, 0);
  EXPECT_TRUE(GB_history_step_back(rig.get()));
  EXPECT_EQ(standIn, std::vector<uint8_t>(1200, 9));
  EXPECT_FALSE(GB_history_step_back(rig.get())) << "the frames of the other size are gone";
}

// The machine itself, recorded by its run loop: a program counting in work RAM.
struct GBRewindMachine : ::testing::Test {
  // The jump lands on the inc at $0103, not on the load, so the program keeps counting in the same
  // byte.
  Rig rig{GB_MODEL_DMG_B, cartridge(0x00, 0x00, 0x8000, {0x21, 0x00, 0xC0, 0x34, 0x18, 0xFD})};  // ld hl,$C000; inc (hl); jr -3
  void SetUp() override {
    rig->ram[0] = 0;
    GB_history_codec_set(rig.get(), &machineCodec);
    GB_history_length_set(rig.get(), 10);
  }
};

TEST_F(GBRewindMachine, StepsBackFrameByFrame) {
  std::vector<std::vector<uint8_t>> kept;
  for(int n = 0; n < 4; n++) {
    GB_run_until_vblank(rig.get());
    // The match further down needs the ring to record at the point where GB_run_until_vblank
    // returns; the first step back gives this newest frame, not the one before it.
    kept.push_back(saved(rig.get()));
  }
  uint8_t counter = rig->ram[0];
  GB_power_cycle(rig.get());  // the history survives a reset
  for(int n = 3; n >= 0; n--) {
    ASSERT_TRUE(GB_history_step_back(rig.get())) << n;
    EXPECT_EQ(saved(rig.get()), kept[n]) << n;
  }
  // The byte wraps many times a frame, but the values still differ: at 24 clocks a loop, three
  // frames of 70224 clocks add 8778, which is 74 modulo 256.
  EXPECT_NE(rig->ram[0], counter);
  EXPECT_FALSE(GB_history_step_back(rig.get()));
}

// Without a stand-in the ring records through the save-state format itself.
TEST(GBRewindStates, TheMachineRecordsThroughItsStateFormat) {
  Rig rig{GB_MODEL_DMG_B, cartridge(0x00, 0x00, 0x8000, {0x21, 0x00, 0xC0, 0x34, 0x18, 0xFD})};
  // No codec is set in this test, so the one found here comes from the machine's own setup.
  ASSERT_NE(rig->history_codec, nullptr);
  GB_history_length_set(rig.get(), 10);
  std::vector<std::vector<uint8_t>> kept;
  for(int n = 0; n < 3; n++) {
    GB_run_until_vblank(rig.get());
    std::vector<uint8_t> state(GB_state_size(rig.get()));
    GB_state_to_bytes(rig.get(), state.data());
    kept.push_back(state);
  }
  for(int n = 2; n >= 0; n--) {
    ASSERT_TRUE(GB_history_step_back(rig.get())) << n;
    std::vector<uint8_t> state(GB_state_size(rig.get()));
    GB_state_to_bytes(rig.get(), state.data());
    EXPECT_EQ(state, kept[n]) << n;
  }
}

TEST_F(GBRewindMachine, ACartridgeLoadOrModelChangeDropsTheHistory) {
  struct Case {
    const char* what;
    void (*change)(GB_machine* gb);
  };
  const Case cases[] = {
    {"cartridge load", [](GB_machine* gb) {
      auto image = cartridge();
      GB_cartridge_from_bytes(gb, image.data(), image.size());
    }},
    {"model change", [](GB_machine* gb) { GB_model_replace(gb, GB_MODEL_CGB_E); }},
  };
  // The cases share one machine, so the model change runs on the blank cartridge that the first
  // case loaded.
  for(const Case& c : cases) {
    GB_history_length_set(rig.get(), 10);
    GB_run_until_vblank(rig.get());
    GB_run_until_vblank(rig.get());
    // Shows that a ring existed before the change, without which the null check after it would
    // prove nothing.
    ASSERT_NE(rig->history_ring, nullptr) << c.what;
    c.change(rig.get());
    EXPECT_EQ(rig->history_ring, nullptr) << c.what;
    EXPECT_FALSE(GB_history_step_back(rig.get())) << c.what;
    EXPECT_EQ(rig->history_length, 3u) << c.what << ": the length stays set";
  }
}

}  // namespace
}  // namespace tarquil::test
