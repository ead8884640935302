#include "running.hpp"

namespace {

using namespace tarquil::test;

using RunAhead = RunningGame;

// How far the picture runs ahead of the kept machine with each setting
// (9 from a hand-edited settings file acts as 4), and that every pass still
// advances the kept machine by exactly one frame with one frame's sound.
TEST_F(RunAhead, ShowsFramesAheadWhileTheMachineAdvancesOne) {
  open();
  passes(3);
  uint32_t plainOffset = ahead();
  sound().frames.clear();
  passes(10);
  uint32_t plainSound = sound().frames.size();
  ASSERT_GT(plainSound, 0u);

  for(uint32_t frames : {1u, 2u, 4u, 9u}) {
    SCOPED_TRACE(frames);
    settings.emulator.runAhead.frames = frames;
    for(uint32_t n = 0; n < 5; n++) {
      uint32_t before = counter(), outputs = video().outputs.size();
      sound().frames.clear();
      program.main();
      EXPECT_EQ(counter(), before + 1);
      EXPECT_EQ(video().outputs.size(), outputs + 1);  // one picture per pass
      EXPECT_EQ(ahead(), plainOffset + std::min(frames, 4u));
      // One frame's sound, not F + 1 frames' worth.
      EXPECT_LE(sound().frames.size() * 10, plainSound + plainSound / 5);
      EXPECT_GE(sound().frames.size() * 10, plainSound - plainSound / 5);
    }
  }
}

TEST_F(RunAhead, FastForwardRewindAndMoviesRunPlainFrames) {
  open();
  settings.emulator.runAhead.frames = 3;
  passes(2);
  uint32_t aheadOffset = ahead();
  for(int held = 0; held < 3; held++) {
    SCOPED_TRACE(held);
    hotkeyState.fastForwarding = held == 0;
    hotkeyState.rewinding = held == 1;
    if(held == 2) program.movieRecord(false);
    passes(2);
    EXPECT_EQ(ahead(), aheadOffset - 3);
    hotkeyState.fastForwarding = hotkeyState.rewinding = false;
    if(held == 2) program.movieStop();
    passes(1);
    EXPECT_EQ(ahead(), aheadOffset);
  }
}

TEST_F(RunAhead, FailedSnapshotsAndRestoresNeverSpeedTheGameUp) {
  open();
  passes(2);
  uint32_t plainOffset = ahead();
  sound().frames.clear();
  passes(10);
  uint32_t plainSound = sound().frames.size();
  ASSERT_GT(plainSound, 0u);
  settings.emulator.runAhead.frames = 4;
  passes(2);

  // No snapshot: the silent frame stays and a plain frame is shown and
  // heard; then plain frames, one a pass, until a snapshot works again.
  console.emptyStates = true;
  for(uint32_t pass = 0; pass < 4; pass++) {
    SCOPED_TRACE(pass);
    uint32_t before = counter(), outputs = video().outputs.size();
    sound().frames.clear();
    program.main();
    EXPECT_EQ(counter(), before + (pass == 0 ? 2 : 1));
    EXPECT_EQ(video().outputs.size(), outputs + 1);
    EXPECT_EQ(ahead(), plainOffset);
    EXPECT_LE(sound().frames.size() * 10, plainSound + plainSound / 5);
    EXPECT_GE(sound().frames.size() * 10, plainSound - plainSound / 5);
  }
  console.emptyStates = false;
  uint32_t before = counter();
  passes(2);
  EXPECT_EQ(counter(), before + 2);
  EXPECT_EQ(ahead(), plainOffset + 4);

  // A refused restore leaves the machine ahead once, then run-ahead is off.
  console.refuseStates = true;
  before = counter();
  program.main();
  EXPECT_EQ(counter(), before + 5);
  EXPECT_EQ(settings.emulator.runAhead.frames, 0u);
  EXPECT_EQ(lastMessage(), "Settings.Enhancements.RunAhead.turnedOff");
  before = counter();
  passes(3);
  EXPECT_EQ(counter(), before + 3);
}

// What keeps the loop from emulating, rule by rule.
TEST_F(RunAhead, InactivePassesEmulateNothing) {
  struct Case {
    const char* name;
    bool pause, advance, lock, focus;
    const char* defocus;
    bool runs;
  };
  const Case cases[] = {
    {"running", false, false, false, true, "Pause", true},
    {"paused", true, false, false, true, "Pause", false},
    {"frame advance", false, true, false, true, "Pause", false},
    {"own lock", false, false, true, true, "Pause", false},
    {"unfocused, pause", false, false, false, false, "Pause", false},
    {"unfocused, block", false, false, false, false, "Block", true},
    {"unfocused, allow", false, false, false, false, "Allow", true},
  };
  open();
  passes(2);
  for(auto& item : cases) {
    SCOPED_TRACE(item.name);
    program.setRunMode(item.pause ? RunMode::Pause : item.advance ? RunMode::FrameAdvance : RunMode::Normal);
    program.setFocused(item.focus);
    settings.input.defocus = item.defocus;
    program.runner.frameAdvanceLock = item.advance;
    program.lock = item.lock;
    uint32_t before = counter();
    program.main();
    EXPECT_EQ(counter(), before + (item.runs ? 1 : 0));
    program.lock = 0;
  }
  // Frame advance: each cleared lock lets exactly one frame through.
  program.setRunMode(RunMode::FrameAdvance), program.setFocused(true);
  program.runner.frameAdvanceLock = false;
  uint32_t before = counter();
  passes(3);
  EXPECT_EQ(counter(), before + 1);
  program.runner.frameAdvanceLock = false;
  passes(3);
  EXPECT_EQ(counter(), before + 2);
}

TEST_F(RunAhead, MemoryIsSavedAtTheInterval) {
  settings.emulator.autoSaveMemory.enable = true;
  settings.emulator.autoSaveMemory.interval = 30;
  open();
  shell.clock = 1000;
  uint32_t saves = 0;
  // The counter game has no save RAM: count the core's save calls through
  // the time stamp the runner keeps.
  for(uint64_t now : {1000u, 1010u, 1029u, 1030u, 1031u, 1060u}) {
    shell.clock = now;
    uint64_t last = program.runner.autoSaveTime;
    program.main();
    if(program.runner.autoSaveTime != last) saves++;
  }
  EXPECT_EQ(saves, 3u);  // the first frame, 1030 and 1060
}

}
