// The state archive's lock between program instances, held here by the
// test as another instance would hold it; the shell's clock runs only in
// the program's pauses.

#include "state-lock.hpp"

#include <molv/host.hpp>

#include <molv/decode/zip.hpp>

namespace {

using namespace tarquil::test;
using Result = molv::file_lock::result;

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

namespace {

using namespace tarquil::test;

// Remove All against another instance's lock: one wait and one message for
// all its names, and names the archive does not hold wait for nothing.
TEST_F(StateLock, RemovingManyStatesWaitsOnce) {
  ASSERT_TRUE(program.saveState("Quick/Slot 3"));
  ASSERT_TRUE(program.saveState("Quick/Undo"));
  molv::vector<molv::string> all;
  for(uint32_t n = 1; n <= 25; n++) all.append(molv::string{"Quick/Slot ", n});
  all.append("Quick/Undo");
  all.append("Quick/Redo");
  molv::vector<molv::string> absent;
  absent.append("Quick/Slot 9");
  absent.append("Managed/Missing");

  molv::file_lock other;
  ASSERT_EQ(other.acquire(lockName(), true, false, 0), molv::file_lock::result::held);
  std::string before = contents("Counter.vkz");
  auto messages = clockShell.messages.size();
  uint64_t start = clockShell.now;
  EXPECT_EQ(program.removeStates(all), 0u);
  EXPECT_GE(clockShell.now - start, 2000u);
  EXPECT_LT(clockShell.now - start, 2000u + molv::file_lock::Step);
  EXPECT_EQ(clockShell.messages.size(), messages + 1);
  // Where a reader would make the holder's rename fail, the archive is not
  // looked at without the lock: every removal waits once, named by its first.
  bool looks = !molv::host::renameWaitsForReaders();
  EXPECT_EQ(message(), busy(looks ? "Slot 3" : "Slot 1"));
  start = clockShell.now;
  EXPECT_EQ(program.removeStates(absent), 0u);
  EXPECT_FALSE(program.removeState("Quick/Redo"));
  uint64_t waited = clockShell.now - start;
  if(looks) {
    EXPECT_EQ(waited, 0u);
  } else {
    EXPECT_GE(waited, 4000u);
    EXPECT_LT(waited, 4000u + 2 * molv::file_lock::Step);
  }
  EXPECT_EQ(clockShell.messages.size(), messages + (looks ? 1 : 3));
  EXPECT_EQ(contents("Counter.vkz"), before);

  other.release();
  auto menus = clockShell.stateMenus;
  clockShell.stateEvents.clear();
  EXPECT_EQ(program.removeStates(all), 2u);
  EXPECT_EQ(clockShell.stateMenus, menus + 1);
  EXPECT_EQ(clockShell.stateEvents, (std::vector<std::string>{"Quick/Slot 3", "Quick/Undo"}));
  EXPECT_TRUE(program.hasState("Managed/Base"));
  EXPECT_FALSE(program.hasState("Quick/Slot 3"));
  EXPECT_FALSE(program.hasState("Quick/Undo"));
}

}
