#include "running.hpp"

#include <functional>

#include <molv/decode/rle.hpp>
#include <molv/decode/zip.hpp>
#include <molv/encode/rle.hpp>
#include <molv/encode/zip.hpp>

namespace {

using namespace tarquil::test;

struct States : RunningGame {
  auto archive() -> std::string { return "Counter.vkz"; }
  auto members() -> std::vector<std::string> {
    molv::Decode::ZIP zip;
    std::vector<std::string> names;
    if(!zip.open(at(archive()))) return names;
    for(auto& file : zip.file) names.push_back(file.name.data());
    return names;
  }
  // An entry around the given machine-state bytes.
  static auto entry(const molv::vector<uint8_t>& state, uint32_t tag = 0x5A220000) -> std::string {
    auto coded = molv::Encode::RLE<1>({state.data(), state.size()});
    std::string bytes;
    for(uint32_t value : {tag, uint32_t(coded.size()), 0u}) {
      for(uint32_t n = 0; n < 4; n++) bytes += char(value >> n * 8);
    }
    bytes.append((const char*)coded.data(), coded.size());
    return bytes;
  }
  auto stateBytes(bool synchronized) -> molv::vector<uint8_t> {
    auto state = console.serialize(synchronized);
    molv::vector<uint8_t> bytes;
    for(uint32_t n = 0; n < state.size(); n++) bytes.append(state.data()[n]);
    return bytes;
  }
  auto putArchive(const std::vector<std::pair<std::string, std::string>>& files) -> void {
    molv::Encode::ZIP zip(at(archive()));
    for(auto& [name, bytes] : files) zip.append(name.c_str(), (const uint8_t*)bytes.data(), bytes.size());
    ASSERT_TRUE(zip.finish());
  }
};

TEST_F(States, SaveLoadUndoAndRedo) {
  open();
  // Saved before any picture: no preview.
  ASSERT_TRUE(program.saveState("Quick/Slot 2"));
  auto bare = program.readState("Quick/Slot 2");
  ASSERT_GE(bare.size(), 12u);
  EXPECT_EQ(bare[8] | bare[9] << 8 | bare[10] << 16 | bare[11] << 24, 0);

  passes(10);
  uint32_t saved = counter();
  ASSERT_TRUE(program.saveState("Quick/Slot 1"));
  EXPECT_EQ(lastMessage(), "Saved [Slot 1]");
  EXPECT_EQ(shell.stateMenus, 2u);
  auto bytes = program.readState("Quick/Slot 1");
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(std::string((const char*)bytes.data(), 4), std::string("\x00\x00\x22\x5a", 4));
  uint32_t s = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | bytes[7] << 24;
  uint32_t p = bytes[8] | bytes[9] << 8 | bytes[10] << 16 | bytes[11] << 24;
  ASSERT_EQ(bytes.size(), 12u + s + p);
  auto preview = Program::statePreview(bytes);
  ASSERT_EQ(preview.size(), 122880u);
  // The preview is the last picture: the backdrop shows the count.
  uint16_t pixel = preview[512 * 100 + 20] | preview[512 * 100 + 21] << 8;
  EXPECT_EQ(pixel, program.lastFrame.data[program.lastFrame.pitch / 2 * 108 + 10]);

  passes(20);
  uint32_t later = counter();
  ASSERT_TRUE(program.loadState("Quick/Slot 1"));
  EXPECT_EQ(lastMessage(), "Loaded [Slot 1]");
  EXPECT_EQ(counter(), saved);
  // The hidden undo save showed nothing.
  EXPECT_EQ(std::count(shell.messages.begin(), shell.messages.end(), "Saved [Undo]"), 0);

  ASSERT_TRUE(program.loadState("Quick/Undo"));
  EXPECT_EQ(lastMessage(), "Loaded [Undo]");
  EXPECT_EQ(counter(), later);
  ASSERT_TRUE(program.loadState("Quick/Redo"));
  EXPECT_EQ(lastMessage(), "Loaded [Redo]");
  EXPECT_EQ(counter(), saved);
  ASSERT_TRUE(program.loadState("Quick/Undo"));
  EXPECT_EQ(counter(), later);
  EXPECT_EQ(std::count(shell.messages.begin(), shell.messages.end(), "Saved [Redo]"), 0);
  // Each hidden save moved its member to the end.
  EXPECT_EQ(members(), (std::vector<std::string>{"Quick/Slot 2.vkt", "Quick/Slot 1.vkt", "Quick/Undo.vkt",
                                                  "Quick/Redo.vkt"}));

  // Saving a slot again drops its old member and appends the new one.
  ASSERT_TRUE(program.saveState("Quick/Slot 2"));
  EXPECT_EQ(members().back(), "Quick/Slot 2.vkt");
  EXPECT_EQ(members().size(), 4u);
}

// A load powers the core's picture off; paused, no new frame comes to
// replace it, and the viewport must show the loaded moment, not black.
TEST_F(States, ALoadWhilePausedShowsTheLoadedMomentsPicture) {
  open();
  passes(10);
  uint32_t saved = shown();
  ASSERT_NE(saved, 0u);
  ASSERT_TRUE(program.saveState("Quick/Slot 1"));
  passes(20);
  ASSERT_NE(shown(), saved);

  program.setRunMode(RunMode::Pause);
  ASSERT_TRUE(program.loadState("Quick/Slot 1"));
  EXPECT_EQ(shown(), saved);
  auto before = video().outputs.size();
  passes(1);
  ASSERT_GT(video().outputs.size(), before);
  // The refresh drew the loaded backdrop (dimmed, as paused pictures are).
  auto centre = video().buffer[video().buffer.size() / 2];
  EXPECT_NE(centre & 0xffffff, 0u);

  // Running again, the core's own pictures take over.
  program.setRunMode(RunMode::Normal);
  passes(3);
  EXPECT_EQ(ahead(), 0u);
  EXPECT_NE(shown(), saved);
}

TEST_F(States, NotFoundAndIncompatibleAreTold) {
  open();
  passes(3);
  auto good = stateBytes(true);
  // Cut inside the coded state: the missing bytes decode as zeros.
  std::string cut = entry(good);
  cut.resize(cut.size() / 2);
  molv::vector<uint8_t> wrongHeader = good;
  wrongHeader[0] ^= 0xff;
  putArchive({
    {"Quick/Slot 3.vkt", entry(good, 0x12345678)},
    {"Quick/Slot 4.vkt", std::string("\x00\x00\x22\x5a", 4)},
    {"Quick/Slot 5.vkt", cut},
    {"Quick/Slot 6.vkt", entry(stateBytes(false))},
    {"Quick/Slot 7.vkt", entry(wrongHeader)},
    {"Quick/Slot 8.vkt", entry(good)},
  });
  struct Case {
    const char* name;
    const char* message;
    bool undoWritten;
  };
  const Case cases[] = {
    {"Quick/Slot 3", "[Slot 3] not found", false},  // another tag
    {"Quick/Slot 4", "[Slot 4] not found", false},  // under 12 bytes
    {"Quick/Slot 9", "[Slot 9] not found", false},  // no such member
    {"Quick/Slot 5", "[Slot 5] is in incompatible format", true},
    {"Quick/Slot 6", "[Slot 6] is in incompatible format", true},  // unsynchronized, not ours to trust
    {"Quick/Slot 7", "[Slot 7] is in incompatible format", true},
    {"Quick/Slot 8", "Loaded [Slot 8]", true},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.name);
    program.removeState("Quick/Undo");
    passes(1);
    uint32_t before = counter();
    bool loaded = program.loadState(item.name);
    EXPECT_EQ(loaded, std::string(item.message).rfind("Loaded", 0) == 0);
    EXPECT_EQ(lastMessage(), item.message);
    EXPECT_EQ(program.hasState("Quick/Undo"), item.undoWritten);
    if(!loaded) {
      EXPECT_EQ(counter(), before);
    }
  }
}

