// What the user reads when a state archive is damaged: the message that
// says where the damaged archive was kept is the one that stays, and a
// later load that misses a state names the kept file.

#include "running.hpp"

#include <csignal>
#include <functional>

#include <molv/encode/zip.hpp>

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

namespace {

using namespace tarquil::test;

struct DamagedArchiveMessages : RunningGame {
  // An archive whose first member fails its CRC; its other members load.
  auto putDamaged() -> void {
    ASSERT_TRUE(program.saveState("Managed/Boss"));
    auto good = program.readState("Managed/Boss");
    molv::Encode::ZIP zip(at("Counter.vkz"));
    for(const char* name : {"Quick/Slot 1.vkt", "Managed/Boss.vkt", "Quick/Undo.vkt"}) {
      zip.append(name, good.data(), good.size());
    }
    ASSERT_TRUE(zip.finish());
    std::string bytes = contents("Counter.vkz");
    bytes[30 + 16 + 40] ^= 0x55;
    put("Counter.vkz", bytes);
  }
  auto archive() -> std::string { return at("Counter.vkz").data(); }
  auto kept() -> std::string { return at("Counter.vkz.bad").data(); }
  // Runs the change with writes past a few bytes failing as on a full disk.
  auto onAFullDisk(const std::function<bool()>& change) -> bool {
#if defined(_WIN32)
    return change();
#else
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    bool result = change();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, handler);
    return result;
#endif
  }
};

TEST_F(DamagedArchiveMessages, TheKeptFileIsNamedLast) {
  open();
  passes(3);
  struct Case {
    const char* name;
    bool damaged;
    bool fullDisk;
    std::function<bool()> change;
    bool result;
    std::function<std::string()> message;
  };
  auto keptAnd = [&](const char* rest) {
    return [&, rest] { return "The state archive " + archive() + " is damaged: it was kept as " + kept() + rest; };
  };
  const Case cases[] = {
    {"a load beside a damaged member", true, false, [] { return program.loadState("Managed/Boss"); }, true,
     keptAnd(" and [Undo] was saved in a new one")},
    {"a load of the undo state beside one", true, false, [] { return program.loadState("Quick/Undo"); }, true,
     keptAnd(" and [Redo] was saved in a new one")},
#if !defined(_WIN32)
    {"a save on a full disk", true, true, [] { return program.saveState("Quick/Slot 2"); }, false,
     keptAnd(" and [Slot 2] could not be written to disk")},
    {"a load whose undo save meets a full disk", true, true, [] { return program.loadState("Managed/Boss"); }, true,
     keptAnd(" and [Undo] could not be written to disk")},
#endif
    {"a load from a whole archive", false, false, [] { return program.loadState("Managed/Boss"); }, true,
     [] { return std::string("Loaded"); }},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.name);
    std::filesystem::remove(native("Counter.vkz"));
    std::filesystem::remove(native("Counter.vkz.bad"));
    putDamaged();
    std::string damaged = contents("Counter.vkz");
    if(!item.damaged) {
      std::filesystem::remove(native("Counter.vkz"));
      ASSERT_TRUE(program.saveState("Managed/Boss"));
    }
    bool result = item.fullDisk ? onAFullDisk(item.change) : item.change();
    EXPECT_EQ(result, item.result);
    EXPECT_EQ(lastMessage(), item.message());
    if(!item.damaged) continue;
    EXPECT_EQ(contents("Counter.vkz.bad"), damaged);
    // The states of the damaged archive are in the kept file only: a later
    // load that misses one says where it is.
    EXPECT_FALSE(program.loadState("Managed/Boss"));
    EXPECT_EQ(lastMessage(), "[Boss] not found: a damaged state archive was kept as " + kept());
  }
}

// Missing states of a game that never had a damaged archive are simply
// not found.
TEST_F(DamagedArchiveMessages, WithoutAKeptFileAMissingStateIsNotFound) {
  open();
  EXPECT_FALSE(program.loadState("Managed/Boss"));
  EXPECT_EQ(lastMessage(), "[Boss] not found");
  ASSERT_TRUE(program.saveState("Managed/Cave"));
  EXPECT_FALSE(program.loadState("Managed/Boss"));
  EXPECT_EQ(lastMessage(), "[Boss] not found");
}

}
