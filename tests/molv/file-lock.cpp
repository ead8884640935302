// The lock between processes: who excludes whom, what it refuses, and its
// wait, on a clock the test sets.

#include <gtest/gtest.h>

#include <molv/file-lock.hpp>

#include <functional>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include "other-user.hpp"

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "scratch-folder.hpp"

namespace {

using molv::file_lock;
using Result = file_lock::result;

// Time passes only in pauses; each pause may change the world.
struct SetClock : file_lock::clock {
  auto milliseconds() -> uint64_t override { return now; }
  auto pause(uint32_t milliseconds) -> void override {
    pauses.push_back(milliseconds);
    now += milliseconds + late;
    if(onPause) onPause();
  }
  uint64_t now = 1000;
  uint32_t late = 0;  // a pause that oversleeps
  std::vector<uint32_t> pauses;
  std::function<void()> onPause;
};

struct FileLock : tarquil::test::ScratchFolder {
  auto name() -> molv::string { return at("states.lock"); }
};

TEST_F(FileLock, OneAloneOrManyShared) {
  file_lock first, second, third;
  SetClock clock;
  ASSERT_EQ(first.acquire(name(), true, true, 0, clock), Result::held);
  EXPECT_TRUE(first.held());
  // Locks belong to the open file: a second holder in one process waits too.
  EXPECT_EQ(second.acquire(name(), true, true, 0, clock), Result::busy);
  EXPECT_EQ(second.acquire(name(), false, false, 0, clock), Result::busy);
  EXPECT_FALSE(second.held());
  first.release();
  EXPECT_FALSE(first.held());
  EXPECT_EQ(second.acquire(name(), false, false, 0, clock), Result::held);
  EXPECT_EQ(third.acquire(name(), false, false, 0, clock), Result::held);
  EXPECT_EQ(first.acquire(name(), true, true, 0, clock), Result::busy);
  second.release();
  third.release();
  EXPECT_EQ(first.acquire(name(), true, true, 0, clock), Result::held);
  EXPECT_TRUE(clock.pauses.empty());
  // Released, the file stays: every later holder locks this same file.
  first.release();
  EXPECT_TRUE(present("states.lock"));
}

TEST_F(FileLock, TheWaitEndsAtItsTimeout) {
  file_lock holder, waiter;
  SetClock clock;
  ASSERT_EQ(holder.acquire(name(), true, true, 0, clock), Result::held);
  struct Case {
    const char* name;
    uint32_t timeout;
    uint32_t late;
    std::vector<uint32_t> pauses;
  };
  std::vector<uint32_t> steps(20, file_lock::Step);
  const Case cases[] = {
    {"no wait", 0, 0, {}},
    {"whole steps", 100, 0, steps},
    {"the last step cut to the timeout", 12, 0, {5, 5, 2}},
    {"pauses that oversleep end it sooner", 100, 45, {5, 5}},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.name);
    clock.pauses.clear();
    clock.late = item.late;
    uint64_t start = clock.now;
    EXPECT_EQ(waiter.acquire(name(), true, true, item.timeout, clock), Result::busy);
    EXPECT_FALSE(waiter.held());
    EXPECT_EQ(clock.pauses, item.pauses);
    EXPECT_GE(clock.now - start, item.timeout);
  }
}

TEST_F(FileLock, ALockFreedDuringTheWaitIsTaken) {
  file_lock holder, waiter;
  SetClock clock;
  ASSERT_EQ(holder.acquire(name(), true, true, 0, clock), Result::held);
  uint64_t start = clock.now;
  clock.onPause = [&] {
    if(clock.now - start >= 42) holder.release();
  };
  EXPECT_EQ(waiter.acquire(name(), false, false, 2000, clock), Result::held);
  // The first look after the release: at 45 ms.
  EXPECT_EQ(clock.now - start, 45u);
  EXPECT_EQ(clock.pauses.size(), 9u);
}

