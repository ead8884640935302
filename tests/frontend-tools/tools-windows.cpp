// The Tools window with its panels and dialogs, built with the program in
// this process on the real console with the GDI driver. Buttons, rows and
// check boxes are clicked and names and codes typed through SendInput;
// message boxes are answered from a timer. The cases run in order on one
// program, as a user would go through them.

#include <gtest/gtest.h>

#include <molv/path.hpp>

#include <windows.h>
#include <commctrl.h>

#include <fstream>
#include <sstream>
#include <string>

#include "../halvex-windows/gui.hpp"

#include <frontend/presentation/recent-games.hpp>
#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>
#include <frontend/presentation/presentation-windows.hpp>
#include <frontend/tools/tools.hpp>
#include "../support/test-files.hpp"
#include "../support/window-program.hpp"

namespace {

using testfiles::temporaryFolder;
using testfiles::readFile;
using testfiles::writeFile;

using namespace gui;

// A folder counts as existing too, because any attributes will do.
auto exists(const std::string& path) -> bool { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

auto text(const molv::string& value) -> std::string { return {value.data(), value.size()}; }

// The native window behind a widget, for messages and clicks. It is null for a widget without a
// peer.
auto control(const halvex::Widget& widget) -> HWND {
  return widget->peer() ? (HWND)((halvex::pWidget*)widget->peer())->handle() : nullptr;
}

auto handle(const halvex::Window& window) -> HWND { return (HWND)window->handle(); }

// Asks Windows and not the toolkit, so a test sees the window's actual state.
auto shown(const halvex::Window& window) -> bool { return IsWindowVisible(handle(window)); }

// Types text as keys; beyond the shared helper: '=', '+', '?', ' ' and line feeds.
auto typeText(const std::string& typed) -> void {
  // On a US layout VK_OEM_PLUS alone types '=' and with Shift '+', and VK_OEM_2 with Shift types
  // '?'. The second argument of key() is true for a release; without it Shift would stay down for
  // the characters that follow.
  for(char c : typed) {
    if(c == '=') tap(VK_OEM_PLUS);
    else if(c == '+') key(VK_SHIFT, false), tap(VK_OEM_PLUS), key(VK_SHIFT, true);
    else if(c == '?') key(VK_SHIFT, false), tap(VK_OEM_2), key(VK_SHIFT, true);
    else if(c == ' ') tap(VK_SPACE);
    else if(c == '\n') tap(VK_RETURN);
    else type(std::string(1, c));
  }
  // The keys are only queued when sent. Pumping messages lets the focused control take them before
  // a test reads its text or moves the focus.
  pumpFor(100);
}

// A click in the middle of a control.
auto press(const halvex::Widget& widget) -> void {
  HWND hwnd = control(widget);
  RECT rect{};
  GetClientRect(hwnd, &rect);
  // A client rectangle starts at 0, 0, so half of right and bottom is the middle.
  click(hwnd, rect.right / 2, rect.bottom / 2);
  pumpFor(150);
}

auto cellCentre(const halvex::TableView& table, int row, int column) -> POINT {
  RECT rect{};
  // LVM_GETSUBITEMRECT reads its input from the rectangle it fills: top holds the column and left
  // the part wanted, while the row goes in wParam. LVIR_LABEL matters for column 0, where
  // LVIR_BOUNDS would give the whole row.
  rect.top = column;
  rect.left = LVIR_LABEL;
  SendMessageW(control(table), LVM_GETSUBITEMRECT, row, (LPARAM)&rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

auto clickCell(const halvex::TableView& table, int row, int column, bool withControl = false) -> void {
  auto point = cellCentre(table, row, column);
  // With Ctrl held the row is added to the selection; a plain click replaces the selection.
  if(withControl) controlClick(control(table), point.x, point.y);
  else click(control(table), point.x, point.y);
  pumpFor(150);
}

// The check box at the left of a row's first cell.
auto clickCheckBox(const halvex::TableView& table, int row) -> void {
  RECT rect{};
  rect.top = 0;
  // For column 0 the bounds are those of the whole row, so left is the row's edge, where the check
  // box stands. Eight pixels further in lies inside the box.
  rect.left = LVIR_BOUNDS;
  SendMessageW(control(table), LVM_GETSUBITEMRECT, row, (LPARAM)&rect);
  click(control(table), rect.left + 8, (rect.top + rect.bottom) / 2);
  pumpFor(150);
}

auto selectedRows(const halvex::TableView& table) -> std::vector<int> {
  std::vector<int> rows;
  // Offsets are positions in the table, which the tests compare with the order of the cheats or
  // states.
  for(auto& item : table->selectedItems()) rows.push_back(item.offset());
  return rows;
}

auto names(const molv::vector<Cheat>& cheats) -> std::vector<std::string> {
  std::vector<std::string> list;
  for(auto& cheat : cheats) list.push_back(text(cheat.name));
  return list;
}

auto cellTexts(const halvex::TableView& table, uint32_t column) -> std::vector<std::string> {
  std::vector<std::string> list;
  for(auto& item : table->items()) list.push_back(text(item->cell(column)->text()));
  return list;
}

// Answers the next message box with a button, keeping its text.
struct Answer {
  // Must be created before the action that opens the box: the box is modal, and that action does
  // not return until it is answered. The text is written through a reference, so the string has to
  // outlive this object. #32770 is the window class of Windows dialogs, message boxes included.
  Answer(int button, std::wstring& seen)
  : driver([button, &seen](HWND box) {
      // 0xffff is the ID of a message box's text. Up to 511 characters are kept, and the last
      // place is for the terminator.
      wchar_t line[512] = {};
      GetDlgItemTextW(box, 0xffff, line, 512);
      seen = line;
      // Posted rather than sent, so this callback returns before the box acts on the button and
      // closes.
      PostMessageW(box, WM_COMMAND, button, 0);
    }, L"#32770") {}
  // Its done() tells whether a box came up at all, which the tests assert before they read the
  // text.
  Driver driver;
};

// Cuts each character to its low byte, which is enough for the ASCII messages compared here.
auto narrow(const std::wstring& wide) -> std::string { return std::string(wide.begin(), wide.end()); }

// The members are static because a new fixture object is made for each case while the program
// stays the same. Cases build on each other: editing expects the Jump that the case before it
// added, and closing expects the cheats left by the removal and the database.
struct ToolsRun : ::testing::Test {
  static inline Presentation* shell = nullptr;
  static inline Tools* tools = nullptr;
  static inline std::string folder;

  static auto game() -> molv::string { return molv::string{"Z:", TARQUIL_TESTDATA, "/snes/homebrew/Mode1Png.sfc"}; }
  static auto cheatFile() -> std::string { return folder + "cheats/Mode1Png.cht"; }
  static auto databaseFile() -> std::string { return folder + "Database/Cheat Codes.qel"; }

  static auto SetUpTestSuite() -> void {
    folder = temporaryFolder() + "tarquil-tools-test/";
    // The empty name comes first, since CreateDirectory makes one level at a time and the others
    // lie inside that folder. A folder that exists already makes the call fail, which is ignored.
    for(auto sub : {"", "cheats/", "states/", "Database/"}) CreateDirectoryA((folder + sub).c_str(), nullptr);
    // The program's own shell: its main window holds the tools and passes
    // the program's game and state events on to them.
    shell = windowprogram::start(folder + "settings.qel", "None", [] {
      // A cheat file or state archive from an earlier run would fill the lists that the cases
      // expect to start from known contents.
      DeleteFileA(cheatFile().c_str());
      DeleteFileA((folder + "states/Mode1Png.vkz").c_str());
      // The database must be there at start for "Find Cheats..." to show.
      writeFile(databaseFile(), "");
      // Points the program's data folder at the test's own, where databaseFile() lies.
      dataFolders.program = [] { return molv::string{folder.c_str()}; };
      // With the warning on, its box could take the answer meant for the box about the damaged
      // cheat file.
      settings.emulator.warnOnUnverifiedGames = false;
      settings.path.cheats = (folder + "cheats/").c_str();
      settings.path.states = (folder + "states/").c_str();
      settings.path.saves = (folder + "states/").c_str();
    });
    tools = &shell->tools;
  }

  static auto openGame() -> void {
    // The queue is filled before openGame(), which takes the game from it.
    program.gameQueue = RecentGames::droppedQueue({game()});
    program.openGame();
    // A few frames, so that states carry a picture: the game runs while
    // the main window is in front.
    bring(shell->window);
    windowprogram::pump(500);
  }

  // Each case may run alone: the game is opened when it is not.
  static auto ensureGame() -> void {
    // Opening again would close the running game and start anew, so it is done just when no game
    // is loaded.
    if(!program.emulator->loaded()) openGame();
  }
  auto editor() -> CheatEditor& { return tools->cheatEditor; }
  auto cheatWindow() -> CheatWindow& { return tools->cheatWindow; }
};

TEST_F(ToolsRun, TheWindowShowsOnePanelAndKeepsOnlyTheDialogsOfThatTool) {
  auto& window = tools->toolsWindow;
  tools->show(-1);
  EXPECT_TRUE(shown(window));
  EXPECT_EQ(text(window->title()), "Tools");
  EXPECT_TRUE(tools->homePanel.visible());
  for(auto* panel : std::initializer_list<halvex::VerticalLayout*>{&tools->cheatFinder, &tools->cheatEditor,
                                                                  &tools->stateManager, &tools->manifestViewer})
    EXPECT_FALSE(panel->visible());
  EXPECT_FALSE(window.toolList->selected());
  EXPECT_EQ(window.toolList->itemCount(), 4u);
  EXPECT_EQ(text(window.toolList->item(2)->text()), "State Manager");
  // The home picture at a quarter of its opacity.
  auto picture = tools->homePanel.picture->icon();
  auto full = ToolPictures::home();
  auto at = [](const molv::image& image, uint32_t x, uint32_t y) {
    // A pixel lies at row times pitch plus column times stride. The caller shifts the value right
    // by 24 to keep the alpha.
    return image.read(image.data() + y * image.pitch() + x * image.stride());
  };
  EXPECT_EQ(at(full, 64, 20) >> 24, 255u);
  // A quarter of 255 is 63.75, cut to 63.
  EXPECT_EQ(at(picture, 64, 20) >> 24, 63u);

  tools->show(1);
  EXPECT_TRUE(tools->cheatEditor.visible());
  EXPECT_FALSE(tools->homePanel.visible());
  // Choosing a tool by index also selects its row in the list; the checks after the table rely on
  // that selection.
  EXPECT_EQ(window.toolList->selected().offset(), 1);

  struct Case {
    int index;
    bool cheatDialogsKept, stateWindowKept;
  };
  for(auto& c : {Case{1, true, false}, Case{2, false, true}, Case{0, false, false}, Case{3, false, false},
                 Case{-1, false, false}, Case{9, false, false}}) {
    // Each round shows all three dialogs again, so what is visible after show() was decided by
    // this index and not by the one before.
    for(auto* dialog : std::initializer_list<halvex::Window*>{&tools->cheatDatabase, &tools->cheatWindow,
                                                              &tools->stateWindow})
      (*dialog)->setVisible(true);
    tools->show(c.index);
    EXPECT_EQ(shown(tools->cheatDatabase), c.cheatDialogsKept) << c.index;
    EXPECT_EQ(shown(tools->cheatWindow), c.cheatDialogsKept) << c.index;
    EXPECT_EQ(shown(tools->stateWindow), c.stateWindowKept) << c.index;
    EXPECT_TRUE(shown(window)) << c.index;
  }
  // Index 9: no panel at all; -1 before it left the list's selection alone.
  EXPECT_FALSE(tools->homePanel.visible());
  EXPECT_FALSE(tools->manifestViewer.visible());
  EXPECT_EQ(window.toolList->selected().offset(), 3);

  // A click on a tool in the list shows its panel.
  bring(window);
  clickCell(window.toolList, 2, 0);
  // The click is handled while messages are pumped, so the panel is waited for and not read at
  // once.
  EXPECT_TRUE(pumpUntil([&] { return tools->stateManager.visible(); }));
  EXPECT_EQ(window.toolList->selected().offset(), 2);

  // Escape closes the window and the dialogs with it.
  tools->stateWindow->setVisible(true);
  // The state window was opened last. The Tools window is brought back to the front so that Escape
  // goes to it.
  bring(window);
  tap(VK_ESCAPE);
  EXPECT_TRUE(pumpUntil([&] { return !shown(window); }));
  EXPECT_FALSE(shown(tools->stateWindow));
}

TEST_F(ToolsRun, ADamagedCheatFileIsKeptThroughTheGamesOpenAndClose) {
  const std::string damaged = "cheat\n  name: Jump\n  code: 7e0dbe=09\ncheat name=\"unterminated\n";
  writeFile(cheatFile(), damaged);
  std::wstring seen;
  {
    // The box opens inside openGame(), so the answer has to be waiting before the call. The block
    // ends the driver before the next step.
    Answer answer(IDOK, seen);
    openGame();
    ASSERT_TRUE(answer.driver.done());
  }
  ASSERT_TRUE(program.emulator->loaded());
  // The well-formed Jump is not listed either: one broken node rejects the whole file.
  EXPECT_EQ(editor().cheats().size(), 0u);
  EXPECT_NE(narrow(seen).find("could not be read"), std::string::npos) << narrow(seen);
  program.closeGame();
  // The empty list is not written back on closing, so the user's text survives byte for byte.
  EXPECT_EQ(readFile(cheatFile()), damaged);
}

TEST_F(ToolsRun, OpeningAGameListsItsCheatsSortedAndFindButtonShows) {
  // The file is written while no game is open, because it is read when the game opens and written
  // again when it closes.
  writeFile(cheatFile(), "cheat\n  name: beta\n  code: 7e0001=01\n\ncheat\n  name: Alpha\n  code: 7e0002=02\n  enable\n\n"
                         "cheat\n  code: 7e0003=03\n\n");
  openGame();
  ASSERT_TRUE(program.emulator->loaded());
  // The file has beta, Alpha and a nameless cheat. The empty name sorts first and case is ignored,
  // so the enabled Alpha lands in row 1.
  EXPECT_EQ(names(editor().cheats()), (std::vector<std::string>{"", "Alpha", "beta"}));
  EXPECT_EQ(cellTexts(editor().cheatTable, 1), (std::vector<std::string>{"", "Alpha", "beta"}));
  EXPECT_TRUE(editor().cheatTable->item(1)->cell(0)->checked());
  EXPECT_EQ(editor().cheatTable->column(1)->sorting(), halvex::Sort::Ascending);
  // The empty database file written at the start is enough for the button to show: its presence
  // counts, not its contents.
  EXPECT_TRUE(editor().findButton->visible());
  EXPECT_FALSE(editor().editButton->enabled());
  EXPECT_FALSE(editor().removeButton->enabled());
}

TEST_F(ToolsRun, ACheatTypedIntoTheCheatWindowIsCheckedAndAddedInItsPlace) {
  tools->show(1);
  bring(tools->toolsWindow);
  press(editor().addButton);
  ASSERT_TRUE(pumpUntil([&] { return shown(cheatWindow()); }));
  EXPECT_EQ(text(cheatWindow()->title()), "Add Cheat");
  EXPECT_EQ(text(cheatWindow().acceptButton->text()), "Add");
  EXPECT_FALSE(cheatWindow().acceptButton->enabled());
  // The pale red background marks a name that cannot be accepted, here because it is empty.
  EXPECT_EQ(cheatWindow().nameField->backgroundColor(), (halvex::Color{255, 224, 224, 255}));

  // The name field has the focus.
  bring(cheatWindow());
  SetFocus(control(cheatWindow().nameField));
  typeText("  Jump ");
  // A name alone is not enough; the button waits for codes as well.
  EXPECT_FALSE(cheatWindow().acceptButton->enabled());
  press(cheatWindow().codesField);
  // Two codes on one line, the second a Game Genie code in capitals, and a
  // line break after them: refused, the window stays.
  typeText("7E0DBE=09+DD62-6DAD\n");
  // The button looks only for text in both fields. Whether the codes can be read is found out on
  // accepting, which is why the box comes after the press.
  EXPECT_TRUE(cheatWindow().acceptButton->enabled());
  std::wstring seen;
  {
    Answer answer(IDOK, seen);
    press(cheatWindow().acceptButton);
    ASSERT_TRUE(pumpUntil([&] { return answer.driver.done(); }, 5000));
  }
  EXPECT_NE(narrow(seen).find("Invalid code(s)"), std::string::npos) << narrow(seen);
  EXPECT_NE(narrow(seen).find("aaaaaa=cc?dd"), std::string::npos) << narrow(seen);
  EXPECT_TRUE(shown(cheatWindow()));
  // The refused cheat was not added: the three from the file are still the whole list.
  EXPECT_EQ(editor().cheats().size(), 3u);

  // Without the line break, Enter in the name field accepts.
  bring(cheatWindow());
  // The caret still stands behind the line break typed last, so one Backspace removes exactly
  // that.
  SetFocus(control(cheatWindow().codesField));
  tap(VK_BACK);
  pumpFor(100);
  SetFocus(control(cheatWindow().nameField));
  tap(VK_RETURN);
  ASSERT_TRUE(pumpUntil([&] { return !shown(cheatWindow()); }));
  // The blanks typed around Jump are gone, and it sorts behind beta because case is ignored.
  ASSERT_EQ(names(editor().cheats()), (std::vector<std::string>{"", "Alpha", "beta", "Jump"}));
  auto& added = editor().cheats()[3];
  // Codes are stored in one form: the first in lower case, and the Game Genie code decoded to
  // address 0082d3 with value 00.
  EXPECT_EQ(text(added.code), "7e0dbe=09+0082d3=00");
  // The added cheat is selected at its sorted place, so it can be edited or removed at once.
  EXPECT_EQ(selectedRows(editor().cheatTable), std::vector<int>{3});
  EXPECT_TRUE(editor().editButton->enabled());
  EXPECT_TRUE(editor().removeButton->enabled());
}

TEST_F(ToolsRun, EditingReplacesTheCheatItWasOpenedWithEvenWithoutAName) {
  bring(tools->toolsWindow);
  // The hand-written cheat without a name.
  clickCell(editor().cheatTable, 0, 1);
  ASSERT_EQ(selectedRows(editor().cheatTable), std::vector<int>{0});
  press(editor().editButton);
  ASSERT_TRUE(pumpUntil([&] { return shown(cheatWindow()); }));
  EXPECT_EQ(text(cheatWindow()->title()), "Edit Cheat");
  EXPECT_EQ(text(cheatWindow().acceptButton->text()), "Edit");
  EXPECT_EQ(text(cheatWindow().codesField->text()), "7e0003=03");
  bring(cheatWindow());
  SetFocus(control(cheatWindow().nameField));
  typeText("Zero");
  // Another row selected meanwhile does not become the target.
  bring(tools->toolsWindow);
  // Row 1 is Alpha at this point. Had the window gone by the current selection, Alpha would be
  // overwritten, which the checks after accepting rule out.
  clickCell(editor().cheatTable, 1, 1);
  ASSERT_EQ(selectedRows(editor().cheatTable), std::vector<int>{1});
  bring(cheatWindow());
  press(cheatWindow().acceptButton);
  ASSERT_TRUE(pumpUntil([&] { return !shown(cheatWindow()); }));
  // The nameless cheat was first; as Zero it moves to the end. The count stays at four, so it was
  // replaced and not added.
  EXPECT_EQ(names(editor().cheats()), (std::vector<std::string>{"Alpha", "beta", "Jump", "Zero"}));
  EXPECT_EQ(text(editor().cheats()[3].code), "7e0003=03");
  EXPECT_EQ(text(editor().cheats()[0].code), "7e0002=02");
  // The selection follows the edited cheat to its new row and leaves the one clicked meanwhile.
  EXPECT_EQ(selectedRows(editor().cheatTable), std::vector<int>{3});

  // Escape closes the window without a change.
  press(editor().editButton);
  ASSERT_TRUE(pumpUntil([&] { return shown(cheatWindow()); }));
  bring(cheatWindow());
  SetFocus(control(cheatWindow().nameField));
  // The typed letter would make the name differ, so an unchanged list shows that Escape dropped
  // the edit.
  typeText("x");
  tap(VK_ESCAPE);
  ASSERT_TRUE(pumpUntil([&] { return !shown(cheatWindow()); }));
  EXPECT_EQ(names(editor().cheats()), (std::vector<std::string>{"Alpha", "beta", "Jump", "Zero"}));
}

TEST_F(ToolsRun, CheckBoxesAndTheMasterSwitchDoNotOpenTheEditor) {
  bring(tools->toolsWindow);
  // Row 1 is beta, which is off in the file. The toggles that follow count from there.
  ASSERT_FALSE(editor().cheats()[1].enable);
  clickCheckBox(editor().cheatTable, 1);
  EXPECT_TRUE(editor().cheats()[1].enable);
  // Longer than the usual double-click time of 500 ms, so that the next click is a click of its
  // own and not the second half of a pair.
  pumpFor(700);
  clickCheckBox(editor().cheatTable, 1);
  EXPECT_FALSE(editor().cheats()[1].enable);
  pumpFor(700);
  // A double click on a check box toggles it and opens no editor.
  auto box = cellCentre(editor().cheatTable, 1, 0);
  RECT bounds{};
  bounds.left = LVIR_BOUNDS;
  SendMessageW(control(editor().cheatTable), LVM_GETSUBITEMRECT, 1, (LPARAM)&bounds);
  // The x comes from the row's left edge, to hit the box, and the y from the middle of the row.
  doubleClick(control(editor().cheatTable), bounds.left + 8, box.y);
  pumpFor(500);
  // From off, a double click ends at on, so it counts as one toggle. beta stays enabled from here,
  // and the file written in the last case has its enable line.
  EXPECT_TRUE(editor().cheats()[1].enable);
  EXPECT_FALSE(shown(cheatWindow()));
  // The order stays: the table is not rebuilt.
  EXPECT_EQ(names(editor().cheats()), (std::vector<std::string>{"Alpha", "beta", "Jump", "Zero"}));

  ASSERT_TRUE(editor().enableCheatsBox->checked());
  press(editor().enableCheatsBox);
  // The master switch changes the setting and the status message, and a second press brings both
  // back for the cases that follow.
  EXPECT_FALSE(settings.emulator.cheats.enable);
  EXPECT_EQ(text(program.statusMessage), "All cheat codes are disabled");
  press(editor().enableCheatsBox);
  EXPECT_TRUE(settings.emulator.cheats.enable);
  EXPECT_EQ(text(program.statusMessage), "Active cheat codes are enabled");

  // The name header flips its indicator; the rows stay.
  HWND header = (HWND)SendMessageW(control(editor().cheatTable), LVM_GETHEADER, 0, 0);
  RECT entry{};
  // The rectangle is in the header's own coordinates, so the click goes to the header window and
  // not to the table.
  SendMessageW(header, HDM_GETITEMRECT, 1, (LPARAM)&entry);
  click(header, (entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2);
  ASSERT_TRUE(pumpUntil([&] { return editor().cheatTable->column(1)->sorting() == halvex::Sort::Descending; }));
  EXPECT_EQ(cellTexts(editor().cheatTable, 1), (std::vector<std::string>{"Alpha", "beta", "Jump", "Zero"}));
}

TEST_F(ToolsRun, RemovingAsksOnceForTheSelectedCheats) {
  bring(tools->toolsWindow);
  clickCell(editor().cheatTable, 0, 1);
  clickCell(editor().cheatTable, 2, 1, true);
  // Rows 0 and 2 are Alpha and Jump. With two rows selected removing is possible but editing is
  // not, as the window takes one cheat.
  ASSERT_EQ(selectedRows(editor().cheatTable), (std::vector<int>{0, 2}));
  EXPECT_FALSE(editor().editButton->enabled());
  EXPECT_TRUE(editor().removeButton->enabled());
  std::wstring seen;
  {
    Answer answer(IDNO, seen);
    press(editor().removeButton);
    ASSERT_TRUE(pumpUntil([&] { return answer.driver.done(); }, 5000));
  }
  pumpFor(200);
  // No leaves the cheats as they were, and the selection too, so the second press asks about the
  // same two.
  EXPECT_EQ(editor().cheats().size(), 4u);
  {
    Answer answer(IDYES, seen);
    press(editor().removeButton);
    ASSERT_TRUE(pumpUntil([&] { return answer.driver.done(); }, 5000));
  }
  pumpFor(200);
  EXPECT_EQ(narrow(seen), "Are you sure you want to permanently remove the selected cheat(s)?");
  // Both went after a single Yes; beta and Zero are what the later cases find.
  EXPECT_EQ(names(editor().cheats()), (std::vector<std::string>{"beta", "Zero"}));
}

TEST_F(ToolsRun, TheFinderScansWorkRamThenAllMemoryInStepsAndMakesCodesOfARow) {
  auto& finder = tools->cheatFinder;
  ensureGame();
  tools->show(0);
  bring(tools->toolsWindow);
  press(finder.valueEdit);
  // The line break is typed as Enter, which starts the scan from the value field.
  typeText("0\n");
  ASSERT_TRUE(pumpUntil([&] { return !finder.scanning(); }, 20000));
  auto rows = finder.matchList->itemCount();
  ASSERT_GT(rows, 0u);
  // The scan stops after 4096 matches, a cap that a common value such as 0 can reach.
  EXPECT_LE(rows, 4096u);
  // The finder starts with work RAM as its region, so no match lies below 0x7e0000.
  for(auto& match : finder.search.matches()) ASSERT_GE(match.address, 0x7e0000u);
  EXPECT_EQ(text(finder.matchList->column(0)->text()), "Address");
  EXPECT_EQ(text(finder.matchList->item(0)->cell(1)->text()), "0x00 (0)");
  // A narrowing scan keeps a subset of them.
  press(finder.scanButton);
  ASSERT_TRUE(pumpUntil([&] { return !finder.scanning(); }, 20000));
  // The search goes through the kept addresses alone, so the list can shrink but not grow.
  EXPECT_LE(finder.matchList->itemCount(), rows);

  // Activating a row opens the cheat window with its code.
  auto first = finder.search.matches()[0];
  auto point = cellCentre(finder.matchList, 0, 0);
  doubleClick(control(finder.matchList), point.x, point.y);
  ASSERT_TRUE(pumpUntil([&] { return shown(cheatWindow()); }));
  EXPECT_TRUE(editor().visible());
  // A one-byte match of value 0 becomes address=00: a match at 0x7e0000 would give 7e0000=00.
  EXPECT_EQ(text(cheatWindow().codesField->text()), text(molv::string{molv::hex(first.address, 6), "=00"}));
  // The codes are filled in but the name is still empty, so the cheat cannot be added yet.
  EXPECT_FALSE(cheatWindow().acceptButton->enabled());
  cheatWindow()->setVisible(false);

  tools->show(0);
  bring(tools->toolsWindow);
  press(finder.clearButton);
  EXPECT_EQ(finder.matchList->itemCount(), 0u);
  // A long value and "All" from the keyboard: a value that hardly occurs has
  // the first scan go through all memory, showing its progress on the
  // button while the window keeps running.
  SetFocus(control(finder.sizeOption));
  // Two presses go from the first size to offset 2, the three-byte size that the value typed below
  // needs.
  tap(VK_DOWN);
  tap(VK_DOWN);
  // The keys arrive at the next pump, to the control focused then.
  pumpFor(150);
  SetFocus(control(finder.regionOption));
  tap(VK_DOWN);
  pumpFor(150);
  ASSERT_EQ(finder.sizeOption->selected().offset(), 2);
  ASSERT_EQ(finder.regionOption->selected().offset(), 1);
  press(finder.valueEdit);
  // Clears the 0 typed earlier. The further presses do nothing in an empty field, so the count
  // need not be exact.
  for(int n = 0; n < 4; n++) tap(VK_BACK);
  typeText("0xa5c3e1");
  bool sawProgress = false, sawLocked = false;
  halvex::Timer sampler;
  // Progress and locked controls exist only while the scan runs, so a timer samples them between
  // its steps and remembers whether either was seen.
  sampler.onActivate([&] {
    if(!finder.scanning()) return;
    sawProgress |= text(finder.scanButton->text()).back() == '%';
    sawLocked |= !finder.valueEdit->enabled() && !finder.scanButton->enabled();
  });
  sampler.setInterval(20);
  sampler->setEnabled(true);
  press(finder.scanButton);
  // sawProgress is part of the condition because scanning() is also false before the scan has
  // begun; waiting for that alone could end at once.
  ASSERT_TRUE(pumpUntil([&] { return sawProgress && !finder.scanning(); }, 120000));
  // Stopped before the checks, which read the flags its callback writes.
  sampler->setEnabled(false);
  EXPECT_TRUE(sawLocked);
  EXPECT_EQ(text(finder.scanButton->text()), "Scan");
  EXPECT_TRUE(finder.valueEdit->enabled());
  EXPECT_LE(finder.matchList->itemCount(), 4096u);
  for(auto& match : finder.search.matches()) {
    EXPECT_EQ(match.data, 0xa5c3e1u);
    // The upper eight bits are the bank and the lower sixteen the offset. In banks 00-3f and 80-bf
    // the scan leaves out offsets below 6000: 0x806000 may be a match, 0x805fff may not.
    uint32_t bank = match.address >> 16;
    if(bank < 0x40 || (bank >= 0x80 && bank < 0xc0)) {
      ASSERT_GE(match.address & 0xffff, 0x6000u) << match.address;
    }
  }

  // Opening a game starts the finder afresh.
  tools->cheatFinder.restart();
  // A restart clears the matches and puts size, region and value back to their first state.
  EXPECT_EQ(finder.matchList->itemCount(), 0u);
  EXPECT_EQ(finder.sizeOption->selected().offset(), 0);
  EXPECT_EQ(finder.regionOption->selected().offset(), 0);
  EXPECT_EQ(text(finder.valueEdit->text()), "");
}

TEST_F(ToolsRun, TheDatabaseOffersTheGamesCheatsAndAddsTheTickedOnes) {
  auto hashes = program.emulator->hashes();
  ASSERT_GE(hashes.size(), 1u);
  std::wstring seen;
  // An upper-case key is another key: no match, a box says so.
  std::string upper = text(hashes[0]);
  // The key is compared exactly, so changing the case of the hash's letters is enough to miss the
  // game.
  for(auto& c : upper) c = char(toupper(c));
  writeFile(databaseFile(), "cartridge sha256=" + upper + "\n  name: Mode 1\n");
  tools->show(1);
  {
    Answer answer(IDOK, seen);
    press(editor().findButton);
    // The box is the only sign of a failed lookup; the database window stays hidden.
    ASSERT_TRUE(pumpUntil([&] { return answer.driver.done(); }, 5000));
  }
  EXPECT_EQ(narrow(seen), "Sorry, no cheats were found for this game.");
  EXPECT_FALSE(shown(tools->cheatDatabase));

  writeFile(databaseFile(), "cartridge sha256=" + text(hashes[0]) + "\n  name: Mode 1 Picture\n"
                            "  cheat\n    description: Lives\n    code: 7e0dbe/00/09\n"
                            "  cheat\n    description: Both\n    code: 7e0dbe/01 + 7e0dbf/02\n");
  // The file was rewritten while the program ran and its new contents are found, so the lookup
  // does not rest on what was read earlier.
  press(editor().findButton);
  ASSERT_TRUE(pumpUntil([&] { return shown(tools->cheatDatabase); }));
  auto& list = tools->cheatDatabase.entryList;
  EXPECT_EQ(text(tools->cheatDatabase->title()), "Mode 1 Picture");
  ASSERT_EQ(list->itemCount(), 2u);
  EXPECT_FALSE(list->item(0)->checked());
  // The database writes address/value with blanks around the plus; the entry holds the editor's
  // form, with '=' and no blanks.
  EXPECT_EQ(text(list->item(1).property("code")), "7e0dbe=01+7e0dbf=02");
  bring(tools->cheatDatabase);
  press(tools->cheatDatabase.selectAllButton);
  EXPECT_TRUE(list->item(0)->checked() && list->item(1)->checked());
  press(tools->cheatDatabase.unselectAllButton);
  // Neither box may be ticked, hence the or inside the negation.
  EXPECT_FALSE(list->item(0)->checked() || list->item(1)->checked());
  press(tools->cheatDatabase.selectAllButton);
  press(tools->cheatDatabase.addCheatsButton);
  ASSERT_TRUE(pumpUntil([&] { return !shown(tools->cheatDatabase); }));
  // The added cheats are sorted in among beta and Zero and not put at the end.
  EXPECT_EQ(names(editor().cheats()), (std::vector<std::string>{"beta", "Both", "Lives", "Zero"}));
  // Three parts mean address, compare value and new value: 7e0dbe/00/09 becomes 7e0dbe=00?09.
  EXPECT_EQ(text(editor().cheats()[2].code), "7e0dbe=00?09");
  EXPECT_FALSE(editor().cheats()[2].enable);
  // Row 1 is Both, the later of the two entries in the database file.
  EXPECT_EQ(selectedRows(editor().cheatTable), std::vector<int>{1});

  // The next lookup starts unticked; Escape adds nothing.
  press(editor().findButton);
  ASSERT_TRUE(pumpUntil([&] { return shown(tools->cheatDatabase); }));
  EXPECT_FALSE(list->item(0)->checked());
  bring(tools->cheatDatabase);
  tap(VK_ESCAPE);
  ASSERT_TRUE(pumpUntil([&] { return !shown(tools->cheatDatabase); }));
  EXPECT_EQ(editor().cheats().size(), 4u);
}

TEST_F(ToolsRun, StatesAreAddedRenamedAndRemovedThroughTheStateWindow) {
  auto& manager = tools->stateManager;
  auto& window = tools->stateWindow;
  tools->show(2);
  // The archive was deleted at the start, and no case before this one saves a state.
  EXPECT_EQ(manager.stateList->itemCount(), 0u);
  EXPECT_EQ(manager.stateList->columnCount(), 2u);
  EXPECT_FALSE(manager.loadButton->enabled());
  EXPECT_FALSE(manager.previewCanvas->visible());
  bring(tools->toolsWindow);
  press(manager.addButton);
  ASSERT_TRUE(pumpUntil([&] { return shown(window); }));
  EXPECT_EQ(text(window->title()), "Add State");
  EXPECT_EQ(text(window.acceptButton->text()), "Add");
  EXPECT_FALSE(window.acceptButton->enabled());
  EXPECT_EQ(window.nameValue->backgroundColor(), (halvex::Color{255, 224, 224, 255}));
  bring(window);
  SetFocus(control(window.nameValue));
  typeText("Boss");
  // Enter in the name field accepts, as the button would.
  tap(VK_RETURN);
  ASSERT_TRUE(pumpUntil([&] { return !shown(window); }));
  // The name is stored with its category in front, while the list shows it without.
  ASSERT_TRUE(program.hasState("Managed/Boss"));
  ASSERT_EQ(cellTexts(manager.stateList, 0), std::vector<std::string>{"Boss"});
  EXPECT_EQ(selectedRows(manager.stateList), std::vector<int>{0});
  EXPECT_TRUE(manager.previewCanvas->visible());
  EXPECT_TRUE(manager.loadButton->enabled() && manager.renameButton->enabled());
  // The game's picture, not the black of no preview.
  auto preview = manager.previewCanvas->icon();
  ASSERT_EQ(preview.width(), 256u);
  bool picture = false;
  // Every fourth pixel in both directions is enough, and the search ends at the first that is not
  // black. The mask drops the alpha byte, which is set even in a black picture.
  for(uint32_t y = 0; y < 240 && !picture; y += 4) {
    for(uint32_t x = 0; x < 256 && !picture; x += 4) {
      picture = (preview.read(preview.data() + y * preview.pitch() + x * preview.stride()) & 0xffffff) != 0;
    }
  }
  EXPECT_TRUE(picture);

  // A second state, then the first renamed: not onto the second.
  bring(tools->toolsWindow);
  press(manager.addButton);
  ASSERT_TRUE(pumpUntil([&] { return shown(window); }));
  bring(window);
  SetFocus(control(window.nameValue));
  typeText("Start\n");
  ASSERT_TRUE(pumpUntil([&] { return !shown(window); }));
  ASSERT_EQ(cellTexts(manager.stateList, 0), (std::vector<std::string>{"Boss", "Start"}));
  // The selection moves to the state just added, so the first row has to be clicked again before
  // renaming.
  EXPECT_EQ(selectedRows(manager.stateList), std::vector<int>{1});
  bring(tools->toolsWindow);
  clickCell(manager.stateList, 0, 0);
  press(manager.renameButton);
  ASSERT_TRUE(pumpUntil([&] { return shown(window); }));
  EXPECT_EQ(text(window->title()), "Rename State");
  EXPECT_EQ(text(window.acceptButton->text()), "Rename");
  EXPECT_EQ(text(window.nameValue->text()), "Boss");
  EXPECT_TRUE(window.acceptButton->enabled());
  bring(window);
  SetFocus(control(window.nameValue));
  // Moves the caret behind "Boss", so that the four Backspaces take away the whole name.
  tap(VK_END);
  for(int n = 0; n < 4; n++) tap(VK_BACK);
  typeText("Start");
  // Managed/Start exists, and renaming onto it would overwrite that state.
  EXPECT_FALSE(window.acceptButton->enabled());
  // Enter must be held back by the same check as the disabled button: the window stays open and
  // nothing is renamed.
  tap(VK_RETURN);
  pumpFor(200);
  EXPECT_TRUE(shown(window));
  // Five presses remove "Start"; a free name then enables the button again.
  for(int n = 0; n < 5; n++) tap(VK_BACK);
  typeText("Final");
  EXPECT_TRUE(window.acceptButton->enabled());
  tap(VK_RETURN);
  ASSERT_TRUE(pumpUntil([&] { return !shown(window); }));
  EXPECT_FALSE(program.hasState("Managed/Boss"));
  EXPECT_TRUE(program.hasState("Managed/Final"));
  ASSERT_EQ(manager.stateList->itemCount(), 2u);
  ASSERT_EQ(selectedRows(manager.stateList).size(), 1u);
  // The row keeps the full name as a property, since its text lacks the category.
  EXPECT_EQ(text(manager.stateList->selected().property("name")), "Managed/Final");

  // Both removed after one question.
  bring(tools->toolsWindow);
  clickCell(manager.stateList, 0, 0);
  clickCell(manager.stateList, 1, 0, true);
  ASSERT_EQ(selectedRows(manager.stateList).size(), 2u);
  // A picture belongs to one state, so with two selected the preview goes away and removal is all
  // that remains enabled.
  EXPECT_FALSE(manager.previewCanvas->visible());
  EXPECT_FALSE(manager.loadButton->enabled());
  EXPECT_TRUE(manager.removeButton->enabled());
  std::wstring seen;
  {
    Answer answer(IDYES, seen);
    press(manager.removeButton);
    ASSERT_TRUE(pumpUntil([&] { return answer.driver.done(); }, 5000));
  }
  pumpFor(200);
  EXPECT_EQ(manager.stateList->itemCount(), 0u);
  // Both states are gone from the archive as well as from the list, after one question.
  EXPECT_FALSE(program.hasState("Managed/Final"));
  EXPECT_FALSE(program.hasState("Managed/Start"));

  // Quick states are neither added nor renamed here; a slot shows its name.
  ASSERT_TRUE(program.saveState("Quick/Slot 2"));
  SetFocus(control(manager.categoryOption));
  // The category list starts at Managed/; one press moves it to Quick/ and refills the table.
  tap(VK_DOWN);
  pumpFor(200);
  ASSERT_EQ(text(manager.selectedCategory()), "Quick/");
  EXPECT_FALSE(manager.addButton->visible());
  EXPECT_FALSE(manager.renameButton->visible());
  EXPECT_EQ(cellTexts(manager.stateList, 0), std::vector<std::string>{"Slot 2"});
  // A managed save is no event for the quick list.
  program.saveState("Managed/Other");
  // The count is still that of the one slot saved above; Managed/Other belongs to the other
  // category.
  EXPECT_EQ(manager.stateList->itemCount(), 1u);
}

TEST_F(ToolsRun, TheManifestViewerShowsTheCartridgesManifestAndWhereItCameFrom) {
  auto& viewer = tools->manifestViewer;
  tools->show(3);
  // Only a cartridge is loaded, so the list of media has one entry and its title and manifest are
  // number 0.
  ASSERT_EQ(viewer.manifestOption->itemCount(), 1u);
  EXPECT_EQ(text(viewer.manifestOption->item(0)->text()), text(program.emulator->titles()[0]));
  EXPECT_EQ(text(viewer.manifestView->text()), text(program.emulator->manifests()[0]));
  // Where it came from, as the system writes it.
  EXPECT_EQ(text(viewer.locationLabel->text()), text(molv::Path::shown(game())));
  EXPECT_FALSE(viewer.manifestView->editable());
  EXPECT_FALSE(viewer.manifestView->wordWrap());
  // Compares sizes first, so that equal positions exist in both pictures, then walks the pixels as
  // one run, which takes rows that follow each other without padding.
  auto same = [](const molv::image& a, const molv::image& b) {
    if(a.width() != b.width() || a.height() != b.height()) return false;
    for(uint32_t n = 0; n < a.width() * a.height(); n++) {
      if(a.read(a.data() + n * a.stride()) != b.read(b.data() + n * b.stride())) return false;
    }
    return true;
  };
  EXPECT_TRUE(same(viewer.typeIcon->icon(), ToolPictures::file()));
  // The entry's icon must agree with the program's own verdict, so the case holds whether or not
  // the game is a verified one.
  EXPECT_TRUE(same(viewer.manifestOption->item(0)->icon(), program.verified() ? ToolPictures::verified()
                                                                               : ToolPictures::unverified()));
  // Typing changes nothing.
  bring(tools->toolsWindow);
  press(viewer.manifestView);
  typeText("abc");
  // The view takes the click and the keys but is read-only, so the manifest is still the
  // program's.
  EXPECT_EQ(text(viewer.manifestView->text()), text(program.emulator->manifests()[0]));
}

TEST_F(ToolsRun, ClosingTheGameWritesTheCheatsAndHidesTheToolsWithTheirDialogs) {
  tools->show(1);
  // A dialog is opened on purpose, to show that closing the game hides it together with the
  // window.
  press(editor().addButton);
  ASSERT_TRUE(pumpUntil([&] { return shown(cheatWindow()); }));
  program.closeGame();
  EXPECT_FALSE(shown(tools->toolsWindow));
  EXPECT_FALSE(shown(cheatWindow()));
  // The file is in list order. beta has its enable line from the double click on its check box;
  // the others were left off and have none.
  EXPECT_EQ(readFile(cheatFile()),
            "cheat\n  name: beta\n  code: 7e0001=01\n  enable\n\n"
            "cheat\n  name: Both\n  code: 7e0dbe=01+7e0dbf=02\n\n"
            "cheat\n  name: Lives\n  code: 7e0dbe=00?09\n\n"
            "cheat\n  name: Zero\n  code: 7e0003=03\n\n");
  // The list emptied, the next close deletes the file.
  openGame();
  tools->show(1);
  bring(tools->toolsWindow);
  clickCell(editor().cheatTable, 0, 1);
  // The plain click before the loop starts a new selection with row 0, and the Ctrl clicks add the
  // remaining rows one at a time.
  for(int row = 1; row < int(editor().cheats().size()); row++) clickCell(editor().cheatTable, row, 1, true);
  std::wstring seen;
  {
    Answer answer(IDYES, seen);
    press(editor().removeButton);
    ASSERT_TRUE(pumpUntil([&] { return answer.driver.done(); }, 5000));
  }
  pumpFor(200);
  // The list must be empty before the game closes, as this decides between writing the file and
  // deleting it.
  EXPECT_EQ(editor().cheats().size(), 0u);
  program.closeGame();
  EXPECT_FALSE(exists(cheatFile()));
  // Ends the program shared by the whole suite, so no case that needs it can come after this one.
  program.quit();
}

}