TEST_F(States, DamagedArchivesAreNeverReplaced) {
  open();
  passes(2);
  std::string good = entry(stateBytes(true));
  putArchive({{"Quick/Slot 1.vkt", good}, {"Managed/Boss.vkt", good}, {"Managed/Cave.vkt", good}});
  std::string whole = contents(archive());

  // Places in the archive, from its end record.
  auto le32 = [](const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24);
  };
  size_t end = whole.size() - 22;
  size_t first = le32(whole, end + 16);
  size_t second = first + 46 + std::string("Quick/Slot 1.vkt").size();
  size_t third = second + 46 + std::string("Managed/Boss.vkt").size();
  auto changed = [&](std::initializer_list<std::pair<size_t, char>> bytes) {
    std::string b = whole;
    for(auto& [at, value] : bytes) b[at] = value;
    return b;
  };

  // A member that fails its CRC is unreadable alone; its neighbours list
  // and load. Any damage keeps the archive whole under a name of its own on
  // the next save, which starts a new archive.
  struct Case {
    const char* name;
    std::string bytes;
    bool neighboursRead = false;
  };
  std::string crc = whole;
  crc[30 + 16 + 40] ^= 0x55;  // inside the first member's data
  std::string noEnd = whole.substr(0, whole.size() - 22);
  std::string repeated = whole;
  repeated.replace(third + 46, 16, "Managed/Boss.vkt");
  const Case cases[] = {
    {"CRC-broken member", crc, true},
    {"no end record", noEnd},
    {"not an archive", "PK junk"},
    {"an empty file", ""},
    {"second record's offset past the end", changed({{second + 42 + 3, char(0x7f)}})},
    {"end record counts fewer", changed({{end + 8, 2}, {end + 10, 2}})},
    {"end record counts more", changed({{end + 8, 4}, {end + 10, 4}})},
    {"two records for one member", changed({{second + 42, 0}, {second + 43, 0}, {second + 44, 0}, {second + 45, 0}})},
    {"a name that repeats", repeated},
    // The record says Managed/Cave.vkx, the local header Managed/Cave.vkt.
    {"a record's name unlike its local header's", changed({{third + 46 + 15, 'x'}})},
  };
  std::vector<std::string> asides;
  for(auto& item : cases) {
    SCOPED_TRACE(item.name);
    put(archive(), item.bytes);
    EXPECT_EQ(program.availableStates("Managed/").size(), item.neighboursRead ? 2u : 0u);
    EXPECT_EQ(program.hasState("Managed/Cave"), item.neighboursRead);
    EXPECT_FALSE(program.removeState("Managed/Boss"));
    EXPECT_FALSE(program.renameState("Managed/Boss", "Managed/Dragon"));
    EXPECT_FALSE(program.loadState("Quick/Slot 2"));
    EXPECT_EQ(lastMessage(), "[Slot 2] not loaded: the state archive " + archive() + " is damaged");
    EXPECT_EQ(contents(archive()), item.bytes);

    std::string aside = archive() + (asides.empty() ? ".bad" : ".bad." + std::to_string(asides.size()));
    ASSERT_TRUE(program.saveState("Quick/Slot 2"));
    EXPECT_EQ(lastMessage(), "Saved [Slot 2]: the damaged state archive was kept as " + aside);
    EXPECT_EQ(contents(aside), item.bytes);
    EXPECT_EQ(members(), std::vector<std::string>{"Quick/Slot 2.vkt"});
    // The next save goes into the new archive as usual.
    ASSERT_TRUE(program.saveState("Quick/Slot 3"));
    EXPECT_EQ(lastMessage(), "Saved [Slot 3]");
    asides.push_back(aside);
  }
  // No kept archive was ever written over.
  for(size_t n = 0; n < asides.size(); n++) EXPECT_EQ(contents(asides[n]), cases[n].bytes) << asides[n];

  // The broken member alone is unreadable; its neighbour still loads, and
  // the hidden undo save says where the archive went.
  put(archive(), crc);
  EXPECT_EQ(program.readState("Quick/Slot 1").size(), 0u);
  EXPECT_TRUE(program.loadState("Managed/Boss"));
  std::string aside = archive() + ".bad." + std::to_string(asides.size());
  EXPECT_EQ(contents(aside), crc);
  EXPECT_NE(std::find(shell.messages.begin(), shell.messages.end(),
                      "Saved [Undo]: the damaged state archive was kept as " + aside),
            shell.messages.end());
}