TEST_F(FileLock, WhatCannotBeLocked) {
  folder("a folder");
  SetClock clock;
  using Refusal = file_lock::refusal;
  struct Case {
    const char* name;
    molv::string path;
    bool create;
    Refusal why;
  };
  const Case cases[] = {
    {"no file, none to make", at("missing.lock"), false, Refusal::missing},
    {"a folder at the name", at("a folder"), true, Refusal::folder},
    {"a folder at the name, read", at("a folder"), false, Refusal::folder},
    {"a missing folder", at("missing/states.lock"), true, Refusal::cannotMake},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.name);
    file_lock lock;
    EXPECT_EQ(lock.acquire(item.path, true, item.create, 100, clock), Result::failed);
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(lock.refused(), item.why);
  }
  EXPECT_FALSE(present("missing.lock"));
  EXPECT_TRUE(clock.pauses.empty());
}

// The host's lock asks only that the file be open: one that may not be
// written is locked through a handle for reading, and still excludes.
TEST_F(FileLock, AReadOnlyLockFileIsLockedAllTheSame) {
  put("states.lock", "");
#if defined(_WIN32)
  ASSERT_TRUE(SetFileAttributesW(native("states.lock").c_str(), FILE_ATTRIBUTE_READONLY));
  // Wine run by root lets a read-only file be written: nothing to show there.
  HANDLE writable = CreateFileW(native("states.lock").c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if(writable != INVALID_HANDLE_VALUE) {
    CloseHandle(writable);
    SetFileAttributesW(native("states.lock").c_str(), FILE_ATTRIBUTE_NORMAL);
    GTEST_SKIP() << "this host lets a read-only file be opened for writing";
  }
#else
  ASSERT_EQ(::chmod(native("states.lock").c_str(), 0444), 0);
  std::error_code ignored;
  // Root may write any file: the lock is taken as a user who may not.
  std::filesystem::permissions(native(""), std::filesystem::perms::all, ignored);
  tarquil::test::AsNobody nobody;
  if(::geteuid() == 0) GTEST_SKIP() << "root cannot act as another user here";
#endif
  SetClock clock;
  file_lock first, second;
  EXPECT_EQ(first.acquire(name(), true, true, 0, clock), Result::held);
  EXPECT_EQ(second.acquire(name(), false, true, 0, clock), Result::busy);
  first.release();
  EXPECT_EQ(second.acquire(name(), false, true, 0, clock), Result::held);
  EXPECT_EQ(contents("states.lock"), "");
#if defined(_WIN32)
  SetFileAttributesW(native("states.lock").c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
}

#if !defined(_WIN32)
TEST_F(FileLock, APipeAtTheNameIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(native("pipe.lock").c_str(), 0600), 0);
  SetClock clock;
  file_lock lock;
  EXPECT_EQ(lock.acquire(at("pipe.lock"), true, true, 100, clock), Result::failed);
  EXPECT_EQ(lock.refused(), file_lock::refusal::pipe);
  EXPECT_EQ(lock.acquire(at("pipe.lock"), false, false, 100, clock), Result::failed);
  EXPECT_EQ(lock.refused(), file_lock::refusal::pipe);
}

// The host drops a killed holder's lock.
TEST_F(FileLock, AKilledHoldersLockIsFree) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  auto child = ::fork();
  ASSERT_GE(child, 0);
  if(child == 0) {
    file_lock lock;
    if(lock.acquire(name(), true, true, 0) != Result::held) ::_exit(1);
    char byte = 1;
    if(::write(ready[1], &byte, 1) != 1) ::_exit(1);
    for(;;) ::pause();
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  SetClock clock;
  file_lock lock;
  EXPECT_EQ(lock.acquire(name(), true, true, 0, clock), Result::busy);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(lock.acquire(name(), true, true, 0, clock), Result::held);
  ::close(ready[0]);
  ::close(ready[1]);
}
#endif

}
