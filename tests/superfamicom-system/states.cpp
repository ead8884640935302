// Save states: the header, the two kinds, restoring the exact machine and
// refusing whatever does not fit it.

#include "console.hpp"

#include <algorithm>
#include <cstring>
#include <ostream>

#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/scheduler/thread.hpp>
#include <superfamicom/system/serialization.hpp>

namespace system_test {
namespace {

using SuperFamicom::system;

// Takes the bytes out of the serializer into a vector that tests can alter, resize and load
// repeatedly. An empty state gives an empty vector.
auto copy(const molv::serializer& state) -> Bytes { return Bytes(state.data(), state.data() + state.size()); }
auto loader(const Bytes& bytes) -> molv::serializer { return {bytes.data(), uint32_t(bytes.size())}; }

struct StateCase {
  bool fast;
  bool synchronize;
  const char* method;
};

auto operator<<(std::ostream& out, const StateCase& c) -> std::ostream& {
  return out << (c.fast ? "fast" : "dot-based") << (c.synchronize ? " synchronized " : " unsynchronized ") << c.method;
}

struct Restore : Console, testing::WithParamInterface<StateCase> {};

TEST_P(Restore, GivesTheSameFollowingFrames) {
  auto& c = GetParam();
  // Renderer and method are set before boot, so the machine starts with them.
  SuperFamicom::configuration.hacks.ppu.fast = c.fast;
  SuperFamicom::configuration.system.serialization.method = c.method;
  boot();
  run(4);

  auto state = emulator.serialize(c.synchronize);
  // The size table is indexed by the flag: entry 0 for unsynchronized states, entry 1 for
  // synchronized ones.
  ASSERT_EQ(state.size(), system.serializeSize[c.synchronize]);
  ASSERT_GT(state.size(), SuperFamicom::StateHeader::Size);
  // Recording moves the machine five frames past the save, so the load below really has to take it
  // back. The counter is read after those frames and compared after the replayed five.
  auto expected = record(5);
  uint8_t count = wram(0x10);

  auto load = loader(copy(state));
  // The second argument permits unsynchronized states. It is false for the synchronized cases,
  // which must load without that permission.
  ASSERT_TRUE(emulator.unserialize(load, !c.synchronize));
  auto again = record(5);
  ASSERT_EQ(again.size(), expected.size());
  // Comparing inside EXPECT_TRUE keeps a failure down to the frame number instead of printing two
  // whole frames.
  for(uint32_t n = 0; n < expected.size(); n++) EXPECT_TRUE(again[n] == expected[n]) << "frame " << n;
  EXPECT_EQ(wram(0x10), count);
}

INSTANTIATE_TEST_SUITE_P(System, Restore, testing::Values(
  StateCase{true, true, "Fast"},
  StateCase{true, true, "Strict"},
  StateCase{true, false, "Fast"},
  StateCase{false, true, "Fast"},
  StateCase{false, true, "Strict"},
  StateCase{false, false, "Fast"}),
  [](const auto& info) {
    // Test names may hold only letters and digits, so the parts are joined without the blanks and
    // hyphen of the printed form, as in "DotBasedSynchronizedStrict".
    auto& c = info.param;
    return std::string(c.fast ? "Fast" : "DotBased") + (c.synchronize ? "Synchronized" : "Unsynchronized") + c.method;
  });

TEST_F(Console, HeaderBytes) {
  SuperFamicom::configuration.hacks.ppu.fast = true;
  boot();
  run(2);
  for(bool synchronize : {true, false}) {
    auto bytes = copy(emulator.serialize(synchronize));
    // 4 bytes of signature, 4 of size, 16 of version, 512 of description and 2 flags make 538. The
    // assertion also guards the fixed indexes below.
    ASSERT_GE(bytes.size(), 538u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "VKT1");
    // Little-endian: 34 12 00 00 is 0x1234. The top byte is widened to unsigned first, since
    // shifting it by 24 as an int could reach the sign bit.
    uint32_t size = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t(bytes[7]) << 24;
    EXPECT_EQ(size, bytes.size());
    // The explicit length of 16 keeps the padding zeros in the expected string; without it the
    // string would end after "115".
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 24), std::string("115\0\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    EXPECT_TRUE(std::all_of(bytes.begin() + 24, bytes.begin() + 536, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(bytes[536], synchronize ? 1 : 0);
    EXPECT_EQ(bytes[537], 1) << "made with the fast renderer";
  }
}

TEST_F(Console, UnsynchronizedStatesCarryEveryThreadsMemory) {
  boot();
  // The S-CPU, the sound CPU and the picture processor; no chips.
  EXPECT_EQ(system.serializeSize[0] - system.serializeSize[1], 3 * SuperFamicom::Thread::StackRecordSize);
  // Both sizes are known from boot on, before any state is made, and real states must match them
  // exactly.
  EXPECT_EQ(emulator.serialize(false).size(), system.serializeSize[0]);
  EXPECT_EQ(emulator.serialize(true).size(), system.serializeSize[1]);
}

// Each case spoils a good synchronized state; every one must be refused
// with the machine untouched.
struct Damage {
  const char* name;
  void (*apply)(Bytes& state);
  // True for changes the loader must tolerate. Such a load does move the machine, so the untouched
  // checks are skipped for it.
  bool accepted;
};

auto operator<<(std::ostream& out, const Damage& d) -> std::ostream& { return out << d.name; }

struct Refusal : Console, testing::WithParamInterface<Damage> {};

TEST_P(Refusal, OfDamagedStates) {
  boot();
  run(2);
  auto state = copy(emulator.serialize(true));
  // One more frame separates the machine from the saved state, so a refused load that had already
  // restored something would show in the clock or the counter.
  run(1);
  GetParam().apply(state);

  auto clock = SuperFamicom::cpu.clockCounter;
  auto count = wram(0x10);
  auto load = loader(state);
  EXPECT_EQ(emulator.unserialize(load), GetParam().accepted);
  if(!GetParam().accepted) {
    EXPECT_EQ(SuperFamicom::cpu.clockCounter, clock);
    EXPECT_EQ(wram(0x10), count);
  }
  auto pictures = host.frames().size();
  run(1);
  EXPECT_EQ(host.frames().size(), pictures + 1) << "keeps running";
}

// Writes the size field little-endian at bytes 4 to 7, so a case can make the field disagree with
// the length, or agree with a length it has changed.
auto setSize(Bytes& state, uint32_t size) -> void {
  for(uint32_t n = 0; n < 4; n++) state[4 + n] = uint8_t(size >> n * 8);
}

// The version text "115" is at bytes 8 to 10 and its zero at 11. An 'x' at 11 therefore makes it
// "115x" and is refused, while one at 13 lies behind the zero and is ignored. Byte 100 is in the
// description. Clearing byte 536 declares the state unsynchronized, which this load does not
// permit; 0x80 there still counts as synchronized.
INSTANTIATE_TEST_SUITE_P(System, Refusal, testing::Values(
  Damage{"Intact", [](Bytes&) {}, true},
  Damage{"Signature", [](Bytes& s) { s[3] = '2'; }, false},
  Damage{"SizeField", [](Bytes& s) { setSize(s, uint32_t(s.size()) + 1); }, false},
  Damage{"Truncated", [](Bytes& s) { s.pop_back(); }, false},
  Damage{"TruncatedWithMatchingSize", [](Bytes& s) { s.resize(s.size() - 100); setSize(s, uint32_t(s.size())); }, false},
  Damage{"TrailingByte", [](Bytes& s) { s.push_back(0); }, false},
  Damage{"ShorterThanHeader", [](Bytes& s) { s.resize(300); }, false},
  Damage{"Empty", [](Bytes& s) { s.clear(); }, false},
  Damage{"OtherVersion", [](Bytes& s) { s[10] = '6'; }, false},
  Damage{"VersionWithMore", [](Bytes& s) { s[11] = 'x'; }, false},
  Damage{"VersionWithoutZero", [](Bytes& s) { memset(&s[8], '5', 16); }, false},
  Damage{"VersionPaddingAfterZero", [](Bytes& s) { s[13] = 'x'; }, true},
  Damage{"DescriptionIgnored", [](Bytes& s) { s[100] = 0x55; }, true},
  Damage{"OtherRenderer", [](Bytes& s) { s[537] ^= 1; }, false},
  Damage{"OtherKind", [](Bytes& s) { s[536] = 0; }, false},
  Damage{"AnyNonZeroIsSynchronized", [](Bytes& s) { s[536] = 0x80; }, true}),
  [](const auto& info) { return std::string(info.param.name); });

TEST_F(Console, UnsynchronizedStatesOnlyFromThisProcess) {
  boot();
  run(2);
  auto state = copy(emulator.serialize(false));
  auto outside = loader(state);
  EXPECT_FALSE(emulator.unserialize(outside)) << "raw thread memory never comes from outside";
  auto own = loader(state);
  // The same bytes load once the caller permits them; only the second argument differs.
  EXPECT_TRUE(emulator.unserialize(own, true));

  // A synchronized state afterwards: the kind comes from the header.
  auto synchronized = copy(emulator.serialize(true));
  auto load = loader(synchronized);
  // The permission does not force the unsynchronized kind, so a synchronized state still loads
  // with it.
  EXPECT_TRUE(emulator.unserialize(load, true));
}

TEST_F(Console, StateOfTheOtherRendererIsRefused) {
  SuperFamicom::configuration.hacks.ppu.fast = true;
  boot();
  run(2);
  auto state = copy(emulator.serialize(true));
  SuperFamicom::configuration.hacks.ppu.fast = false;
  // Power applies the changed renderer setting to the game already loaded, while the state still
  // carries the fast flag.
  emulator.power();
  run(1);
  auto load = loader(state);
  EXPECT_FALSE(emulator.unserialize(load));
  // The refused load must not switch the renderer either; the next picture is still 512 wide.
  EXPECT_FALSE(system.fastPPU);
  run(1);
  EXPECT_EQ(host.frames().back().width, 512u);
}

TEST_F(Console, StateOfAnotherCartridgeIsRefused) {
  boot();
  run(2);
  auto state = copy(emulator.serialize(true));
  emulator.unload();
  game.board = "SHVC-1A1B-04";
  game.saveRAM = true;
  boot();
  auto load = loader(state);
  EXPECT_FALSE(emulator.unserialize(load)) << "the save RAM makes the state longer";
}

TEST_F(Console, NoStatesWithoutAGame) {
  EXPECT_EQ(emulator.serialize(true).size(), 0u);
  molv::serializer nothing;
  EXPECT_FALSE(emulator.unserialize(nothing));
  boot();
  auto state = copy(emulator.serialize(true));
  emulator.unload();
  // A good state is refused as well once its game is unloaded.
  auto load = loader(state);
  EXPECT_FALSE(emulator.unserialize(load));
  EXPECT_EQ(emulator.serialize(true).size(), 0u);
}

// Enter steps that a synchronized save needs from one fixed machine state.
struct Methods : Console {
  // Returns the smallest limit with which the save succeeds: if 1 to 3 fail and 4 works, the
  // answer is 4. It returns 0 when no limit below 10,000 is enough.
  auto stepsNeeded() -> uint32_t {
    auto base = copy(emulator.serialize(false));
    for(uint32_t limit = 1; limit < 10'000; limit++) {
      auto load = loader(base);
      // Reloading the unsynchronized base undoes what the previous try ran, so every limit starts
      // from the same point. EXPECT is used because ASSERT cannot appear in a function that
      // returns a value.
      EXPECT_TRUE(emulator.unserialize(load, true));
      system.synchronizeLimit = limit;
      bool made = emulator.serialize(true).size() != 0;
      // Put back before the result is looked at, so the small limit never outlasts its own try.
      system.synchronizeLimit = SuperFamicom::System::DefaultSynchronizeLimit;
      if(made) return limit;
    }
    return 0;
  }
  // Title and method must be in place before boot, so the current game is unloaded first and a new
  // one started for each measurement.
  auto stepsNeeded(const char* method, const char* title) -> uint32_t {
    emulator.unload();
    game.title = title;
    SuperFamicom::configuration.system.serialization.method = method;
    boot();
    run(3);
    return stepsNeeded();
  }
};

TEST_F(Methods, TwoTitlesAlwaysTakeTheStrictMethod) {
  auto fast = stepsNeeded("Fast", "SYSTEM TEST");
  auto strict = stepsNeeded("Strict", "SYSTEM TEST");
  ASSERT_NE(fast, 0u);
  ASSERT_NE(strict, 0u);
  EXPECT_GE(strict, 4u) << "the sound CPU, the S-CPU, the sound CPU again, the picture";
  EXPECT_EQ(stepsNeeded("Other", "SYSTEM TEST"), fast) << "an unknown method is Fast";
  for(auto title : {"Star Ocean", "TALES OF PHANTASIA"}) {
    // Although Fast is configured, these titles must cost as many steps as Strict did.
    EXPECT_EQ(stepsNeeded("Fast", title), strict) << title;
  }
}

TEST_F(Console, SynchronizingPastTheLimitFailsCleanly) {
  for(auto method : {"Fast", "Strict"}) {
    SuperFamicom::configuration.system.serialization.method = method;
    boot();
    run(2);
    system.synchronizeLimit = 1;
    // A save that runs out of steps returns an empty state.
    EXPECT_EQ(emulator.serialize(true).size(), 0u) << method;
    // The failed attempt has to leave the scheduler in its normal mode with the S-CPU as the
    // active thread, so that the frames below run as usual.
    EXPECT_EQ(SuperFamicom::scheduler.mode, SuperFamicom::Scheduler::Mode::Run);
    EXPECT_EQ(SuperFamicom::scheduler.active, SuperFamicom::cpu.thread);
    system.synchronizeLimit = SuperFamicom::System::DefaultSynchronizeLimit;
    auto pictures = host.frames().size();
    run(2);
    EXPECT_EQ(host.frames().size(), pictures + 2);
    // With the default limit restored, the same machine can be saved again.
    EXPECT_NE(emulator.serialize(true).size(), 0u);
    emulator.unload();
  }
}

}
}
