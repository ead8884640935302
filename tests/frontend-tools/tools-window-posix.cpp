// The Tools window with its panels and dialogs natively on the toolkit's
// recording backend, on the program with a game of the test data opened
// through its queue; the shell passes the game's events on to the tools as
// the program's shell does.

#include "../frontend-presentation/program-windows-fixture.hpp"

#include <frontend/tools/tools.hpp>

namespace {

using namespace tarquil::test;

// Passes the program's events to the Tools object. The pointer has to be set before a game is
// opened or closed, because these methods use it without a check.
struct ToolsShell : RecordingShell {
  auto loadTools() -> void override { tools->loadTools(); }
  auto closeTools() -> void override { tools->closeTools(); }
  auto stateEvent(const molv::string& name) -> void override { tools->stateEvent(name); }
  Tools* tools = nullptr;
};

// The size is passed along, so the copy does not end at a zero byte.
auto text(const molv::string& value) -> std::string { return {value.data(), value.size()}; }

// Puts real tools on the fixture's program. Both the shell and the tools are members, so each test
// starts with new windows and an empty cheat list.
struct ToolsWindows : ProgramWindows {
  void SetUp() override {
    ProgramWindows::SetUp();
    folder("cheats");
    settings.path.cheats = at("cheats/");
    settings.path.states = at();
    settings.path.saves = at();
    // A warning box for an unverified game would be recorded with the others and upset the tests
    // that count the boxes shown.
    settings.emulator.warnOnUnverifiedGames = false;
    program.shell = &toolsShell;
    toolsShell.tools = &tools;
    tools.create();
  }
  void TearDown() override {
    // The game is closed while toolsShell and tools still exist, since closing calls back into
    // both through program.shell.
    if(console.loaded()) program.closeGame();
    ProgramWindows::TearDown();
  }
  auto cheatFile() -> std::string { return contents("cheats/Mode1Png.cht"); }
  auto openGame() -> void {
    // The queue must be filled first, as openGame() takes the game from it.
    program.gameQueue.append(molv::string{"Auto;", game("Mode1Png.sfc")});
    program.openGame();
    // A failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_TRUE(console.loaded());
  }
  auto names() -> Texts {
    Texts list;
    for(auto& cheat : editor().cheats()) list.push_back(text(cheat.name));
    return list;
  }
  auto select(std::initializer_list<uint32_t> rows) -> void {
    // Earlier selections are dropped first, so exactly the given rows end up selected. The
    // doChange() at the end stands for the user's event, on which the buttons are enabled or
    // disabled.
    editor().cheatTable->selectNone();
    for(auto row : rows) editor().cheatTable->item(row)->setSelected();
    editor().cheatTable->doChange();
  }
  auto editor() -> CheatEditor& { return tools.cheatEditor; }

