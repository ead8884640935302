// The toolkit's own dialogs (file browser, name dialog, About box) on real
// windows with the Windows backend, driven by real messages and injected
// input from timers that fire inside their modal loops.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <shellkit/localisation.hpp>

#include <halvex/extension/about-dialog.hpp>
#include <halvex/extension/browser-dialog-window.hpp>
#include <halvex/extension/name-dialog.hpp>
#include <halvex/windows/backend.hpp>
#include <halvex/windows/control-peers.hpp>
#include <halvex/windows/windows-peers.hpp>

#include "../halvex-extension/browser-fixture.hpp"
#include "gui.hpp"

using namespace halvex;
using namespace gui;
using Names = std::vector<std::string>;

namespace {

auto str(const molv::string& text) -> std::string { return {text.data(), text.size()}; }
// Widens char by char without decoding, so it gives the right text for ASCII only. The names and
// titles passed to it here must stay within that.
auto wide(const std::string& text) -> std::wstring { return {text.begin(), text.end()}; }
// Null while the widget has no peer, so callers need a window whose handle already exists.
auto hwndOf(const Widget& widget) -> HWND { return widget->peer() ? (HWND)((pWidget*)widget->peer())->handle() : nullptr; }
auto hwndOf(const Window& window) -> HWND { return (HWND)window->handle(); }

// A click at the middle of a control.
auto press(const Widget& widget) -> void {
  // A client rectangle starts at 0,0, so half of right and half of bottom is the middle in the
  // control's own coordinates.
  RECT rc{};
  GetClientRect(hwndOf(widget), &rc);
  click(hwndOf(widget), rc.right / 2, rc.bottom / 2);
}

// The text and the owner of a message box, as the driver saw them.
struct Seen {
  std::wstring text;
  HWND owner = nullptr;
  // Starts true so that a test expecting a disabled owner cannot pass unless a box was really
  // seen.
  bool ownerEnabled = true;
};

// Answers the next message box, remembering what it showed.
auto answer(Seen& seen, int button, HWND skip = nullptr) -> std::unique_ptr<Driver> {
  // The driver keeps a reference to seen, so seen must outlive it. The tests declare the Seen
  // first and the driver after it, which destroys them in the right order.
  return std::make_unique<Driver>([&seen, button](HWND box) {
    seen.text = textOf(GetDlgItem(box, 0xffff));
    seen.owner = GetWindow(box, GW_OWNER);
    // Also false when the box has no owner, so a test of this flag needs the owner compared as
    // well.
    seen.ownerEnabled = seen.owner && IsWindowEnabled(seen.owner);
    // Posted rather than sent, so the box handles the button in its own loop after this callback
    // has returned.
    PostMessageW(box, WM_COMMAND, button, 0);
  }, L"#32770", nullptr, [skip](HWND box) { return box != skip; });
}

// The entries of an open popup menu; a separator reads "".
auto entries(const PopupMenu& menu) -> Names {
  // Asks the native menu itself, so the result is what the user would see. An invalid handle gives
  // a count of -1, which leaves the list empty.
  auto handle = (HMENU)((pPopupMenu*)menu->peer())->handle;
  Names names;
  for(int n = 0; n < GetMenuItemCount(handle); n++) {
    // Zeroed, so a separator, which has no text to copy, reads as an empty string. Longer entries
    // are cut at 63 characters.
    wchar_t text[64] = {};
    GetMenuStringW(handle, n, text, 64, MF_BYPOSITION);
    names.emplace_back(text, text + wcslen(text));
  }
  return names;
}

// Closes an open popup menu, choosing the entry of that text if there is one.
auto choose(const PopupMenu& menu, const std::string& entry) -> void {
  auto names = entries(menu);
  auto at = std::find(names.begin(), names.end(), entry);
  if(at != names.end()) {
    // WM_MENUCOMMAND carries the zero-based position and the menu handle. In "Rename...",
    // "Delete...", "", "Show Hidden", choosing "Delete..." posts position 1. Separators count as
    // positions, which is why entries keeps them.
    PostMessageW(((wPopupMenu*)menu->peer())->hwnd, WM_MENUCOMMAND, at - names.begin(), (LPARAM)((pPopupMenu*)menu->peer())->handle);
  }
  EndMenu();
}

// Fixture holding a small folder tree, the request and the window under test. A test calls run
// with its steps as a lambda; the lambda executes inside the dialog's modal loop and uses the
// helpers below, which read the live list. Those helpers dereference window, so they are valid
// only once run has created it.
struct BrowserDialogs : BrowserTree {
  // Runs once before the first test of the suite, because the backend must be chosen before any
  // widget is created.
  static void SetUpTestSuite() {
    setBackend(&windowsBackend());
    shellkit::loadBuiltinTranslations();
  }
  BrowserDialogs() {
    // Two folders, two games whose extensions differ only in case, and one file the game filters
    // leave out. The expected listings below depend on exactly these names.
    for(auto name : {"beta", "c"}) folder(name);
    for(auto name : {"GAME.SFC", "other.sfc", "readme.txt"}) file(name);
    request.setPath(path());
  }