// An archive without members (the end record alone) holds no states: it is
// no damage, and the first save simply replaces it.
TEST_F(States, AnEmptyArchiveHoldsNoStates) {
  open();
  passes(2);
  putArchive({});
  ASSERT_EQ(contents(archive()).size(), 22u);
  EXPECT_EQ(program.availableStates("").size(), 0u);
  EXPECT_FALSE(program.loadState("Quick/Slot 1"));
  EXPECT_EQ(lastMessage(), "[Slot 1] not found");
  ASSERT_TRUE(program.saveState("Quick/Slot 1"));
  EXPECT_EQ(lastMessage(), "Saved [Slot 1]");
  EXPECT_EQ(members(), std::vector<std::string>{"Quick/Slot 1.vkt"});
  EXPECT_FALSE(present(archive() + ".bad"));
}

// A rename onto a name in use would replace that state (a folder game) or
// put one name twice into the archive, which then lists nothing.
struct Renames : States {
  auto read(const char* name) -> std::string {
    auto bytes = program.readState(name);
    return std::string((const char*)bytes.data(), bytes.size());
  }
  auto neverOntoATakenName(bool folderGame) -> void {
    open(folderGame);
    passes(2);
    ASSERT_TRUE(program.saveState("Managed/Boss"));
    passes(3);
    ASSERT_TRUE(program.saveState("Managed/Cave"));
    auto boss = read("Managed/Boss"), cave = read("Managed/Cave");
    ASSERT_NE(boss, cave);
    auto events = shell.stateEvents.size();
    EXPECT_FALSE(program.renameState("Managed/Boss", "Managed/Cave"));
    EXPECT_EQ(lastMessage(), "A state named [Cave] already exists");
    EXPECT_EQ(shell.stateEvents.size(), events);
    EXPECT_EQ(read("Managed/Boss"), boss);
    EXPECT_EQ(read("Managed/Cave"), cave);
    EXPECT_EQ(program.availableStates("Managed/").size(), 2u);
    // Onto a free name it goes as before.
    EXPECT_TRUE(program.renameState("Managed/Boss", "Managed/Dragon"));
    EXPECT_EQ(read("Managed/Dragon"), boss);
    EXPECT_EQ(program.availableStates("Managed/").size(), 2u);
  }
};

