// The state archive's lock between program instances, held here by the
// test as another instance would hold it; the shell's clock runs only in
// the program's pauses.

#include "running.hpp"

#include <functional>

#include <molv/decode/zip.hpp>
#include <molv/file-lock.hpp>

namespace {

using namespace tarquil::test;
using Result = molv::file_lock::result;

struct SetClockShell : PlayShell {
  auto milliseconds() -> uint64_t override { return now; }
  auto sleep(uint32_t microseconds) -> void override {
    now += microseconds / 1000;
    if(onSleep) onSleep();
  }
  uint64_t now = 5000;
  std::function<void()> onSleep;
};

struct StateLock : RunningGame {
  SetClockShell clockShell;

  void SetUp() override {
    RunningGame::SetUp();
    open();
    passes(2);
    ASSERT_TRUE(program.saveState("Managed/Base"));
    program.shell = &clockShell;
  }
  auto message() -> std::string { return clockShell.messages.empty() ? "" : clockShell.messages.back(); }
  auto archive() -> std::string { return at("Counter.vkz").data(); }
  auto lockName() -> molv::string { return at(".vkz.lock"); }
  auto busy(const char* name) -> std::string {
    return "The state archive " + archive() + " is in use by another program: try [" + name + "] again";
  }
};

TEST_F(StateLock, AHeldLockIsToldAfterAShortWait) {
  molv::file_lock other;
  ASSERT_EQ(other.acquire(lockName(), true, false, 0), Result::held);
  std::string before = contents("Counter.vkz");
  struct Case {
    const char* name;
    std::function<bool()> change;
    const char* shortName;
  };
  const Case cases[] = {
    {"save", [] { return program.saveState("Quick/Slot 1"); }, "Slot 1"},
    {"load", [] { return program.loadState("Managed/Base"); }, "Base"},
    {"remove", [] { return program.removeState("Managed/Base"); }, "Base"},
    {"rename", [] { return program.renameState("Managed/Base", "Managed/Dragon"); }, "Base"},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.name);
    uint64_t start = clockShell.now;
    EXPECT_FALSE(item.change());
    EXPECT_EQ(message(), busy(item.shortName));
    EXPECT_GE(clockShell.now - start, 2000u);
    EXPECT_LT(clockShell.now - start, 2000u + molv::file_lock::Step);
    EXPECT_EQ(contents("Counter.vkz"), before);
  }
  // A preview read waits as long and finds nothing, without a word.
  auto messages = clockShell.messages.size();
  EXPECT_EQ(program.readState("Managed/Base").size(), 0u);
  EXPECT_EQ(clockShell.messages.size(), messages);

  other.release();
  EXPECT_TRUE(program.saveState("Quick/Slot 1"));
  EXPECT_EQ(message(), "Saved [Slot 1]");
}

TEST_F(StateLock, ALockFreedWithinTheWaitLetsTheChangeThrough) {
  molv::file_lock other;
  ASSERT_EQ(other.acquire(lockName(), true, false, 0), Result::held);
  uint64_t start = clockShell.now;
  clockShell.onSleep = [&] {
    if(clockShell.now - start >= 300) other.release();
  };
  EXPECT_TRUE(program.saveState("Quick/Slot 1"));
  EXPECT_EQ(message(), "Saved [Slot 1]");
  EXPECT_EQ(clockShell.now - start, 300u);
}

// Readers share the lock; a writer waits for them.
TEST_F(StateLock, ReadersShareIt) {
  molv::file_lock reader;
  ASSERT_EQ(reader.acquire(lockName(), false, false, 0), Result::held);
  EXPECT_GT(program.readState("Managed/Base").size(), 12u);
  EXPECT_EQ(program.availableStates("Managed/").size(), 1u);
  EXPECT_FALSE(program.saveState("Managed/Cave"));
  EXPECT_EQ(message(), busy("Cave"));
  // The load goes on; that its undo state could not be saved stays in view.
  EXPECT_TRUE(program.loadState("Managed/Base"));
  EXPECT_EQ(message(), busy("Undo"));
  EXPECT_FALSE(program.hasState("Quick/Undo"));
}

// Removing the last state takes the archive, never the lock's file: a new
// lock file would not exclude a holder of the old one.
TEST_F(StateLock, TheLockFileOutlivesTheArchive) {
  EXPECT_TRUE(present(".vkz.lock"));
  EXPECT_TRUE(program.removeState("Managed/Base"));
  EXPECT_FALSE(present("Counter.vkz"));
  EXPECT_TRUE(present(".vkz.lock"));
  // With no archive there is nothing to lock for.
  EXPECT_FALSE(program.removeState("Managed/Base"));
  EXPECT_FALSE(program.renameState("Managed/Base", "Managed/Cave"));
}

// An archive whose folder has no lock file yet (written before there was
// one) loads as it is; the first change makes the lock file.
TEST_F(StateLock, AnArchiveWithoutALockFileLoads) {
  std::filesystem::remove(native(".vkz.lock"));
  EXPECT_TRUE(program.loadState("Managed/Base"));
  EXPECT_TRUE(present(".vkz.lock"));
  std::filesystem::remove(native(".vkz.lock"));
  EXPECT_TRUE(program.renameState("Managed/Base", "Managed/Cave"));
  EXPECT_TRUE(present(".vkz.lock"));
}

}
