// The long messages at the default window size, in the built-in English
// texts: each says first what matters (whether the state was saved, where
// a damaged archive went, that a screenshot was taken, why a file is no
// game), names a file beside the game by its name alone and a folder only
// where it is not the game's; one that the status bar cannot show whole
// stays as long as reading it takes, and while the pointer rests on it.
// The clock is the test's own.

#include "running.hpp"
#include "../support/full-disk.hpp"

#include <algorithm>
#include <fstream>
#include <functional>

#include <molv/encode/zip.hpp>
#include <molv/path.hpp>
#include <shellkit/localisation.hpp>

namespace {

using namespace tarquil::test;

// The message label of the default window (2x, 598 pixels wide) holds
// about this many characters of its bold 8-point text (about 6.3 pixels
// each under Wine); the real label is measured in
// tests/tarquil/first-start-windows.cpp.
constexpr size_t DefaultWidth = 72;

auto characters(const std::string& text) -> size_t {
  size_t count = 0;
  for(char c : text) count += (uint8_t(c) & 0xc0) != 0x80;
  return count;
}

// The program's own English texts, a status bar as wide as the default
// window's and a clock the test sets.
struct DefaultSizeShell : PlayShell {
  DefaultSizeShell() {
    auto resource = shellkit::loadResource(shellkit::builtinTableName, shellkit::builtinTableType);
    if(resource.size() >= 3) shellkit::parseTranslations(resource.substr(3), english);
  }
  auto translate(const molv::string& key) -> molv::string override {
    if(auto found = english.find(key.data()); found != english.end()) return found->second.c_str();
    return PlayShell::translate(key);
  }
  auto milliseconds() -> uint64_t override { return now; }
  auto messageFits(const molv::string& text) -> bool override { return characters(text.data()) <= DefaultWidth; }
  auto messageHovered() -> bool override { return hovered; }

  std::map<std::string, std::string> english;
  uint64_t now = 100000;
  bool hovered = false;
};

struct LongMessage {
  const char* what;
  std::function<void()> act;
  // The whole message; what must stand at its start, inside what the
  // status bar shows.
  std::function<std::string()> text;
  const char* first;
};

// A path from the game's folder with the host's separators.
auto fromGame(std::string relative) -> std::string {
#if defined(_WIN32)
  std::replace(relative.begin(), relative.end(), '/', '\\');
#endif
  return relative;
}

struct LongMessages : RunningGame {
  DefaultSizeShell sized;
  std::string written;  // the last screenshot's path