  // Runs the window in the mode; the user acts once it is modal and ends
  // with a click on a button. A window still open afterwards is closed, so
  // that a failed step cannot hang the test.
  auto run(const char* mode, std::function<void(BrowserDialogWindow&, HWND)> user) -> BrowserDialogWindow::Response {
    request.state.mode = mode;
    // The request must be complete by now, mode included. The window stays in the fixture after
    // run returns, so a test can still look at it; the next call to run replaces it.
    window = std::make_unique<BrowserDialogWindow>(request);
    // Set before the window runs, so that its settings path lies in the test's own tree.
    window->settingsPath = at("settings/browser-dialog.qel");
    auto& w = *window;
    Driver driver([&](HWND hwnd) {
      SetForegroundWindow(hwnd);
      // Injected keys go to the foreground window, so the user's steps must not start before this
      // one has become it.
      pumpUntil([&] { return GetForegroundWindow() == hwnd; });
      user(w, hwnd);
      pumpUntil([&] { return !w.window->modal(); });
      if(w.window->modal()) PostMessageW(hwnd, WM_CLOSE, 0, 0);
    }, nullptr, nullptr, [&](HWND hwnd) { return w.window->peer() && hwnd == hwndOf(w.window) && w.window->modal(); });
    return w.run();
  }

