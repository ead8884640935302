// A state archive reached through a link: every change happens to the
// link's file, the link stays a link, and the lock and a damaged archive's
// kept copy stand beside the file.

#include "running.hpp"

#include <functional>

#include <molv/path.hpp>

namespace {

using namespace tarquil::test;

struct StateLinks : RunningGame {
  using ScratchFolder::at;
  using ScratchFolder::contents;
  using ScratchFolder::native;
  using ScratchFolder::present;
  using ScratchFolder::put;
  void SetUp() override {
    RunningGame::SetUp();
    open();
    passes(2);
    settings.path.states = at("l/");
  }
  void TearDown() override {
    settings.path.states = "";
    RunningGame::TearDown();
  }
  auto real(const char* name = "") -> std::string {
    return std::filesystem::canonical(native("real")).string() + "/" + name;
  }
  auto members(const std::string& path) -> std::vector<std::string> { return archiveMembers(path.c_str()); }
  auto isLink(const char* name) -> bool { return std::filesystem::is_symlink(native(name)); }
};

struct Chain {
  const char* what;
  // The links from l/Counter.vkz to real/Counter.vkz, given the scratch folder.
  std::function<void(StateLinks&)> make;
};

struct Operation {
  const char* what;
  std::function<void(StateLinks&)> act;
};

TEST_F(StateLinks, EveryChangeHappensToTheLinksFile) {
  auto absolute = [](StateLinks& t, const char* from, const char* to) {
    std::filesystem::create_symlink(t.native(to), t.native(from));
  };
  auto relative = [](StateLinks& t, const char* from, const char* to) {
    std::filesystem::create_symlink(to, t.native(from));
  };
  const Chain chains[] = {
    {"an absolute link", [&](StateLinks& t) { absolute(t, "l/Counter.vkz", "real/Counter.vkz"); }},
    {"a relative link", [&](StateLinks& t) { relative(t, "l/Counter.vkz", "../real/Counter.vkz"); }},
    {"a chain of both",
     [&](StateLinks& t) {
       relative(t, "l/Counter.vkz", "../mid/Counter.vkz");
       absolute(t, "mid/Counter.vkz", "real/Counter.vkz");
     }},
  };
  const Operation operations[] = {
    {"a save",
     [](StateLinks& t) {
       EXPECT_TRUE(program.saveState("Quick/Slot 1"));
       EXPECT_EQ(t.members(t.real("Counter.vkz")), (std::vector<std::string>{"Managed/Base.vkt", "Quick/Slot 1.vkt"}));
     }},
    {"removing the last state, then a save",
     [](StateLinks& t) {
       EXPECT_TRUE(program.removeState("Managed/Base"));
       EXPECT_FALSE(std::filesystem::exists(t.real("Counter.vkz")));
       EXPECT_TRUE(t.isLink("l/Counter.vkz"));
       EXPECT_TRUE(program.saveState("Quick/Slot 1"));
       EXPECT_EQ(t.members(t.real("Counter.vkz")), (std::vector<std::string>{"Quick/Slot 1.vkt"}));
     }},
    {"a save over a damaged archive",
     [](StateLinks& t) {
       std::string damaged = "PK damaged";
       t.put("real/Counter.vkz", damaged);
       EXPECT_TRUE(program.saveState("Quick/Slot 1"));
       // Named from the game's folder, where the link's file lies.
       std::string kept = molv::Path::shown(t.real("Counter.vkz.bad").c_str(), t.at()).data();
       EXPECT_EQ(t.lastMessage(), "Saved [Slot 1]: the damaged state archive was kept as " + kept);
       EXPECT_EQ(t.contents("real/Counter.vkz.bad"), damaged);
       EXPECT_FALSE(t.present("l/Counter.vkz.bad"));
       EXPECT_EQ(t.members(t.real("Counter.vkz")), (std::vector<std::string>{"Quick/Slot 1.vkt"}));
       // The kept file is found beside the link's file.
       EXPECT_FALSE(program.loadState("Managed/Base"));
       EXPECT_EQ(t.lastMessage(), "[Base] not found: a damaged state archive was kept as " + kept);
     }},
    {"a rename",
     [](StateLinks& t) {
       EXPECT_TRUE(program.renameState("Managed/Base", "Managed/Cave"));
       EXPECT_EQ(t.members(t.real("Counter.vkz")), (std::vector<std::string>{"Managed/Cave.vkt"}));
     }},
  };
  for(auto& chain : chains) {
    for(auto& operation : operations) {
      SCOPED_TRACE(std::string(operation.what) + " through " + chain.what);
      for(const char* name : {"l", "mid", "real"}) {
        std::filesystem::remove_all(native(name));
        folder(name);
      }
      chain.make(*this);
      // The first save goes through a link to nothing yet: its file is made.
      ASSERT_TRUE(program.saveState("Managed/Base"));
      ASSERT_TRUE(isLink("l/Counter.vkz"));
      ASSERT_TRUE(present("real/Counter.vkz") && !isLink("real/Counter.vkz"));
      operation.act(*this);
      EXPECT_TRUE(isLink("l/Counter.vkz"));
      // The lock is the one an instance using the file's own path takes.
      EXPECT_TRUE(present("real/.vkz.lock"));
      // Nothing but the link in its folder: no lock, temporary or plain archive.
      size_t beside = 0;
      for(auto& entry : std::filesystem::directory_iterator(native("l"))) (void)entry, beside++;
      EXPECT_EQ(beside, 1u);
    }
  }
}

}
