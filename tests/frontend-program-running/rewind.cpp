#include "running.hpp"

namespace {

using namespace tarquil::test;

struct Rewind : RunningGame {
  auto history() -> uint64_t { return program.runner.rewind.history.size(); }
  // Sets the held-key flag as well as the mode, since the mode falls back to playing once the
  // history runs out while the flag stays set.
  auto startRewind() -> void {
    hotkeyState.rewinding = true;
    program.rewindMode(Runner::Rewind::Rewinding);
  }
};

// A machine whose frames cost nothing and whose state is its frame count,
// for the bookkeeping over hundreds of frames.
struct CountingMachine : Emulator::Interface {
  auto display() -> Display override { return {}; }
  auto color(uint32_t) -> uint64_t override { return 0; }
  auto loaded() -> bool override { return true; }
  auto run() -> void override { frame++; }
  auto rtc() -> bool override { return false; }
  auto synchronize(uint64_t) -> void override {}
  auto serialize(bool) -> molv::serializer override {
    molv::serializer state(4);
    state.integer(frame);
    return state;
  }
  auto unserialize(molv::serializer& state, bool madeHere) -> bool override {
    if(!madeHere) return false;
    state.integer(frame);
    return true;
  }
  auto configuration() -> molv::string override { return {}; }
  auto configure(const molv::string&) -> bool override { return false; }
  auto runAhead() -> bool override { return false; }
  auto setRunAhead(bool) -> void override {}
  uint32_t frame = 0;
};

// Reads through a second serializer over the same bytes, so the kept snapshot's own position does
// not move.
auto frameOf(const molv::serializer& snapshot) -> uint32_t {
  molv::serializer state(snapshot.data(), snapshot.size());
  uint32_t frame = 0;
  state.integer(frame);
  return frame;
}

TEST(RewindHistory, GrowsToItsLengthThenDropsTheOldest) {
  settings = Settings{};
  settings.rewind.frequency = 10;
  settings.rewind.length = 80;
  CountingMachine machine;
  Runner runner;
  runner.emulator = &machine;
  runner.rewindReset();
  auto step = [&](uint32_t passes) {
    // The snapshot comes before the frame, so pass 10 stores count 9 and pass 20 stores 19.
    for(uint32_t n = 0; n < passes; n++) runner.rewindRun(), runner.frame();
  };
  step(9);
  EXPECT_EQ(runner.rewind.history.size(), 0u);
  step(1);
  ASSERT_EQ(runner.rewind.history.size(), 1u);
  EXPECT_EQ(frameOf(runner.rewind.history[0]), 9u);  // taken before the tenth frame
  // Pass 800 takes the 80th snapshot, which fills the history with 9 still the oldest.
  step(790);
  EXPECT_EQ(runner.rewind.history.size(), 80u);
  EXPECT_EQ(frameOf(runner.rewind.history[0]), 9u);
  // Pass 810 adds 809 and pushes out 9, which leaves 19 as the oldest.
  step(10);
  EXPECT_EQ(runner.rewind.history.size(), 80u);
  EXPECT_EQ(frameOf(runner.rewind.history[0]), 19u);
  EXPECT_EQ(frameOf(runner.rewind.history[79]), 809u);
  // A plain TEST has no fixture to put the shared settings back.
  settings = Settings{};
}

TEST_F(Rewind, StepsBackEverySecondPassUntilTheHistoryRunsOut) {
  settings.rewind.frequency = 10;
  open();
  passes(40);  // snapshots before the frames of passes 10, 20, 30 and 40
  ASSERT_EQ(history(), 4u);
  uint32_t latest = counter();
  startRewind();
  program.main();  // counting up to frequency / 4; the frame still runs
  EXPECT_EQ(history(), 4u);
  EXPECT_EQ(counter(), latest + 1);
  program.main();  // restores the newest (one frame before latest), then runs a frame from it
  EXPECT_EQ(history(), 3u);
  EXPECT_EQ(counter(), latest);
  // One pass counts, the next restores latest - 11 and runs a frame from it, giving latest - 10.
  passes(2);
  EXPECT_EQ(history(), 2u);
  EXPECT_EQ(counter(), latest - 10);
  // Two more restores, of latest - 21 and latest - 31, each followed by a frame, use up the
  // history.
  passes(4);
  EXPECT_EQ(history(), 0u);
  EXPECT_EQ(counter(), latest - 30);  // the oldest is still restored
  EXPECT_EQ(std::count(shell.messages.begin(), shell.messages.end(), "Rewind history exhausted"), 1);
  // Playing again while the key is held: snapshots resume.
  EXPECT_EQ(program.runner.rewind.mode, 0u);
  passes(10);
  EXPECT_EQ(history(), 1u);
  EXPECT_EQ(std::count(shell.messages.begin(), shell.messages.end(), "Rewind history exhausted"), 1);
}

// Here frequency / 4 is 1, so no counting pass comes between restores; at 10 it is 2.
TEST_F(Rewind, LowFrequenciesRestoreEveryPass) {
  settings.rewind.frequency = 4;
  open();
  passes(12);
  ASSERT_EQ(history(), 3u);
  startRewind();
  program.main();
  EXPECT_EQ(history(), 2u);
  program.main();
  EXPECT_EQ(history(), 1u);
}

TEST_F(Rewind, SettingsAreReadOnResetAndClamped) {
  struct Case {
    uint32_t length, kept;
  };
  // Lengths are held between 10 and 320, so 0 becomes 10 and 1000000 becomes 320.
  for(auto item : {Case{80, 80}, Case{0, 10}, Case{1000000, 320}}) {
    SCOPED_TRACE(item.length);
    settings.rewind.frequency = 1;
    settings.rewind.length = item.length;
    program.rewindReset();
    EXPECT_EQ(program.runner.rewind.length, item.kept);
  }
  // Only a reset reads them.
  settings.rewind.frequency = 20;
  EXPECT_EQ(program.runner.rewind.frequency, 1u);
}

TEST_F(Rewind, EmptySnapshotsAreNotKept) {
  settings.rewind.frequency = 1;
  open();
  passes(3);
  ASSERT_EQ(history(), 3u);
  // From here serialize returns nothing: the three good snapshots must stay and no empty one may
  // join them.
  console.emptyStates = true;
  passes(3);
  EXPECT_EQ(history(), 3u);
}

TEST_F(Rewind, LoadsResetsAndMoviesEmptyOrStopTheHistory) {
  settings.rewind.frequency = 1;
  open();
  passes(3);
  ASSERT_TRUE(program.saveState("Quick/Slot 1"));
  passes(3);
  ASSERT_TRUE(program.loadState("Quick/Slot 1"));
  EXPECT_EQ(history(), 0u);
  // Refills the history at one snapshot a pass, so that the reset has something to empty.
  passes(2);
  program.reset();
  EXPECT_EQ(history(), 0u);
  // While a movie records, no snapshot is taken.
  program.movieRecord(false);
  passes(3);
  EXPECT_EQ(history(), 0u);
  program.movieStop();
  passes(2);
  EXPECT_EQ(history(), 2u);
  program.closeGame();
  EXPECT_EQ(history(), 0u);
}

}