TEST_F(Renames, AnArchiveGameNeverRenamesOntoATakenName) { neverOntoATakenName(false); }
TEST_F(Renames, AFolderGameNeverRenamesOntoATakenName) { neverOntoATakenName(true); }

TEST_F(States, PreviewSizesMustFitTheEntry) {
  open();
  passes(2);
  ASSERT_TRUE(program.saveState("Quick/Slot 1"));
  auto bytes = program.readState("Quick/Slot 1");
  ASSERT_EQ(Program::statePreview(bytes).size(), 122880u);
  struct Case {
    const char* name;
    uint32_t offset;  // of the size field to change
    uint32_t add;
    uint32_t cut;     // bytes cut from the end
  };
  for(auto item : {Case{"state size too large", 4, 1, 0}, Case{"preview size too large", 8, 1, 0},
                   Case{"state size near 4 GiB", 4, 0xffffff00, 0}, Case{"entry cut short", 4, 0, 1}}) {
    SCOPED_TRACE(item.name);
    auto damaged = bytes;
    uint32_t value = damaged[item.offset] | damaged[item.offset + 1] << 8 | damaged[item.offset + 2] << 16 |
                     uint32_t(damaged[item.offset + 3]) << 24;
    value += item.add;
    for(uint32_t n = 0; n < 4; n++) damaged[item.offset + n] = uint8_t(value >> n * 8);
    damaged.resize(damaged.size() - item.cut);
    EXPECT_EQ(Program::statePreview(damaged).size(), 0u);
  }
}

TEST_F(States, ASaveWhileTheArchiveIsOpenForReadingLeavesTheReaderWhole) {
  open();
  passes(2);
  ASSERT_TRUE(program.saveState("Quick/Slot 1"));
  std::string before = contents(archive());
  molv::Decode::ZIP reader;
  ASSERT_TRUE(reader.open(at(archive())));
  auto held = reader.extract(reader.file[0]);
  passes(1);
  bool saved = program.saveState("Quick/Slot 2");
  // The old mapping still reads what it read (an archive rewritten in
  // place would fault here).
  auto again = reader.extract(reader.file[0]);
  EXPECT_TRUE(again.size() == held.size() && memcmp(again.data(), held.data(), held.size()) == 0);
  reader.close();
  if(saved) {
    EXPECT_EQ(members(), (std::vector<std::string>{"Quick/Slot 1.vkt", "Quick/Slot 2.vkt"}));
  } else {
    // A host that will not replace a mapped file: told, and nothing lost.
    EXPECT_EQ(lastMessage(), "Unable to write [Slot 2] to disk");
    EXPECT_EQ(contents(archive()), before);
  }
}

