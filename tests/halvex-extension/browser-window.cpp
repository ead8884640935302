/*
 * Drives the browser dialog's window against a fake backend and a real folder tree, without a
 * screen. A test may call open, which runs a mode and comes back with the window still there to
 * act on, or drive, which queues a callback that plays the user inside the modal loop and returns
 * the dialog's response. A few tests go through BrowserDialog itself and reach the widgets by
 * their place in the layout. The window navigates by changing the request's path, and the backend
 * collects message boxes and hands out queued answers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <shellkit/localisation.hpp>

#include <halvex/extension/browser-dialog-window.hpp>

#include "../halvex-core/fake-backend.hpp"
#include "browser-fixture.hpp"
#include "dialog-driver.hpp"

using namespace halvex;
using Names = std::vector<std::string>;

namespace {

auto str(const molv::string& text) -> std::string { return {text.data(), text.size()}; }

struct HalvexBrowserWindow : BrowserTree {
  // Three folders and three files are the base of the expected row lists below, so another entry
  // here changes the lists and counts in many tests.
  HalvexBrowserWindow() {
    halvex::setBackend(&backend);
    shellkit::loadBuiltinTranslations();
    for(auto name : {"beta", "b.x", "c"}) folder(name);
    for(auto name : {"game.sfc", "other.sfc", "readme.txt"}) file(name);
    request.setPath(path());
  }
  // The body runs before the members are destroyed, so the window member is torn down when no
  // backend is set any more.
  ~HalvexBrowserWindow() override { halvex::setBackend(nullptr); }

  // A window for the mode, set up as run does it, its modal loop left at once.
  auto open(const char* mode) -> BrowserDialogWindow& {
    request.state.mode = mode;
    window = std::make_unique<BrowserDialogWindow>(request);
    // Set between construction and run, because run reads the saved flag; the path points into the
    // test's own tree.
    window->settingsPath = at("settings/browser-dialog.qel");
    response = window->run();
    return *window;
  }
  // Runs the window in the mode, doing what the user does while it is modal.
  auto drive(const char* mode, const std::function<void(BrowserDialogWindow&)>& user) -> BrowserDialogWindow::Response {
    request.state.mode = mode;
    window = std::make_unique<BrowserDialogWindow>(request);
    window->settingsPath = at("settings/browser-dialog.qel");
    // Queued before run is called, since run does not return until the modal loop has ended. The
    // handler ignores the window it is handed and passes on the BrowserDialogWindow, whose widgets
    // the callback needs.
    backend.modals.push_back([&, user](mWindow&) { user(*window); });
    return window->run();
  }
  auto rows() const -> Names {
    Names names;
    for(auto& item : window->fileList->items()) names.push_back(str(item->text()));
    return names;
  }
  // Gives a count and not a yes or no, so that a row listed twice also fails a test.
  auto listed(const char* name) const -> long {
    auto names = rows();
    return std::count(names.begin(), names.end(), name);
  }
  // Sets the state of each row, so rows that are not named lose their selection and an empty list
  // clears it all. doChange is then raised by hand, as the window has to react as it would to a
  // click.
  static auto select(BrowserDialogWindow& w, Names names) -> void {
    for(auto& item : w.fileList->items()) {
      item->setSelected(std::find(names.begin(), names.end(), str(item->text())) != names.end());
    }
    w.fileList->doChange();
  }

  // Members are destroyed in reverse order, so the window goes before the request it works on and
  // before the backend. Keep this order.
  fake::Backend backend;
  BrowserDialog request;
  std::unique_ptr<BrowserDialogWindow> window;
  BrowserDialogWindow::Response response;
};

}

TEST_F(HalvexBrowserWindow, OpenFileListsFoldersAndMatchesAndAcceptsOneFile) {
  request.setFilters({"Games|*.sfc", "Text|*.txt"});
  auto result = drive("openFile", [&](BrowserDialogWindow& w) {
    // The first filter is in force at the start. It holds for files and not for folders, so
    // readme.txt is missing while all three folders stay. Folders come first, and b.x precedes
    // beta because the dot sorts before the letter e.
    EXPECT_EQ(rows(), (Names{"b.x", "beta", "c", "game.sfc", "other.sfc"}));
    EXPECT_FALSE(w.acceptButton->enabled());
    // Another filter lists the folder again at once.
    w.filterCombo->item(1)->setSelected();
    w.filterCombo->doChange();
    EXPECT_EQ(rows(), (Names{"b.x", "beta", "c", "readme.txt"}));
    select(w, {"readme.txt"});
    EXPECT_TRUE(w.acceptButton->enabled());
    w.fileList->doActivate();
  });
  ASSERT_EQ(result.accepted.size(), 1u);
  EXPECT_EQ(result.accepted[0], at("readme.txt"));
  EXPECT_EQ(window->acceptButton->text(), "Open");
  EXPECT_EQ(window->window->geometry().width(), scaleX(640));
  EXPECT_EQ(window->window->geometry().height(), scaleY(480));
  EXPECT_TRUE(window->window->dismissable());
  // The window object outlives run, so its state after closing can still be read. The option combo
  // is hidden because the request was given no options.
  EXPECT_FALSE(window->window->visible());
  EXPECT_FALSE(window->optionCombo->visible());
}

TEST_F(HalvexBrowserWindow, DoubleClickOnAFolderEntersItAndTheUpButtonLeavesIt) {
  file("beta/inner.sfc");
  auto& w = open("openFile");
  select(w, {"beta"});
  w.fileList->doActivate();
  // Entering a folder writes the new path into the request as well as the edit field, so both have
  // to agree.
  EXPECT_EQ(request.path(), path("beta"));
  EXPECT_EQ(w.pathEdit->text(), path("beta"));
  EXPECT_EQ(rows(), (Names{"inner.sfc"}));
  w.upButton->doActivate();
  EXPECT_EQ(request.path(), path());
  EXPECT_TRUE(w.accepted.empty());
}

TEST_F(HalvexBrowserWindow, OpenFilesRefusesFoldersAmongSeveralRows) {
  auto result = drive("openFiles", [&](BrowserDialogWindow& w) {
    EXPECT_TRUE(w.fileList->multiSelect());
    // The folder c among two files spoils the whole selection. The activation is called directly
    // as well, so the test does not rest on the disabled button alone.
    select(w, {"game.sfc", "other.sfc", "c"});
    EXPECT_FALSE(w.acceptButton->enabled());
    w.acceptButton->doActivate();
    EXPECT_TRUE(w.accepted.empty());
    select(w, {});
    w.acceptButton->doActivate();
    EXPECT_TRUE(w.accepted.empty());
    select(w, {"game.sfc", "other.sfc"});
    w.acceptButton->doActivate();
  });
  EXPECT_EQ(result.accepted.size(), 2u);
  EXPECT_EQ(result.accepted[1], at("other.sfc"));
}

TEST_F(HalvexBrowserWindow, OpenFolderBrowsesNonMatchingFoldersAndReturnsMatchingOnes) {
  request.setFilters({"X|*.x"});
  auto result = drive("openFolder", [&](BrowserDialogWindow& w) {
    // In this mode the filter decides what can be returned, not what is shown. The folders beta
    // and c do not match *.x and are listed first for browsing; b.x matches and follows them.
    // Activating c therefore enters it, while activating b.x ends the dialog with it.
    EXPECT_EQ(rows(), (Names{"beta", "c", "b.x"}));
    EXPECT_EQ(str(w.fileList->item(2)->text()), "b.x");
    select(w, {"c"});
    w.fileList->doActivate();
    EXPECT_EQ(request.path(), path("c"));
    w.upButton->doActivate();
    select(w, {"b.x"});
    w.fileList->doActivate();
  });
  ASSERT_EQ(result.accepted.size(), 1u);
  EXPECT_EQ(result.accepted[0], at("b.x/"));
}

TEST_F(HalvexBrowserWindow, SaveFileAsksBeforeOverwritingOverItsOwnWindow) {
  request.setName("new.sfc");
  auto result = drive("saveFile", [&](BrowserDialogWindow& w) {
    EXPECT_EQ(w.nameEdit->text(), "new.sfc");
    EXPECT_TRUE(w.acceptButton->enabled());
    // Selecting a file copies its name into the field and selecting a folder empties it. With an
    // empty name, Enter must neither accept nor ask about overwriting.
    select(w, {"game.sfc"});
    EXPECT_EQ(w.nameEdit->text(), "game.sfc");
    select(w, {"beta"});
    EXPECT_EQ(w.nameEdit->text(), "");
    EXPECT_FALSE(w.acceptButton->enabled());
    w.nameEdit->doActivate();
    EXPECT_TRUE(backend.messages.empty());

    w.nameEdit.setText("game.sfc");
    w.nameEdit->doChange();
    // No leaves the dialog open with nothing accepted, so the same name can be tried again; Yes,
    // this time after Enter in the name field, lets the file through.
    backend.answers = {MessageWindow::Response::No};
    w.acceptButton->doActivate();
    EXPECT_EQ(backend.messages, (Names{"Overwrite file?|File already exists. Overwrite it?"}));
    EXPECT_TRUE(w.accepted.empty());
    backend.answers = {MessageWindow::Response::Yes};
    w.nameEdit->doActivate();
  });
  ASSERT_EQ(result.accepted.size(), 1u);
  EXPECT_EQ(result.accepted[0], at("game.sfc"));
  EXPECT_EQ(window->acceptButton->text(), "Save");
}

TEST_F(HalvexBrowserWindow, SelectFolderAcceptsTheShownFolderOrASelectedOne) {
  auto result = drive("selectFolder", [&](BrowserDialogWindow& w) {
    EXPECT_FALSE(w.filterCombo->visible());
    // With no row selected the shown folder itself is the answer, so the button starts out
    // enabled. A selected file takes that away until the selection is cleared again.
    EXPECT_TRUE(w.acceptButton->enabled());
    select(w, {"game.sfc"});
    EXPECT_FALSE(w.acceptButton->enabled());
    select(w, {});
    w.acceptButton->doActivate();
  });
  EXPECT_EQ(result.accepted[0], path());
  // A second window over the same request starts in the same folder, as the first run did not
  // change the path.
  result = drive("selectFolder", [&](BrowserDialogWindow& w) {
    select(w, {"c"});
    w.acceptButton->doActivate();
  });
  EXPECT_EQ(result.accepted[0], at("c/"));
  EXPECT_EQ(window->acceptButton->text(), "Select");
}

TEST_F(HalvexBrowserWindow, TypedNamesAreAcceptedOrSearchedFor) {
  file("xABy.sfc");
  file("a_b.sfc");
  auto& w = open("openFile");
  w.nameEdit.setText("ab");
  w.nameEdit->doActivate();
  // No file is called ab, so the text becomes a search: it is found inside xABy.sfc without regard
  // to case, while a_b.sfc does not contain it. The three folders stay listed.
  EXPECT_EQ(rows(), (Names{"b.x", "beta", "c", "xABy.sfc"}));
  EXPECT_TRUE(w.accepted.empty());
  w.searchButton->doActivate();
  EXPECT_EQ(rows().size(), 4u);
  w.refreshButton->doActivate();
  // Refreshing drops the search, so all three folders and five files are back.
  EXPECT_EQ(rows().size(), 8u);
  w.nameEdit.setText("game.sfc");
  w.nameEdit->doActivate();
  ASSERT_EQ(w.accepted.size(), 1u);
  EXPECT_EQ(w.accepted[0], at("game.sfc"));
}

TEST_F(HalvexBrowserWindow, ContextMenuOffersWhatTheSelectionAllows) {
  auto& w = open("openFile");
  struct Case { Names selected; bool create, rename, remove; };
  // Creating goes with an empty selection, renaming with exactly one row, deleting with one or
  // more.
  const Case cases[] = {
    {{}, true, false, false},
    {{"game.sfc"}, false, true, true},
    {{"game.sfc", "c"}, false, false, true},
  };
  w.fileList->setMultiSelect(true);
  for(auto& c : cases) {
    select(w, c.selected);
    w.fileList->doContext();
    EXPECT_EQ(w.createFolderItem->visible(), c.create) << c.selected.size();
    EXPECT_EQ(w.renameItem->visible(), c.rename) << c.selected.size();
    EXPECT_EQ(w.deleteItem->visible(), c.remove) << c.selected.size();
    EXPECT_TRUE(w.showHiddenItem->visible());
  }
  EXPECT_EQ(str(w.createFolderItem->text()), "Create Folder...");
  EXPECT_EQ(str(w.deleteItem->text()), "Delete...");

  // The list of drives offers no file actions and no new-folder button.
  w.setPath("");
  EXPECT_FALSE(w.newFolderButton->visible());
  select(w, {});
  w.fileList->doContext();
  EXPECT_FALSE(w.createFolderItem->visible());
  w.createFolderItem->doActivate();
  EXPECT_TRUE(backend.modals.empty());
  w.setPath(path());
  EXPECT_TRUE(w.newFolderButton->visible());
}

TEST_F(HalvexBrowserWindow, CreateFolderTakesOneValidNameFromTheNameDialog) {
  auto& w = open("openFile");
  // Just queues the user's part: the handler runs when the next activation opens the name dialog,
  // so type has to come before that activation.
  auto type = [&](const char* name) {
    backend.modals.push_back([name](mWindow& dialog) {
      EXPECT_EQ(dialog.title(), "Create Folder");
      EXPECT_EQ(widget<mLabel>(dialog, {0}).text(), "Enter a new-folder name:");
      auto& field = widget<mLineEdit>(dialog, {1, 1});
      field.setText(name);
      field.doActivate();
    });
  };
  type("fresh");
  w.newFolderButton->doActivate();
  EXPECT_TRUE(has("fresh"));
  EXPECT_EQ(listed("fresh"), 1);

  // A slash would reach into another folder, two dots name the parent, and Windows accepts neither
  // a trailing dot nor the device name CON. The messages are cleared each round so that the size
  // check sees one name's error.
  for(auto bad : {"a/b", "..", "trailing.", "CON"}) {
    type(bad);
    w.createFolderItem->doActivate();
    ASSERT_EQ(backend.messages.size(), 1u) << bad;
    EXPECT_EQ(backend.messages[0], "Error|This name cannot be used.");
    backend.messages.clear();
  }
  EXPECT_FALSE(has("a"));
  // The name is valid this time but taken, so the failure comes from creating the folder and
  // carries another message.
  type("fresh");
  w.createFolderItem->doActivate();
  EXPECT_EQ(backend.messages, (Names{"Error|Failed to create folder."}));
}

TEST_F(HalvexBrowserWindow, RenameReportsFailuresAndIgnoresTheSameName) {
  auto& w = open("openFile");
  auto type = [&](const char* name, const char* title) {
    backend.modals.push_back([=](mWindow& dialog) {
      EXPECT_EQ(dialog.title(), title);
      auto& field = widget<mLineEdit>(dialog, {1, 1});
      field.setText(name);
      field.doActivate();
    });
  };
  select(w, {"game.sfc"});
  // Entering the old name again must be silent. The message list compared after the second attempt
  // holds a single entry, which shows that the first added none.
  type("game.sfc", "Rename game.sfc");
  w.renameItem->doActivate();
  type("other.sfc", "Rename game.sfc");
  w.renameItem->doActivate();
  EXPECT_EQ(backend.messages, (Names{"Error|Failed to rename file."}));
  EXPECT_TRUE(has("game.sfc"));
  select(w, {"c"});
  type("beta", "Rename c");
  w.renameItem->doActivate();
  EXPECT_EQ(backend.messages.back(), "Error|Failed to rename folder.");
  select(w, {"game.sfc"});
  type("renamed.sfc", "Rename game.sfc");
  w.renameItem->doActivate();
  EXPECT_TRUE(has("renamed.sfc"));
  EXPECT_FALSE(has("game.sfc"));
  EXPECT_EQ(rows(), (Names{"b.x", "beta", "c", "other.sfc", "readme.txt", "renamed.sfc"}));
}

TEST_F(HalvexBrowserWindow, DeleteAsksFirstAndRemovesOnlyTheSelection) {
  // A nested file makes c a folder that is not empty, so deleting it has to work through its
  // contents.
  file("c/deep/inside.txt");
  auto& w = open("openFile");
  w.fileList->setMultiSelect(true);
  select(w, {"c"});
  backend.answers = {MessageWindow::Response::No};
  w.deleteItem->doActivate();
  EXPECT_EQ(backend.messages, (Names{"Delete Selected|Are you sure you want to permanently delete the selected item?"}));
  EXPECT_TRUE(has("c/deep/inside.txt"));

  backend.messages.clear();
  select(w, {"c", "game.sfc"});
  backend.answers = {MessageWindow::Response::Yes};
  w.deleteItem->doActivate();
  EXPECT_EQ(backend.messages, (Names{"Delete Selected|Are you sure you want to permanently delete the selected items?"}));
  EXPECT_FALSE(has("c"));
  EXPECT_FALSE(has("game.sfc"));
  EXPECT_EQ(rows(), (Names{"b.x", "beta", "other.sfc", "readme.txt"}));
}

TEST_F(HalvexBrowserWindow, ShowHiddenIsReadAtStartAndSavedOnToggle) {
  // Hidden files are marked by a leading dot on Unix-like systems and by an attribute on Windows,
  // hence both the name and the call to hide.
  file(".hidden.sfc");
  hide(".hidden.sfc");
  file("settings/browser-dialog.qel", "BrowserDialog\n  ShowHidden:false\n");
  auto& w = open("openFile");
  EXPECT_FALSE(w.showHiddenItem->checked());
  EXPECT_EQ(listed(".hidden.sfc"), 0);
  // No file matches zzz, so the hidden file could not turn up after the toggle if the search were
  // still in force.
  w.nameEdit.setText("zzz");
  w.searchButton->doActivate();
  w.showHiddenItem->setChecked(true);
  w.showHiddenItem->doToggle();
  EXPECT_EQ(read("settings/browser-dialog.qel"), "BrowserDialog\n  ShowHidden:true\n");
  // Listed again at once, without the search.
  EXPECT_EQ(listed(".hidden.sfc"), 1);
}

TEST_F(HalvexBrowserWindow, ACancelWaitingBeforeTheModalLoopIsNotLost) {
  request.state.mode = "openFile";
  BrowserDialogWindow w(request);
  // Stands for a click that is already waiting when run starts. The cancel is handled before the
  // modal loop, and entering the loop afterwards would lose it.
  backend.pending = [&] { w.cancelButton->doActivate(); };
  bool looped = false;
  backend.modals.push_back([&](mWindow&) { looped = true; });
  auto result = w.run();
  EXPECT_FALSE(looped);
  EXPECT_TRUE(result.accepted.empty());
  // The handler was not used and refers to the local looped, so it is dropped from the queue
  // before that variable goes out of scope.
  backend.modals.clear();
}

TEST_F(HalvexBrowserWindow, ModesSetTheirTitleAndFollowTheFolder) {
  file("sub/x.sfc");
  backend.modals.push_back([&](mWindow& dialog) {
    EXPECT_EQ(dialog.title(), "Open File");
    auto& edit = widget<mLineEdit>(dialog, {0, 0});
    edit.setText(path("sub"));
    edit.doActivate();
    dialog.doClose();
  });
  EXPECT_EQ(request.openFile(), "");
  EXPECT_EQ(request.title(), "Open File");
  EXPECT_EQ(request.path(), path("sub"));
  backend.modals.push_back([&](mWindow& dialog) { dialog.doClose(); });
  EXPECT_EQ(request.saveFile(), "");
  // openFile filled in the title, and saveFile keeps it: a mode sets its own title just when none
  // is set.
  EXPECT_EQ(request.title(), "Open File");

  // An emptied filter list shows "All" and matches everything.
  request.setFilters({}).setTitle("").setPath(path());
  backend.modals.push_back([&](mWindow& dialog) {
    auto& combo = widget<mComboButton>(dialog, {2, 0});
    EXPECT_EQ(combo.itemCount(), 1u);
    EXPECT_EQ(combo.item(0)->text(), "All");
    dialog.doClose();
  });
  EXPECT_TRUE(request.openFiles().empty());
  EXPECT_EQ(request.title(), "Open Files");
  EXPECT_EQ(request.filters().size(), 1u);
  EXPECT_EQ(request.filters()[0], "All|*");
  EXPECT_EQ(request.option(), "");
}

TEST_F(HalvexBrowserWindow, TheChosenOptionComesBack) {
  request.setOptions({"Auto", "NTSC", "PAL"});
  backend.modals.push_back([&](mWindow& dialog) {
    auto& combo = widget<mComboButton>(dialog, {2, 3});
    EXPECT_TRUE(combo.visible());
    combo.item(2)->setSelected();
    combo.doChange();
    dialog.doClose();
  });
  // The dialog is closed without accepting anything, and the chosen option is still stored in the
  // request.
  request.selectFolder();
  EXPECT_EQ(request.option(), "PAL");
}

#if defined(_WIN32)
TEST_F(HalvexBrowserWindow, AFailedDeleteAsksWhetherToGoOn) {
  // The name sorts before game.sfc, so the delete that fails is the first one tried. Without write
  // permission the file is read-only, which stops its deletion on Windows; on Unix-like systems
  // the folder's permissions decide.
  file("a-locked.txt");
  std::filesystem::permissions(root / "a-locked.txt", std::filesystem::perms::owner_read);
  auto& w = open("openFile");
  w.fileList->setMultiSelect(true);
  select(w, {"a-locked.txt", "game.sfc"});
  // Yes answers the question before deleting, No the warning after the first failure.
  backend.answers = {MessageWindow::Response::Yes, MessageWindow::Response::No};
  w.deleteItem->doActivate();
  ASSERT_EQ(backend.messages.size(), 2u);
  EXPECT_EQ(backend.messages[1], "Warning|Failed to delete a-locked.txt. Continue trying to remove remaining items?");
  // No ends the loop: the next row stays, and the folder is listed again.
  EXPECT_TRUE(has("a-locked.txt"));
  EXPECT_TRUE(has("game.sfc"));
  EXPECT_EQ(listed("a-locked.txt"), 1);
}
#endif
