/*
 * Checks creating, renaming and removing entries in a real folder tree that the fixture builds for
 * each test and deletes afterwards. Names are judged first by validName, whose rules creating and
 * renaming share, and the effect is then read back from the disk. Refusals are tested together
 * with what must stay untouched. An empty folder path stands for the list of drives, where nothing
 * may be changed.
 */
#include <gtest/gtest.h>

#include <halvex/extension/browser-file-actions.hpp>

#include "browser-fixture.hpp"

using namespace halvex::browser;

TEST(HalvexBrowserNames, OnlyNamesOfOneEntryAreValid) {
  // Refused are empty and dot names, separators, wildcards, control characters, a trailing dot or
  // space, and device names. These count in any letter case and with any extension: "aux.tar.gz"
  // is judged by the part before its first dot.
  const char* bad[] = {
    "", ".", "..", "a/b", "a\\b", "c:", "a*", "a?", "a\"b", "a<b", "a>b", "a|b", "tab\there", "bell\x07",
    "trailing.", "trailing ", "CON", "con", "Nul.txt", "aux.tar.gz", "COM1", "lpt9.x", "prn ",
  };
  for(auto name : bad) EXPECT_FALSE(validName(name)) << name;
  // Near misses of the device names stay valid: COM0 and COM10 are not reserved, and "console"
  // merely begins like one. Bytes beyond ASCII are allowed.
  const char* good[] = {"a", ".hidden", "a.b", "name with spaces", "COM0", "COM10", "console", "LPT", "\xc3\xa9t\xc3\xa9", "a..b"};
  for(auto name : good) EXPECT_TRUE(validName(name)) << name;
}

struct HalvexBrowserActions : BrowserTree {};

TEST_F(HalvexBrowserActions, CreateMakesOneLevelOfValidNamesOnly) {
  EXPECT_TRUE(createFolder(path(), "new"));
  EXPECT_TRUE(std::filesystem::is_directory(root / "new"));
  EXPECT_FALSE(createFolder(path(), "new"));
  EXPECT_FALSE(createFolder(path(), "a/b"));
  // The refused "a/b" must not leave its first part behind.
  EXPECT_FALSE(has("a"));
  EXPECT_FALSE(createFolder(path(), ".."));
  // A missing parent is not created along the way.
  EXPECT_FALSE(createFolder(path("missing"), "x"));
  EXPECT_FALSE(has("missing"));
  // Not in the list of drives, where it would land in the current folder.
  EXPECT_FALSE(createFolder("", "stray"));
  EXPECT_FALSE(std::filesystem::exists("stray"));
}

TEST_F(HalvexBrowserActions, RenameRefusesBadNamesAndExistingTargets) {
  file("old.txt", "old");
  file("other.txt", "other");
  EXPECT_FALSE(renameEntry(path(), "old.txt", "other.txt"));
  // The target's content is read to show that the refused rename did not overwrite it.
  EXPECT_EQ(read("other.txt"), "other");
  EXPECT_FALSE(renameEntry(path(), "old.txt", "sub/new.txt"));
  EXPECT_FALSE(renameEntry(path(), "old.txt", "new."));
  EXPECT_TRUE(renameEntry(path(), "old.txt", "new.txt"));
  EXPECT_EQ(read("new.txt"), "old");
  EXPECT_FALSE(renameEntry(path(), "gone.txt", "x.txt"));
  EXPECT_FALSE(renameEntry("", "a", "b"));
}

#if !defined(_WIN32)
// Wine makes no links: these run natively.
TEST_F(HalvexBrowserActions, RemoveLooksAtTheEntryAgainAndNeverFollowsLinks) {
  // This file lies behind the links; it must survive the removal of each of them.
  file("keep/inside.txt");
  file("tree/sub/deep.txt");
  file("tree/top.txt");
  file("single.txt");
  std::filesystem::create_directory_symlink(root / "keep", root / "folder-link");
  std::filesystem::create_symlink(root / "keep" / "inside.txt", root / "file-link");
  std::filesystem::create_symlink(root / "nowhere", root / "broken-link");
  // A link inside a folder being removed goes as a link too.
  std::filesystem::create_directory_symlink(root / "keep", root / "tree" / "inner-link");

  EXPECT_EQ(removeEntry(path(), "folder-link"), Removal::Removed);
  EXPECT_EQ(removeEntry(path(), "file-link"), Removal::Removed);
  EXPECT_EQ(removeEntry(path(), "broken-link"), Removal::Removed);
  EXPECT_EQ(removeEntry(path(), "tree"), Removal::Removed);
  EXPECT_EQ(removeEntry(path(), "single.txt"), Removal::Removed);
  // A second removal reports Gone, which callers can tell apart from Failed.
  EXPECT_EQ(removeEntry(path(), "single.txt"), Removal::Gone);
  // has() looks at the link itself, so a broken link that was left behind would still be noticed.
  for(auto name : {"folder-link", "file-link", "broken-link", "tree", "single.txt"}) EXPECT_FALSE(has(name)) << name;
  EXPECT_TRUE(has("keep/inside.txt"));
  // Nothing is removed from the list of drives.
  EXPECT_EQ(removeEntry("", "keep"), Removal::Failed);
  // An empty name joined to the folder would mean the folder itself.
  EXPECT_EQ(removeEntry(path(), ""), Removal::Failed);
}
#endif

TEST_F(HalvexBrowserActions, RemoveTakesFoldersWithTheirContentAndReportsWhatWasGone) {
  file("tree/sub/deep.txt");
  file("tree/top.txt");
  file("single.txt");
  EXPECT_EQ(removeEntry(path(), "tree"), Removal::Removed);
  EXPECT_EQ(removeEntry(path(), "single.txt"), Removal::Removed);
  EXPECT_EQ(removeEntry(path(), "single.txt"), Removal::Gone);
  EXPECT_FALSE(has("tree"));
  EXPECT_FALSE(has("single.txt"));
}

#if defined(_WIN32)
TEST_F(HalvexBrowserActions, AReadOnlyFileIsNotDeleted) {
  file("locked.txt");
  // On Windows, taking away write permission sets the read-only attribute. The fixture restores
  // the permissions before it deletes the tree.
  std::filesystem::permissions(root / "locked.txt", std::filesystem::perms::owner_read);
  EXPECT_EQ(removeEntry(path(), "locked.txt"), Removal::Failed);
  EXPECT_TRUE(has("locked.txt"));
}
#endif