TEST_F(States, AnArchiveThatCannotBeWrittenIsReported) {
  open();
  folder(archive());  // a folder stands where the archive would go
  EXPECT_FALSE(program.saveState("Quick/Slot 1"));
  EXPECT_EQ(lastMessage(), "Unable to write [Slot 1] to disk");
  EXPECT_TRUE(present(archive()));
}

TEST_F(States, ManagedNamesCannotSteerAPath) {
  open();
  for(const char* name : {"Managed/a/b", "Managed/..", "Managed/x\\y", "Managed/c:", "Managed/bell\x07",
                          "Managed/", "NoCategory", "/Boss"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(program.saveState(name));
    EXPECT_FALSE(present(archive()));
  }
  ASSERT_TRUE(program.saveState("Managed/Boss"));
  EXPECT_EQ(lastMessage(), "Saved [Boss]");
  EXPECT_EQ(shell.stateMenus, 0u);  // managed states leave the slot menus alone
  EXPECT_TRUE(program.hasState("Managed/Boss"));
  EXPECT_FALSE(program.hasState("Boss"));
  EXPECT_FALSE(program.hasState("Quick/Boss"));
}

TEST_F(States, RenameRemoveAndListAnArchive) {
  open();
  for(const char* name : {"Managed/Boss", "Quick/Slot 3", "Managed/Alpha"}) ASSERT_TRUE(program.saveState(name));
  auto listed = program.availableStates("Managed/");
  ASSERT_EQ(listed.size(), 2u);  // archive order, not sorted
  EXPECT_EQ(listed[0].name, "Managed/Boss");
  EXPECT_EQ(listed[1].name, "Managed/Alpha");
  EXPECT_GT(listed[0].date, 0);

  EXPECT_TRUE(program.renameState("Managed/Boss", "Managed/Dragon"));
  EXPECT_FALSE(program.renameState("Managed/Missing", "Managed/Other"));
  EXPECT_EQ(members(), (std::vector<std::string>{"Managed/Dragon.vkt", "Quick/Slot 3.vkt", "Managed/Alpha.vkt"}));
  EXPECT_EQ(shell.stateEvents.back(), "Managed/Dragon");

  EXPECT_FALSE(program.removeState("Managed/Missing"));
  EXPECT_TRUE(program.removeState("Managed/Dragon"));
  EXPECT_TRUE(program.removeState("Managed/Alpha"));
  EXPECT_TRUE(present(archive()));
  EXPECT_TRUE(program.removeState("Quick/Slot 3"));
  EXPECT_FALSE(present(archive()));  // the last member took the archive with it
}

TEST_F(States, AFolderGameKeepsFilesSortedWithoutCase) {
  open(true);
  for(const char* name : {"Quick/Slot 3", "Quick/Slot 2", "Quick/slot 10", "Managed/Boss"}) {
    ASSERT_TRUE(program.saveState(name));
  }
  EXPECT_TRUE(present("Counter.sfc/velkor/states/Quick/Slot 3.vkt"));
  EXPECT_TRUE(present("Counter.sfc/velkor/states/Managed/Boss.vkt"));
  auto listed = program.availableStates("Quick/");
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].name, "Quick/slot 10");
  EXPECT_EQ(listed[1].name, "Quick/Slot 2");
  EXPECT_EQ(listed[2].name, "Quick/Slot 3");
  EXPECT_GT(listed[0].date, 0);
  EXPECT_TRUE(program.hasState("Managed/Boss"));
  passes(4);
  uint32_t later = counter();
  EXPECT_TRUE(program.loadState("Quick/Slot 2"));
  EXPECT_TRUE(program.loadState("Quick/Undo"));
  EXPECT_EQ(counter(), later);
  EXPECT_TRUE(program.renameState("Managed/Boss", "Managed/Dragon"));
  EXPECT_TRUE(present("Counter.sfc/velkor/states/Managed/Dragon.vkt"));
  EXPECT_TRUE(program.removeState("Managed/Dragon"));
  EXPECT_FALSE(program.removeState("Managed/Dragon"));
}