  void SetUp() override {
    RunningGame::SetUp();
    program.shell = &sized;
  }
  void TearDown() override {
    settings.path.screenshots = "";
    RunningGame::TearDown();
  }
  auto last() -> std::string { return sized.messages.empty() ? "" : sized.messages.back(); }
  auto shown() -> std::string {
    program.updateStatus();
    return sized.statusLeft;
  }
  // The archive beside the game, its first member failing its CRC.
  auto putDamaged() -> void {
    std::filesystem::remove(native("Counter.vkz"));
    for(auto name : {"Counter.vkz.bad", "Counter.vkz.bad.1", "Counter.vkz.bad.2"}) std::filesystem::remove(native(name));
    ASSERT_TRUE(program.saveState("Managed/Boss"));
    auto good = program.readState("Managed/Boss");
    molv::Encode::ZIP zip(at("Counter.vkz"));
    for(const char* name : {"Quick/Slot 1.vkt", "Managed/Boss.vkt"}) zip.append(name, good.data(), good.size());
    ASSERT_TRUE(zip.finish());
    std::string bytes = contents("Counter.vkz");
    bytes[30 + 16 + 40] ^= 0x55;
    put("Counter.vkz", bytes);
  }
  // The message stays exactly its life on the status bar, then goes.
  auto checkLife(const std::string& text) -> void {
    bool fits = characters(text) <= DefaultWidth;
    uint64_t life = Program::messageLife(text.c_str(), fits);
    uint64_t shownAt = sized.now;
    EXPECT_EQ(shown(), text);
    sized.now = shownAt + life;
    EXPECT_EQ(shown(), text);
    sized.now = shownAt + life + 1;
    EXPECT_EQ(shown(), "");
    if(fits) {
      EXPECT_EQ(life, 2000u);
      return;
    }
    // Longer than the 2 s of a short one, and no faster than 20
    // characters a second with a moment to find it first.
    EXPECT_GT(life, 2000u);
    EXPECT_GE(life, 1000 + 50 * characters(text)) << characters(text) << " characters";
  }
};

TEST_F(LongMessages, SayWhatMattersFirstAndStayUntilRead) {
  open();
  passes(3);
  std::string shots = (std::filesystem::temp_directory_path() / "tarquil-long-messages-shots").generic_string() + "/";
  std::filesystem::remove_all(shots);
  auto screenshot = [this] {
    program.writePng = [this](const molv::vector<uint8_t>&, uint32_t, uint32_t, const molv::string& path) {
      written = path.data();
      std::ofstream{written};
      return true;
    };
    ASSERT_TRUE(program.captureScreenshot());
  };
  auto shotName = [this] { return written.substr(written.rfind('/') + 1); };
  auto text = [](std::string line) { return [line] { return line; }; };
  const LongMessage cases[] = {
    {"a save beside a damaged archive",
     [this] {
       putDamaged();
       EXPECT_TRUE(program.saveState("Quick/Slot 1"));
     },
     text("Saved [Slot 1]: the damaged state archive was kept as Counter.vkz.bad"), "Saved [Slot 1]"},
    {"a load whose undo save meets a damaged archive",
     [this] {
       putDamaged();
       EXPECT_TRUE(program.loadState("Managed/Boss"));
     },
     text("Saved [Undo]: the damaged state archive was kept as Counter.vkz.bad"), "Saved [Undo]"},
#if !defined(_WIN32)
    {"a save on a full disk beside a damaged archive",
     [this] {
       putDamaged();
       testfiles::onAFullDisk([] { EXPECT_FALSE(program.saveState("Quick/Slot 2")); });
     },
     text("[Slot 2] not saved: the damaged state archive was kept as Counter.vkz.bad"), "[Slot 2] not saved"},
#endif
    {"a load that misses a state after a damaged archive was kept",
     [this] {
       putDamaged();
       EXPECT_TRUE(program.saveState("Quick/Slot 1"));
       EXPECT_FALSE(program.loadState("Managed/Cave"));
     },
     text("[Cave] not found: a damaged state archive was kept as Counter.vkz.bad"), "[Cave] not found"},
    {"a load from a damaged archive",
     [this] {
       putDamaged();
       EXPECT_FALSE(program.loadState("Quick/Slot 3"));
     },
     text("[Slot 3] not loaded: the state archive Counter.vkz is damaged"), "[Slot 3] not loaded"},
    {"a screenshot beside the game",
     [&] {
       settings.path.screenshots = "";
       screenshot();
     },
     [&] { return "Captured screenshot [" + shotName() + "] in " + fromGame("Counter/"); }, "Captured screenshot ["},
    {"a screenshot in a folder of the settings",
     [&] {
       settings.path.screenshots = shots.c_str();
       screenshot();
     },
     [&] {
       return "Captured screenshot [" + shotName() + "] in " + molv::Path::shown((shots + "Counter/").c_str()).data();
     },
     "Captured screenshot ["},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.what);
    sized.messages.clear();
    item.act();
    std::string expected = item.text();
    ASSERT_EQ(last(), expected);
    // What matters is at the start, inside what the status bar shows.
    EXPECT_EQ(expected.rfind(item.first, 0), 0u);
    EXPECT_LE(characters(item.first), DefaultWidth);
    // No path written the other way round.
#if defined(_WIN32)
    EXPECT_EQ(expected.find('/'), std::string::npos);
#endif
    checkLife(expected);
    sized.now += 10000;
  }
  std::filesystem::remove_all(shots);
}

