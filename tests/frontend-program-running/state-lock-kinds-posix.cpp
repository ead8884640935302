// Whatever stands at the lock file's name: a save, load, rename or remove
// never waits on it, leaves the archive as it was where the lock cannot be
// had and says why, and goes through where it can (a lock file that may
// only be read, or a link to a lock file elsewhere).

#include "state-lock.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>


#include "../molv/no-file.hpp"
#include "../molv/other-user.hpp"

namespace {

using namespace tarquil::test;

struct LockKind {
  const char* what;
  std::function<bool(StateLock&)> make;  // false: this host cannot make it
  const char* why;                       // empty: the lock is had
  bool asAnotherUser = false;
};

struct LockKinds : StateLock {
  auto lockPath() -> std::string { return lockName().data(); }
  // The lock file lies beside the game: named alone.
  auto unusable(const char* why, const char* name) -> std::string {
    return "Nothing was done with [" + std::string(name) + "]: the state archive's lock file .vkz.lock " + why;
  }
};

auto makeSocket(const std::string& path) -> bool {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if(fd < 0 || path.size() >= sizeof address.sun_path) return false;
  std::strcpy(address.sun_path, path.c_str());
  bool made = ::bind(fd, (sockaddr*)&address, sizeof address) == 0;
  ::close(fd);
  return made;
}

TEST_F(LockKinds, NoWaitAndTheArchiveKeptOrTheChangeDone) {
  bool root = ::geteuid() == 0;
  const LockKind kinds[] = {
    {"a folder", [](StateLock& t) { return std::filesystem::create_directory(t.native(".vkz.lock")); }, "is a folder"},
    {"a named pipe", [](StateLock& t) { return makeNoFile(t.native(".vkz.lock").string(), NoFile::Pipe); }, "is a named pipe"},
    {"a socket", [](StateLock& t) { return makeSocket(t.native(".vkz.lock").string()); }, "is a socket"},
    {"a device", [](StateLock& t) { return ::mknod(t.native(".vkz.lock").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
     "is a device"},
    {"a link to a device", [](StateLock& t) { return makeNoFile(t.native(".vkz.lock").string(), NoFile::Device); },
     "is a device"},
    {"a link to nothing", [](StateLock& t) { return ::symlink("gone/.vkz.lock", t.native(".vkz.lock").c_str()) == 0; },
     "is a link to nothing"},
    {"a link to a lock file elsewhere",
     [](StateLock& t) {
       t.folder("elsewhere");
       t.put("elsewhere/.vkz.lock", "");
       return ::symlink(t.native("elsewhere/.vkz.lock").c_str(), t.native(".vkz.lock").c_str()) == 0;
     },
     ""},
    {"a read-only folder without a lock file",
     [](StateLock& t) { return ::chmod(t.native("").c_str(), 0555) == 0; },
     "cannot be made: its folder is missing or not writable", root},
    {"a read-only lock file",
     [root](StateLock& t) {
       t.put(".vkz.lock", "");
       // The user's own file: it is the user who runs the change.
       return ::chmod(t.native(".vkz.lock").c_str(), 0444) == 0 &&
              (!root || ::chown(t.native(".vkz.lock").c_str(), Nobody, Nobody) == 0);
     },
     "", root},
    {"another user's lock file",
     [root](StateLock& t) {
       // Made by root with the usual mask, used by nobody.
       t.put(".vkz.lock", "");
       return root && ::chmod(t.native(".vkz.lock").c_str(), 0644) == 0;
     },
     "", true},
  };
  struct Change {
    const char* what;
    std::function<bool()> act;
    const char* name;
    std::vector<std::string> after;  // the archive's members when the change is done
    const char* done;                // the message then
  };
  const Change changes[] = {
    {"save", [] { return program.saveState("Quick/Slot 1"); }, "Slot 1",
     {"Managed/Base.vkt", "Quick/Slot 1.vkt"}, "Saved [Slot 1]"},
    {"load", [] { return program.loadState("Managed/Base"); }, "Undo", {"Managed/Base.vkt", "Quick/Undo.vkt"},
     "Loaded [Base]"},
    {"rename", [] { return program.renameState("Managed/Base", "Managed/Cave"); }, "Base", {"Managed/Cave.vkt"}, ""},
    {"remove", [] { return program.removeState("Managed/Base"); }, "Base", {}, ""},
  };
  std::string whole = contents("Counter.vkz");
  for(auto& kind : kinds) {
    for(auto& change : changes) {
      SCOPED_TRACE(std::string(change.what) + " with " + kind.what + " at the lock's name");
      ::chmod(native("").c_str(), 0777);
      std::filesystem::remove_all(native(".vkz.lock"));
      std::filesystem::remove_all(native("elsewhere"));
      put("Counter.vkz", whole);
      ::chmod(native("Counter.vkz").c_str(), 0666);
      if(kind.asAnotherUser && !root) {
        GTEST_SKIP() << "only root can make a file of another user and act as one";
      }
      if(!kind.make(*this)) {
        // Only root may make a device node.
        EXPECT_FALSE(root) << "could not make it";
        continue;
      }
      clockShell.messages.clear();
      uint64_t start = clockShell.now;
      bool done = false;
      {
        std::unique_ptr<AsNobody> other;
        if(kind.asAnotherUser) {
          other = std::make_unique<AsNobody>();
          ASSERT_TRUE(other->active);
        }
        ASSERT_TRUE(returnsAtOnce([&] { done = change.act(); }, {lockPath()}));
      }
      EXPECT_EQ(clockShell.now, start) << "waited on the lock";
      bool load = std::string(change.what) == "load";
      if(kind.why[0]) {
        // A load reads without the lock, as where no lock file was ever
        // made; the undo state it would save first is what is not done.
        EXPECT_EQ(done, load);
        EXPECT_EQ(message(), unusable(kind.why, change.name));
        EXPECT_EQ(contents("Counter.vkz"), whole);
      } else {
        EXPECT_TRUE(done);
        EXPECT_EQ(archiveMembers(at("Counter.vkz")), change.after);
        if(change.done[0]) {
          EXPECT_EQ(message(), change.done);
        } else {
          EXPECT_TRUE(clockShell.messages.empty()) << message();
        }
      }
    }
  }
}

// A link at the lock's name leads to the lock: an instance that holds the
// file it points at excludes this one.
TEST_F(LockKinds, ALinkedLockFileIsTheLock) {
  folder("elsewhere");
  put("elsewhere/.vkz.lock", "");
  std::filesystem::remove(native(".vkz.lock"));
  ASSERT_EQ(::symlink(native("elsewhere/.vkz.lock").c_str(), native(".vkz.lock").c_str()), 0);
  molv::file_lock other;
  ASSERT_EQ(other.acquire(at("elsewhere/.vkz.lock"), true, false, 0), molv::file_lock::result::held);
  EXPECT_FALSE(program.saveState("Quick/Slot 1"));
  EXPECT_EQ(message(), busy("Slot 1"));
  EXPECT_TRUE(std::filesystem::is_symlink(native(".vkz.lock")));
}

}
