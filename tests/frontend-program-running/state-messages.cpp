// What the user reads when a state archive is damaged: the message that
// says whether the state was saved and where the damaged archive was kept
// is the one that stays, and a later load that misses a state names the
// kept file, beside the game by its name alone.

#include "running.hpp"
#include "../support/full-disk.hpp"

#include <functional>

#include <molv/encode/zip.hpp>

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
  auto kept() -> std::string { return "Counter.vkz.bad"; }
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
  auto saved = [&](const char* name) {
    return [&, name] { return "Saved [" + std::string(name) + "]: the damaged state archive was kept as " + kept(); };
  };
  auto notSaved = [&](const char* name) {
    return [&, name] {
      return "[" + std::string(name) + "] not saved: the damaged state archive was kept as " + kept();
    };
  };
  const Case cases[] = {
    {"a load beside a damaged member", true, false, [] { return program.loadState("Managed/Boss"); }, true,
     saved("Undo")},
    {"a load of the undo state beside one", true, false, [] { return program.loadState("Quick/Undo"); }, true,
     saved("Redo")},
#if !defined(_WIN32)
    {"a save on a full disk", true, true, [] { return program.saveState("Quick/Slot 2"); }, false,
     notSaved("Slot 2")},
    {"a load whose undo save meets a full disk", true, true, [] { return program.loadState("Managed/Boss"); }, true,
     notSaved("Undo")},
#endif
    {"a load from a whole archive", false, false, [] { return program.loadState("Managed/Boss"); }, true,
     [] { return std::string("Loaded [Boss]"); }},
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
    bool result = item.fullDisk ? testfiles::onAFullDisk(item.change) : item.change();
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

namespace {

using namespace tarquil::test;

// A damaged archive whose name leaves no room for the kept copy's suffix:
// that name is cut (at a whole character) as a temporary's is, the damaged
// archive is kept, the save lands, and a load that misses a state names
// the kept copy.
TEST_F(DamagedArchiveMessages, ALongNamesKeptCopyIsCutToFit) {
  const std::string japanese = "\xe3\x82\xb9\xe3\x83\xbc\xe3\x83\x91\xe3\x83\xbc";  // スーパー
  size_t limit = 255;
#if defined(_WIN32)
  // Under Wine the scratch folder's own path uses up some of a path's room.
  limit = std::min<size_t>(limit, 259 - std::string(at().data()).size());
#endif
  // A game's name of bytes bytes with its ".vkz": the unit repeated, then ASCII.
  auto nameOf = [](const std::string& unit, size_t bytes) {
    std::string stem;
    while(stem.size() + unit.size() <= bytes - 4) stem += unit;
    while(stem.size() < bytes - 4) stem += 'x';
    return stem;
  };
  struct Case {
    const char* what;
    std::string stem;
    bool firstTaken;  // the first kept name holds an older damaged archive
  };
  const Case cases[] = {
    {"the suffix still fits", nameOf("Game ", limit - 4), false},
    {"three bytes short of the limit", nameOf("Game ", limit - 3), false},
    {"two bytes short", nameOf("Game ", limit - 2), false},
    {"one byte short", nameOf("Game ", limit - 1), false},
    {"at the limit", nameOf("Game ", limit), false},
    {"a Japanese title at the limit, its second kept name cut inside a character", nameOf("a" + japanese, limit),
     true},
  };
  // The kept name for the nth suffix, cut as the host's limit asks.
  auto keptName = [&](const std::string& name, const std::string& suffix) {
    if(name.size() + suffix.size() <= limit) return name + suffix;
    size_t length = name.size() - suffix.size();
    while(length > 0 && (uint8_t(name[length]) & 0xc0) == 0x80) length--;
    return name.substr(0, length) + suffix;
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.what);
    if(console.loaded()) program.closeGame();
    std::filesystem::remove_all(std::string(at().data()));
    folder("");
    put(item.stem + ".sfc", counterGame());
    program.gameQueue.append(molv::string{"Auto;", at(item.stem + ".sfc")});
    program.openGame();
    ASSERT_TRUE(console.loaded());
    passes(2);
    std::string archive = item.stem + ".vkz";
    ASSERT_LE(archive.size(), limit);
    std::string kept = keptName(archive, ".bad");
    if(item.firstTaken) {
      put(kept, "older");
      kept = keptName(archive, ".bad.1");
    }
    put(archive, "PK damaged");
    EXPECT_TRUE(program.saveState("Quick/Slot 1"));
    EXPECT_EQ(lastMessage(), "Saved [Slot 1]: the damaged state archive was kept as " + kept);
    EXPECT_EQ(contents(kept), "PK damaged");
    EXPECT_TRUE(program.hasState("Quick/Slot 1"));
    EXPECT_FALSE(program.loadState("Managed/Boss"));
    EXPECT_EQ(lastMessage(), "[Boss] not found: a damaged state archive was kept as " + kept);
  }
}

}