// A file that is no game says so in a message box, which shows it whole:
// named alone beside the running game, whole elsewhere and with no game.
TEST_F(LongMessages, TheOpenErrorsNameTheFileFirst) {
  open();
  put("empty.sfc", "");
  folder("nothing");
  std::string outside = (std::filesystem::temp_directory_path() / "tarquil-long-messages-empty.sfc").generic_string();
  { std::ofstream{outside}; }
  struct Case {
    const char* what;
    std::string location;
    bool closeFirst;
    std::string text;
  };
  const Case cases[] = {
    {"beside the game", at("empty.sfc").data(), false, "empty.sfc is empty: there is no game in it."},
    {"a folder beside the game", at("nothing").data(), false,
     "There is no game in the folder " + fromGame("nothing/") + "."},
    {"elsewhere", outside, false,
     std::string(molv::Path::shown(outside.c_str()).data()) + " is empty: there is no game in it."},
    {"with no game", at("empty.sfc").data(), true,
     std::string(molv::Path::shown(at("empty.sfc")).data()) + " is empty: there is no game in it."},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.what);
    if(item.closeFirst) program.closeGame();
    sized.errors.clear();
    sized.messages.clear();
    program.gameQueue.append(molv::string{"Auto;", item.location.c_str()});
    program.openGame();
    ASSERT_EQ(sized.errors.size(), 1u);
    EXPECT_EQ(sized.errors[0], item.text);
    // A box, not the status bar: nothing there to time.
    EXPECT_TRUE(sized.messages.empty()) << sized.messages[0];
  }
  std::filesystem::remove(outside);
}

// A message cut by the status bar and read through its tip stays while the
// pointer rests on it, and 2 s after; a short one goes after its 2 s.
TEST_F(LongMessages, ACutMessageStaysWhileThePointerRestsOnIt) {
  std::string cut(100, 'x'), whole = "Saved [Slot 1]";
  program.showMessage(cut.c_str());
  uint64_t start = sized.now, life = Program::messageLife(cut.c_str(), false);
  sized.now = start + life - 1;
  sized.hovered = true;
  // The main loop looks at the status on every pass.
  for(int n = 0; n < 300; n++, sized.now += 100) ASSERT_EQ(shown(), cut) << n;
  uint64_t lastSeen = sized.now - 100;
  sized.hovered = false;
  sized.now = lastSeen + 2000;
  EXPECT_EQ(shown(), cut);
  sized.now += 1;
  EXPECT_EQ(shown(), "");

  // Gone once its life is over, pointer or not; a short one is never held.
  sized.hovered = true;
  EXPECT_EQ(shown(), "");
  program.showMessage(whole.c_str());
  sized.now += 2001;
  EXPECT_EQ(shown(), "");
}

TEST(MessageLife, FitsTwoSecondsElseTheTimeToReadIt) {
  EXPECT_EQ(Program::messageLife("Saved [Slot 1]", true), 2000u);
  EXPECT_EQ(Program::messageLife(std::string(300, 'x').c_str(), true), 2000u);
  // Cut: a moment to find it, then 60 ms a character, 2 s to 30 s.
  EXPECT_EQ(Program::messageLife("", false), 2000u);
  EXPECT_EQ(Program::messageLife(std::string(10, 'x').c_str(), false), 2100u);
  EXPECT_EQ(Program::messageLife(std::string(100, 'x').c_str(), false), 7500u);
  EXPECT_EQ(Program::messageLife(std::string(1000, 'x').c_str(), false), 30000u);
  // Characters, not bytes: ten three-byte characters.
  std::string wide;
  for(int n = 0; n < 10; n++) wide += "\xe3\x82\xb9";
  EXPECT_EQ(Program::messageLife(wide.c_str(), false), 2100u);
}

}