  auto rows() const -> Names {
    Names names;
    for(auto& item : window->fileList->items()) names.push_back(str(item->text()));
    return names;
  }
  auto listed(const std::string& name) const -> bool {
    auto names = rows();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  // The middle of a row's label in the list.
  auto rowPoint(const std::string& name) const -> POINT {
    auto names = rows();
    // The name must be listed. For a missing one the index equals the row count, and the list has
    // no such item to measure.
    auto index = int(std::find(names.begin(), names.end(), name) - names.begin());
    RECT rc{};
    // LVM_GETITEMRECT reads the wanted part from rc.left before it overwrites the rectangle, so
    // this must be set ahead of the message.
    rc.left = LVIR_LABEL;
    SendMessageW(list(), LVM_GETITEMRECT, index, (LPARAM)&rc);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  auto list() const -> HWND { return hwndOf(window->fileList); }
  auto clickRow(const std::string& name) const -> void { auto p = rowPoint(name); click(list(), p.x, p.y); }
  // A first row alone, the others added with Control.
  auto selectRows(const Names& names) const -> void {
    // The names must differ from each other: a second click with Control on the same row would
    // take it out of the selection again.
    for(size_t n = 0; n < names.size(); n++) {
      auto p = rowPoint(names[n]);
      if(n == 0) click(list(), p.x, p.y);
      else controlClick(list(), p.x, p.y);
    }
    // Only waits; the outcome is not reported here, so a test that depends on the selection checks
    // it itself.
    pumpUntil([&] { return window->fileList->selectedItems().size() == names.size(); });
  }
  auto selected() const -> Names {
    Names names;
    for(auto& item : window->fileList->selectedItems()) names.push_back(str(item->text()));
    return names;
  }
  // Opens the context menu over a row (or the empty list below the rows)
  // and hands it to what; the menu is closed afterwards.
  auto contextMenu(const std::string& row, std::function<void(const PopupMenu&)> what) -> void {
    POINT p{8, 0};
    if(row.size()) {
      p = rowPoint(row);
    } else {
      RECT rc{};
      GetClientRect(list(), &rc);
      // Eight pixels above the lower edge, which is empty only as long as the rows do not fill the
      // list.
      p.y = rc.bottom - 8;
    }
    bool done = false;
    // The menu's own window is not one of the thread's.
    auto open = [](HWND) {
      // #32768 is the window class of Windows menus. The window handed to the predicate is
      // ignored; a visible menu is the whole condition.
      HWND menu = FindWindowW(L"#32768", nullptr);
      return menu && IsWindowVisible(menu);
    };
    Driver menu([&](HWND) {
      what(window->contextMenu);
      EndMenu();
      done = true;
    }, nullptr, nullptr, open);
    rightClick(list(), p.x, p.y);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(pumpUntil([&] { return done; }, 3000)) << row;
    // Leaves time for messages posted by what, such as the choice made in choose, to be handled.
    pumpFor(100);
  }
  // Types into the name dialog of that title and presses Enter.
  auto nameDialog(const std::string& title, const std::string& name) -> std::unique_ptr<Driver> {
    // Must be created before the action that opens the dialog, since that dialog's loop is where
    // it does its typing. The name is captured by value because the driver outlives this call.
    return std::make_unique<Driver>([name](HWND dialog) {
      SetForegroundWindow(dialog);
      pumpUntil([&] { return GetForegroundWindow() == dialog; });
      // Empties the focused edit first, as a rename starts with the old name in it.
      SetWindowTextW(GetFocus(), L"");
      type(name);
      tap(VK_RETURN);
    }, nullptr, wide(title).c_str());
  }

  // Declared before window, so it is destroyed after it. The window works on this same object,
  // which is how the tests can follow request.path() while the dialog is open.
  BrowserDialog request;
  std::unique_ptr<BrowserDialogWindow> window;
};

}

TEST_F(BrowserDialogs, OpenFileFiltersListsEntersFoldersAndGoesUp) {
  file("a.x");
  file("ab.x");
  file("beta/inner.sfc");
  // Matching keeps case, so a filter lists each spelling it takes.
  request.setFilters({"Games|*.sfc:*.SFC", "One letter|?.x", "Lower case|*.sfc"});
  auto result = run("openFile", [&](BrowserDialogWindow& w, HWND) {
    // Folders come before files. The filter drops readme.txt, a.x and ab.x, but leaves folders
    // alone.
    EXPECT_EQ(rows(), (Names{"beta", "c", "GAME.SFC", "other.sfc"}));
    EXPECT_FALSE(IsWindowEnabled(hwndOf(w.acceptButton)));

    // The listing is drawn: text in the row, none below the last row.
    RedrawWindow(list(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    pumpFor(100);
    RECT row{};
    row.left = LVIR_LABEL;
    // Row 2 is GAME.SFC, after the folders beta and c.
    SendMessageW(list(), LVM_GETITEMRECT, 2, (LPARAM)&row);
    RECT client{};
    GetClientRect(list(), &client);
    // Taken 4 pixels in from the lower right corner, where no text is expected, as the colour the
    // other pixels are compared with.
    auto background = pixel(list(), client.right - 4, client.bottom - 4);
    int ink = 0, below = 0;
    for(int y = row.top; y < row.bottom; y++) for(int x = row.left; x < row.right; x++) ink += pixel(list(), x, y) != background;
    // The lower edge of row 2 is the top of row 3, so four row heights further down lies the place
    // of row 7. The list has only rows 0 to 3, so that band must be plain background.
    for(int y = row.bottom + 4 * (row.bottom - row.top); y < row.bottom + 5 * (row.bottom - row.top); y++) {
      for(int x = row.left; x < row.right; x++) below += pixel(list(), x, y) != background;
    }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(below, 0);

    // A double click enters a folder; the up button leaves it.
    auto p = rowPoint("beta");
    doubleClick(list(), p.x, p.y);
    EXPECT_TRUE(pumpUntil([&] { return request.path() == path("beta"); }));
    EXPECT_EQ(rows(), (Names{"inner.sfc"}));
    EXPECT_EQ(str(w.pathEdit->text()), str(path("beta")));
    press(w.upButton);
    EXPECT_TRUE(pumpUntil([&] { return request.path() == path(); }));

    // Another filter lists the folder again at once; the question mark takes one letter.
    SetFocus(hwndOf(w.filterCombo));
    tap(VK_DOWN);
    // The pattern ?.x takes a.x and refuses ab.x, which has two letters before the dot.
    EXPECT_TRUE(pumpUntil([&] { return rows() == Names{"beta", "c", "a.x"}; })) << rows().size();
    tap(VK_DOWN);
    EXPECT_TRUE(pumpUntil([&] { return rows() == Names{"beta", "c", "other.sfc"}; })) << rows().size();
    // Two steps up lead from the third filter back to the first, the only one that lists GAME.SFC.
    tap(VK_UP);
    tap(VK_UP);
    EXPECT_TRUE(pumpUntil([&] { return listed("GAME.SFC"); }));

    // Up from a drive root shows the drives, with no new-folder button.
    SetWindowTextW(hwndOf(w.pathEdit), L"C:/");
    SetFocus(hwndOf(w.pathEdit));
    tap(VK_RETURN);
    EXPECT_TRUE(pumpUntil([&] { return request.path() == "C:/"; }));
    press(w.upButton);
    EXPECT_TRUE(pumpUntil([&] { return request.path() == ""; }));
    EXPECT_FALSE(IsWindowVisible(hwndOf(w.newFolderButton)));
    // Needs a machine with a C: drive. The message tests the row count first, so an empty list
    // does not break the failure report.
    EXPECT_TRUE(listed("C:/")) << (rows().size() ? rows()[0] : "");
    // Typing the path is the way back from the drives into the test folder, which the final
    // selection needs.
    SetWindowTextW(hwndOf(w.pathEdit), wide(str(path())).c_str());
    SetFocus(hwndOf(w.pathEdit));
    tap(VK_RETURN);
    EXPECT_TRUE(pumpUntil([&] { return listed("GAME.SFC"); }));
    EXPECT_TRUE(IsWindowVisible(hwndOf(w.newFolderButton)));

    clickRow("GAME.SFC");
    EXPECT_TRUE(pumpUntil([&] { return IsWindowEnabled(hwndOf(w.acceptButton)); }));
    press(w.acceptButton);
  });
  // An ASSERT, since the next line reads the first element.
  ASSERT_EQ(result.accepted.size(), 1u);
  EXPECT_EQ(result.accepted[0], at("GAME.SFC"));
  EXPECT_FALSE(IsWindowVisible(hwndOf(window->window)));
}

TEST_F(BrowserDialogs, TypedSearchKeepsNamesHoldingItInAnyCase) {
  for(auto name : {"xABy.sfc", "Abc.sfc", "a_b.sfc"}) file(name);
  auto result = run("openFile", [&](BrowserDialogWindow& w, HWND) {
    EXPECT_EQ(GetFocus(), hwndOf(w.nameEdit));
    type("ab");
    tap(VK_RETURN);
    // GAME.SFC does not hold "ab", so its disappearance shows that the search has taken effect
    // before the other names are checked.
    EXPECT_TRUE(pumpUntil([&] { return !listed("GAME.SFC"); }));
    EXPECT_TRUE(listed("xABy.sfc"));
    EXPECT_TRUE(listed("Abc.sfc"));
    // The underscore separates the two letters, so "ab" is not found in this name.
    EXPECT_FALSE(listed("a_b.sfc"));
    // Refreshing drops the search and lists the whole folder again, which brings a_b.sfc back.
    press(w.refreshButton);
    EXPECT_TRUE(pumpUntil([&] { return listed("a_b.sfc"); }));
    press(w.cancelButton);
  });
  EXPECT_TRUE(result.accepted.empty());
}

TEST_F(BrowserDialogs, EachModeEnablesAcceptForItsSelections) {
  // The name is what the edit should hold afterwards and is compared for saveFile only. Each case
  // needs at least one row, because the failure message prints the first.
  struct Case { const char* mode; Names rows; bool enabled; const char* name; };
  const Case cases[] = {
    {"openFile", {"c"}, true, ""},
    {"openFiles", {"GAME.SFC", "other.sfc"}, true, ""},
    {"openFiles", {"GAME.SFC", "c"}, false, ""},
    {"saveFile", {"GAME.SFC"}, true, "GAME.SFC"},
    {"saveFile", {"c"}, false, ""},
    {"selectFolder", {"GAME.SFC"}, false, ""},
    {"selectFolder", {"c"}, true, ""},
  };
  for(auto& c : cases) {
    auto result = run(c.mode, [&](BrowserDialogWindow& w, HWND) {
      selectRows(c.rows);
      EXPECT_EQ(selected().size(), c.rows.size()) << c.mode;
      // Waits for the expected state instead of reading it once, since the button may follow the
      // selection a little later.
      EXPECT_TRUE(pumpUntil([&] { return bool(IsWindowEnabled(hwndOf(w.acceptButton))) == c.enabled; })) << c.mode << " " << c.rows[0];
      if(std::string(c.mode) == "saveFile") { EXPECT_EQ(textOf(hwndOf(w.nameEdit)), wide(c.name)); }
      press(w.cancelButton);
    });
    EXPECT_TRUE(result.accepted.empty()) << c.mode;
  }
}

TEST_F(BrowserDialogs, ContextMenuOffersWhatTheSelectionAllows) {
  struct Case { Names selection; std::string over; Names menu; };
  // The case without a selection comes first, while nothing has been selected yet. In the others
  // the row under the pointer belongs to the selection, so the right click keeps it. Rename is
  // offered for one item but not for two.
  const Case cases[] = {
    {{}, "", {"Create Folder...", "", "Show Hidden"}},
    {{"GAME.SFC"}, "GAME.SFC", {"Rename...", "Delete...", "", "Show Hidden"}},
    {{"GAME.SFC", "c"}, "c", {"Delete...", "", "Show Hidden"}},
  };
  run("openFiles", [&](BrowserDialogWindow& w, HWND) {
    for(auto& c : cases) {
      if(c.selection.size()) selectRows(c.selection);
      contextMenu(c.over, [&](const PopupMenu& menu) { EXPECT_EQ(entries(menu), c.menu) << c.over; });
    }
    // The list of drives offers no file actions.
    SetWindowTextW(hwndOf(w.pathEdit), L"");
    SetFocus(hwndOf(w.pathEdit));
    tap(VK_RETURN);
    EXPECT_TRUE(pumpUntil([&] { return request.path() == ""; }));
    contextMenu("", [&](const PopupMenu& menu) { EXPECT_EQ(entries(menu), (Names{"", "Show Hidden"})); });
    press(w.cancelButton);
  });
}

TEST_F(BrowserDialogs, CreateRenameAndDeleteRefuseBadNamesAndReportFailures) {
  run("openFile", [&](BrowserDialogWindow& w, HWND hwnd) {
    // Set up before the button is pressed, because the name dialog then runs its own loop.
    auto typed = nameDialog("Create Folder", "fresh");
    press(w.newFolderButton);
    EXPECT_TRUE(pumpUntil([&] { return listed("fresh"); }));
    EXPECT_TRUE(has("fresh"));

    // A path separator, the parent folder, a trailing dot and a Windows device name are refused as
    // names. The last one, fresh, is a valid name but exists already, so it gets as far as
    // creating the folder and yields the other message.
    for(auto bad : {"a/b", "..", "trailing.", "con", "fresh"}) {
      Seen seen;
      auto box = answer(seen, IDOK);
      auto name = nameDialog("Create Folder", bad);
      press(w.newFolderButton);
      EXPECT_TRUE(pumpUntil([&] { return box->done(); }, 3000)) << bad;
      pumpFor(100);
      EXPECT_EQ(seen.text, std::string(bad) == "fresh" ? L"Failed to create folder." : L"This name cannot be used.") << bad;
      EXPECT_EQ(seen.owner, hwnd) << bad;
    }
    // A name like a/b must not leave its first part behind as a folder.
    EXPECT_FALSE(has("a"));
    EXPECT_FALSE(has("con"));

    // Rename through the menu; a bad new name keeps the file.
    clickRow("GAME.SFC");
    pumpUntil([&] { return selected() == Names{"GAME.SFC"}; });
    {
      Seen seen;
      auto box = answer(seen, IDOK);
      auto name = nameDialog("Rename GAME.SFC", "x/y");
      contextMenu("GAME.SFC", [&](const PopupMenu& menu) { choose(menu, "Rename..."); });
      EXPECT_TRUE(pumpUntil([&] { return box->done(); }, 3000));
      EXPECT_EQ(seen.text, L"This name cannot be used.");
    }
    auto renamed = nameDialog("Rename GAME.SFC", "renamed.sfc");
    contextMenu("GAME.SFC", [&](const PopupMenu& menu) { choose(menu, "Rename..."); });
    EXPECT_TRUE(pumpUntil([&] { return listed("renamed.sfc"); }, 3000));
    EXPECT_FALSE(has("GAME.SFC"));

    // Delete asks first.
    clickRow("renamed.sfc");
    pumpUntil([&] { return selected() == Names{"renamed.sfc"}; });
    Seen seen;
    auto box = answer(seen, IDYES);
    contextMenu("renamed.sfc", [&](const PopupMenu& menu) { choose(menu, "Delete..."); });
    EXPECT_TRUE(pumpUntil([&] { return !listed("renamed.sfc"); }, 3000));
    EXPECT_EQ(seen.text, L"Are you sure you want to permanently delete the selected item?");
    EXPECT_FALSE(has("renamed.sfc"));
    press(w.cancelButton);
  });
}

TEST_F(BrowserDialogs, AReadOnlyFileWhoseDeleteFailsAsksWhetherToGoOn) {
  file("a-locked.txt");
  // With read permission alone the file gets the read-only attribute on Windows, and deleting it
  // is then refused.
  std::filesystem::permissions(root / "a-locked.txt", std::filesystem::perms::owner_read);
  run("openFiles", [&](BrowserDialogWindow& w, HWND) {
    selectRows({"a-locked.txt", "GAME.SFC"});
    // Declared before the drivers that write to them, so they are destroyed later.
    Seen confirm, warning;
    HWND first = nullptr;
    std::unique_ptr<Driver> second;
    Driver yes([&](HWND box) {
      first = box;
      confirm.text = textOf(GetDlgItem(box, 0xffff));
      // The second driver is created from inside the first box, which may still be open for a
      // moment. Passing that box as skip keeps the No meant for the warning from answering the
      // confirmation.
      second = answer(warning, IDNO, box);
      PostMessageW(box, WM_COMMAND, IDYES, 0);
    }, L"#32770");
    contextMenu("GAME.SFC", [&](const PopupMenu& menu) { choose(menu, "Delete..."); });
    // There is no second driver until the confirmation has appeared, so the pointer is tested
    // first.
    EXPECT_TRUE(pumpUntil([&] { return second && second->done(); }, 4000));
    pumpFor(200);
    EXPECT_EQ(confirm.text, L"Are you sure you want to permanently delete the selected items?");
    EXPECT_EQ(warning.text, L"Failed to delete a-locked.txt. Continue trying to remove remaining items?");
    // No ends the loop: the next row stays, and the folder is listed again.
    EXPECT_TRUE(has("a-locked.txt"));
    EXPECT_TRUE(has("GAME.SFC"));
    EXPECT_TRUE(listed("a-locked.txt"));
    press(w.cancelButton);
  });
}

TEST_F(BrowserDialogs, TheOverwriteQuestionIsOwnedByTheDialogWindow) {
  request.setName("GAME.SFC");
  auto result = run("saveFile", [&](BrowserDialogWindow& w, HWND hwnd) {
    EXPECT_EQ(textOf(hwndOf(w.nameEdit)), L"GAME.SFC");
    Seen seen;
    auto no = answer(seen, IDNO);
    press(w.acceptButton);
    EXPECT_TRUE(pumpUntil([&] { return no->done(); }, 3000));
    pumpFor(100);
    EXPECT_EQ(seen.text, L"File already exists. Overwrite it?");
    // Compared together with the next line: a box without an owner would also leave ownerEnabled
    // false.
    EXPECT_EQ(seen.owner, hwnd);
    EXPECT_FALSE(seen.ownerEnabled) << "Accept cannot be pressed while the question is open";
    // Answering No returns to the dialog: it is still modal and its window accepts input again.
    EXPECT_TRUE(w.window->modal());
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    // Reuses seen, which is fine because the first driver has finished. This time the question is
    // reached with Enter in the name edit instead of the button.
    auto yes = answer(seen, IDYES);
    SetFocus(hwndOf(w.nameEdit));
    tap(VK_RETURN);
    EXPECT_TRUE(pumpUntil([&] { return yes->done(); }, 3000));
  });
  ASSERT_EQ(result.accepted.size(), 1u);
  EXPECT_EQ(result.accepted[0], at("GAME.SFC"));
}

namespace {
// Posts a click on the Cancel button the moment the browser window is
// shown, before run makes it modal.
HWND shownWindow = nullptr;
HWND cancelControl = nullptr;
auto CALLBACK onShow(int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
  auto message = (CWPSTRUCT*)lParam;
  // A nonzero wParam means the window is being shown, not hidden. The last condition limits this
  // to one click.
  if(code == HC_ACTION && message->message == WM_SHOWWINDOW && message->wParam && message->hwnd == shownWindow && cancelControl) {
    // Posted, so the click waits in the queue while the window is still on its way to becoming
    // modal. The point 4,4 is in the button's own coordinates.
    PostMessageW(cancelControl, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageW(cancelControl, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    // Prevents a second click and tells the test that the first one was posted.
    cancelControl = nullptr;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
}

TEST_F(BrowserDialogs, ACancelClickBeforeTheDialogIsModalIsNotLost) {
  request.state.mode = "openFile";
  // Built here and not through the fixture's run, whose driver acts only once the window is modal
  // and would come too late.
  BrowserDialogWindow w(request);
  w.settingsPath = at("settings/browser-dialog.qel");
  // The peers exist once the window has a handle.
  w.window->setVisible(false);
  shownWindow = hwndOf(w.window);
  cancelControl = hwndOf(w.cancelButton);
  ASSERT_TRUE(shownWindow && cancelControl);
  bool modal = false;
  // Acts only if the window does become modal, which means the click was lost. It records that and
  // closes the window, so the test fails instead of hanging.
  Driver safety([&](HWND hwnd) { modal = true; PostMessageW(hwnd, WM_CLOSE, 0, 0); }, nullptr, nullptr,
    [&](HWND hwnd) { return hwnd == shownWindow && w.window->modal(); });
  // Limited to this thread, so no module handle is needed. The hook is removed as soon as run
  // returns.
  auto hook = SetWindowsHookExW(WH_CALLWNDPROC, onShow, nullptr, GetCurrentThreadId());
  auto result = w.run();
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(cancelControl, nullptr) << "the click was posted";
  EXPECT_FALSE(modal) << "the click closed the window before its modal loop";
  EXPECT_TRUE(result.accepted.empty());
}

// The same setup as the browser tests, but without a folder tree, as these dialogs are run without
// one.
struct ToolkitDialogs : ::testing::Test {
  static void SetUpTestSuite() {
    setBackend(&windowsBackend());
    shellkit::loadBuiltinTranslations();
  }
};

TEST_F(ToolkitDialogs, NameDialogReturnsTheTypedNameOrNothing) {
  NameDialog dialog;
  dialog.setTitle("Name it").setText("A name:");
  // create does not return until the dialog is closed, so the driver that ends it has to exist
  // beforehand. The same holds for the calls below.
  auto typing = std::make_unique<Driver>([](HWND hwnd) {
    SetForegroundWindow(hwnd);
    pumpUntil([&] { return GetForegroundWindow() == hwnd; });
    type("Fresh-1");
    tap(VK_RETURN);
  }, nullptr, L"Name it");
  EXPECT_EQ(str(dialog.create("")), "Fresh-1");

  // The old name is offered for a rename; Escape and Cancel give nothing.
  std::wstring offered;
  typing = std::make_unique<Driver>([&](HWND hwnd) {
    SetForegroundWindow(hwnd);
    pumpUntil([&] { return GetForegroundWindow() == hwnd; });
    // Read before anything is typed, so it is the text the dialog itself put there.
    offered = textOf(GetFocus());
    type("x");
    tap(VK_ESCAPE);
  }, nullptr, L"Name it");
  EXPECT_EQ(str(dialog.rename("old.sfc")), "");
  EXPECT_EQ(offered, L"old.sfc");
  EXPECT_EQ(str(dialog.acceptButton->text()), "Rename");
  typing = std::make_unique<Driver>([&](HWND) { press(dialog.cancelButton); }, nullptr, L"Name it");
  // The name passed in is only a starting text: cancelling returns an empty string, not "kept".
  EXPECT_EQ(str(dialog.create("kept")), "");
  EXPECT_FALSE(IsWindowVisible(hwndOf(dialog.window)));
}

TEST_F(ToolkitDialogs, AboutBoxShowsItsTextsAndOpensTheLink) {
  AboutDialog about;
  about.setName("tarquil").setVersion("1.0").setWebsite("https://example.org/x").setDescription("A test");
  std::string opened;
  // Replaces the action of the link, so the test records the address and no web browser is
  // started.
  about.openWebsite = [&](const molv::string& address) { opened = str(address); };
  COLORREF corner = 0;
  int ink = 0;
  bool linked = false;
  Driver driver([&](HWND hwnd) {
    SetForegroundWindow(hwnd);
    pumpFor(300);
    RECT rc{};
    GetClientRect(hwnd, &rc);
    corner = pixel(hwnd, 1, 1);
    // The big name across the top third is drawn in black.
    for(int y = 0; y < rc.bottom / 3; y++) for(int x = 0; x < rc.right; x += 2) ink += pixel(hwnd, x, y) == RGB(0, 0, 0);
    HWND link = nullptr;
    // A Windows callback cannot be a lambda with captures, so the result travels through the
    // LPARAM. Returning TRUE goes on to the next child, FALSE stops at the match.
    EnumChildWindows(hwnd, [](HWND child, LPARAM data) -> BOOL {
      auto label = dynamic_cast<mLabel*>(native::object(child));
      if(!label || label->text() != "example.org/x") return TRUE;
      *(HWND*)data = child;
      return FALSE;
    }, (LPARAM)&link);
    if(link) {
      RECT lr{};
      GetClientRect(link, &lr);
      click(link, lr.right / 2, lr.bottom / 2);
      linked = pumpUntil([&] { return opened.size() > 0; });
    }
    // Sent whether or not the link was found, because show returns only when the window closes.
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
  }, nullptr, L"About tarquil");
  about.show();
  EXPECT_TRUE(driver.done());
  EXPECT_EQ(corner, RGB(255, 255, 240));
  EXPECT_GT(ink, 50);
  EXPECT_TRUE(linked);
  EXPECT_EQ(opened, "https://example.org/x");
}