  ToolsShell toolsShell;
  Tools tools{program};
};

TEST_F(ToolsWindows, TheWindowShowsOnePanelAndKeepsOnlyTheDialogsOfThatTool) {
  auto& window = tools.toolsWindow;
  // An index of -1 opens the window on the home panel with no tool chosen.
  tools.show(-1);
  EXPECT_TRUE(window->visible());
  EXPECT_EQ(text(window->title()), "Tools");
  EXPECT_TRUE(tools.homePanel.visible());
  for(auto* panel : std::initializer_list<halvex::VerticalLayout*>{&tools.cheatFinder, &tools.cheatEditor,
                                                                  &tools.stateManager, &tools.manifestViewer})
    EXPECT_FALSE(panel->visible());
  EXPECT_FALSE(window.toolList->selected());
  ASSERT_EQ(window.toolList->itemCount(), 4u);
  EXPECT_EQ(text(window.toolList->item(2)->text()), "State Manager");

  struct Case {
    int index;
    bool cheatDialogsKept, stateWindowKept;
  };
  for(auto& c : {Case{1, true, false}, Case{2, false, true}, Case{0, false, false}, Case{3, false, false},
                 Case{-1, false, false}, Case{9, false, false}}) {
    // All three dialogs are shown again before each index, so that one hidden by an earlier index
    // does not pass for one hidden by this one.
    for(auto* dialog : std::initializer_list<halvex::Window*>{&tools.cheatDatabase, &tools.cheatWindow, &tools.stateWindow})
      (*dialog)->setVisible(true);
    tools.show(c.index);
    EXPECT_EQ(tools.cheatDatabase->visible(), c.cheatDialogsKept) << c.index;
    EXPECT_EQ(tools.cheatWindow->visible(), c.cheatDialogsKept) << c.index;
    EXPECT_EQ(tools.stateWindow->visible(), c.stateWindowKept) << c.index;
    EXPECT_TRUE(window->visible()) << c.index;
  }
  // Index 9: no panel at all; -1 before it left the list's selection alone.
  EXPECT_FALSE(tools.homePanel.visible());
  EXPECT_FALSE(tools.manifestViewer.visible());
  // Tool 3 was the last valid choice in the table; neither -1 nor 9 after it moved the selection.
  EXPECT_EQ(window.toolList->selected().offset(), 3);

  // Choosing a tool in the list shows its panel.
  window.toolList->item(2)->setSelected();
  window.toolList->doChange();
  EXPECT_TRUE(tools.stateManager.visible());
  EXPECT_FALSE(tools.manifestViewer.visible());
}

TEST_F(ToolsWindows, ADamagedCheatFileIsReportedAndKeptThroughTheGamesOpenAndClose) {
  // The first cheat is well formed and the second has an open quote. The whole file is refused:
  // not even Jump is listed.
  const std::string damaged = "cheat\n  name: Jump\n  code: 7e0dbe=09\ncheat name=\"unterminated\n";
  put("cheats/Mode1Png.cht", damaged);
  openGame();
  EXPECT_TRUE(editor().cheats().empty());
  ASSERT_EQ(shellkit::messageRecord().shown.size(), 1u);
  auto& box = shellkit::messageRecord().shown[0];
  EXPECT_NE(box.text.find("could not be read"), std::string::npos) << box.text;
  // The type is a set of flags, so the icon is compared through its mask.
  EXPECT_EQ(box.type & shellkit::box::IconError, shellkit::box::IconError);
  program.closeGame();
  // Closing a game writes the list back. The list is empty here, and writing it would lose the
  // user's damaged but repairable file.
  EXPECT_EQ(cheatFile(), damaged);
}

TEST_F(ToolsWindows, CheatsListSortedRemovalAsksOnceAndClosingWritesWhatIsLeft) {
  put("cheats/Mode1Png.cht", "cheat\n  name: beta\n  code: 7e0001=01\n\ncheat\n  name: Alpha\n  code: 7e0002=02\n  enable\n\n"
                             "cheat\n  code: 7e0003=03\n\n");
  openGame();
  EXPECT_TRUE(shellkit::messageRecord().shown.empty());
  // Sorting ignores case and puts the nameless cheat first. Alpha, the one with an enable line, is
  // therefore row 1, whose box is checked next.
  EXPECT_EQ(names(), (Texts{"", "Alpha", "beta"}));
  EXPECT_TRUE(editor().cheatTable->item(1)->cell(0)->checked());
  EXPECT_EQ(editor().cheatTable->column(1)->sorting(), halvex::Sort::Ascending);
  EXPECT_FALSE(editor().editButton->enabled());
  EXPECT_FALSE(editor().removeButton->enabled());

  select({0, 1});
  EXPECT_FALSE(editor().editButton->enabled());
  EXPECT_TRUE(editor().removeButton->enabled());
  // The answer is set before the button is pressed, since the box is answered within doActivate().
  // No leaves all three cheats and the selection, so the second press needs no new one.
  answer({shellkit::box::NoPressed});
  editor().removeButton->doActivate();
  EXPECT_EQ(names().size(), 3u);
  answer({shellkit::box::YesPressed});
  editor().removeButton->doActivate();
  // Two presses, two boxes: one question covers both selected cheats.
  ASSERT_EQ(shellkit::messageRecord().shown.size(), 2u);
  EXPECT_EQ(shellkit::messageRecord().shown[1].text, "Are you sure you want to permanently remove the selected cheat(s)?");
  EXPECT_EQ(shellkit::messageRecord().shown[1].owner, tools.owner());
  EXPECT_EQ(names(), Texts{"beta"});

  // The window is opened first, so that closing the game has something to hide.
  tools.show(1);
  program.closeGame();
  EXPECT_FALSE(tools.toolsWindow->visible());
  // Just beta is left, and being off it has no enable line.
  EXPECT_EQ(cheatFile(), "cheat\n  name: beta\n  code: 7e0001=01\n\n");
}

}

namespace {

using namespace tarquil::test;

// A closed game leaves its states in the state manager's list: each button
// then says that no game is open, asks nothing, opens no name window and
// leaves the states as they are.
TEST_F(ToolsWindows, WithNoGameOpenTheStateButtonsSaySo) {
  openGame();
  // The state has to be saved while the game runs; it is the row selected after the game is
  // closed.
  ASSERT_TRUE(program.saveState("Managed/Boss"));
  program.closeGame();
  auto& manager = tools.stateManager;
  ASSERT_EQ(manager.stateList->itemCount(), 1u);
  manager.stateList->item(0)->setSelected();
  manager.stateList->doChange();
  // The archive's bytes are kept to show at the end that no button wrote to it.
  std::string archive = contents("Mode1Png.vkz");
  ASSERT_FALSE(archive.empty());
  for(auto* button : {&manager.loadButton, &manager.saveButton, &manager.addButton, &manager.renameButton,
                      &manager.removeButton}) {
    SCOPED_TRACE(text((*button)->text()));
    // Cleared for each button, so the comparison below demands exactly one message from this one.
    toolsShell.messages.clear();
    (*button)->doActivate();
    EXPECT_EQ(toolsShell.messages, std::vector<std::string>{"States.NoGameOpen"});
    EXPECT_FALSE(tools.stateWindow->visible());
    EXPECT_TRUE(shellkit::messageRecord().shown.empty());
  }
  EXPECT_EQ(contents("Mode1Png.vkz"), archive);
}

}