// A quick slot's word is the translated one in what a load says, as in
// what a save says; a managed state's name stands as it is.
TEST_F(States, ALoadNamesTheStateAsASaveDoes) {
  shell.slotWord = "Emplacement";
  open();
  passes(2);
  for(const char* name : {"Quick/Slot 4", "Managed/Slot Machine"}) ASSERT_TRUE(program.saveState(name));
  EXPECT_EQ(lastMessage(), "Saved [Slot Machine]");
  ASSERT_TRUE(program.loadState("Quick/Slot 4"));
  EXPECT_EQ(lastMessage(), "Loaded [Emplacement 4]");
  ASSERT_TRUE(program.loadState("Managed/Slot Machine"));
  EXPECT_EQ(lastMessage(), "Loaded [Slot Machine]");
  EXPECT_FALSE(program.loadState("Quick/Slot 9"));
  EXPECT_EQ(lastMessage(), "[Emplacement 9] not found");
}

// After the game closed its archive still holds its states: every state
// command says that no game is open and leaves the archive as it is; the
// hidden undo and redo saves say nothing; the queries answer nothing.
TEST_F(States, WithNoGameOpenEveryStateCommandSaysSo) {
  open();
  passes(2);
  for(const char* name : {"Quick/Slot 1", "Quick/Slot 3", "Managed/Boss"}) ASSERT_TRUE(program.saveState(name));
  ASSERT_TRUE(program.loadState("Quick/Slot 3"));  // writes the undo state
  program.closeGame();
  ASSERT_FALSE(console.loaded());
  std::string archived = contents(archive());
  hotkeyState = Hotkeys{};
  hotkeyState.host = &program.hotkeyHost;

  struct Case {
    const char* what;
    std::function<bool()> command;
  };
  const Case cases[] = {
    {"save a slot", [] { return program.saveState("Quick/Slot 1"); }},
    {"load a slot", [] { return program.loadState("Quick/Slot 3"); }},
    {"undo the last load", [] { return program.loadState("Quick/Undo"); }},
    {"redo it", [] { return program.loadState("Quick/Redo"); }},
    {"load a managed state", [] { return program.loadState("Managed/Boss"); }},
    {"remove one", [] { return program.removeState("Managed/Boss"); }},
    {"remove several", [] { return program.removeStates({"Quick/Slot 1", "Quick/Slot 3"}) > 0; }},
    {"rename one", [] { return program.renameState("Managed/Boss", "Managed/Dragon"); }},
    {"step the slot down", [] { return hotkeyState.stepSlot(-1), false; }},
    {"step the slot up", [] { return hotkeyState.stepSlot(+1), false; }},
  };
  auto events = shell.stateEvents.size();
  auto menus = shell.stateMenus;
  for(auto& item : cases) {
    SCOPED_TRACE(item.what);
    shell.messages.clear();
    EXPECT_FALSE(item.command());
    EXPECT_EQ(shell.messages, std::vector<std::string>{"No game is open"});
    EXPECT_EQ(contents(archive()), archived);
  }
  EXPECT_EQ(hotkeyState.slot, 1);
  EXPECT_EQ(shell.stateEvents.size(), events);
  EXPECT_EQ(shell.stateMenus, menus);

  shell.messages.clear();
  EXPECT_FALSE(program.saveUndoState());
  EXPECT_FALSE(program.saveRedoState());
  EXPECT_TRUE(shell.messages.empty());
  EXPECT_EQ(program.readState("Quick/Slot 1").size(), 0u);
  EXPECT_EQ(program.availableStates("Quick/").size(), 0u);
  EXPECT_FALSE(program.hasState("Quick/Slot 1"));
  EXPECT_TRUE(shell.messages.empty());

  // With the game open again the same keys work as before.
  open();
  hotkeyState.stepSlot(+2);
  EXPECT_EQ(lastMessage(), "Selected state slot 3");
  ASSERT_TRUE(program.loadState("Quick/Slot 3"));
  EXPECT_EQ(lastMessage(), "Loaded [Slot 3]");
}

}
