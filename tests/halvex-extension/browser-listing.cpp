/*
 * Checks how a folder becomes the rows of the file browser, and the path helpers around it. list()
 * takes the folder, the mode, a filter callback, a search text and the hidden flag; rows() wraps
 * it and turns entries into short strings, so that order and kind are compared at once. The mode
 * decides whether a matching folder is a result or just a place to enter. Folder paths end in "/",
 * and an empty path means the list of drives.
 */
#include <gtest/gtest.h>

#include <halvex/extension/browser-filter.hpp>
#include <halvex/extension/browser-listing.hpp>

#include "browser-fixture.hpp"

using namespace halvex::browser;

namespace {

// "name/" for browsable folders, "name/*" for folder results, "name" for files.
auto rows(const molv::string& folder, const char* mode, const char* pattern, const char* search = "", bool showHidden = true) -> std::vector<std::string> {
  molv::string wanted = pattern;
  // list() knows nothing of patterns; it asks this callback for each name it has to filter.
  auto isMatch = [&](const molv::string& name) { return matches(name, wanted); };
  std::vector<std::string> result;
  for(auto& entry : list(folder, mode, isMatch, search, showHidden)) {
    std::string name(entry.name.data(), entry.name.size());
    result.push_back(entry.folder ? name + (entry.result ? "/*" : "/") : name);
  }
  return result;
}

using Names = std::vector<std::string>;

}

TEST(HalvexBrowserPaths, FoldersEndInASlashAndGoUpOneLevel) {
  // Backslashes become "/" and a missing final slash is added, but an empty path stays empty,
  // since "/" would name a real folder.
  EXPECT_EQ(folderPath("C:\\Games"), "C:/Games/");
  EXPECT_EQ(folderPath("/a/b/"), "/a/b/");
  EXPECT_EQ(folderPath(""), "");
  struct Case { const char* from; const char* up; };
  // The last part is cut off and the slash before it kept. From a root such as "C:/" or "/" the
  // way up leads to the empty path, the list of drives.
  const Case cases[] = {{"C:/Games/", "C:/"}, {"C:/", ""}, {"/a/", "/"}, {"/a/b/c/", "/a/b/"}, {"name", ""}, {"", ""}, {"/", ""}};
  for(auto& c : cases) EXPECT_EQ(parentFolder(c.from), c.up) << c.from;
  EXPECT_TRUE(homeFolder().endsWith("/"));
}

struct HalvexBrowserListing : BrowserTree {
  HalvexBrowserListing() {
    // Mixed case tests the sorting, and the folder "b.x" has a name that file patterns match too.
    for(auto name : {"beta", "Alpha", "b.x", "c"}) folder(name);
    for(auto name : {"zeta.sfc", "Game.sfc", "GAME.SFC", "a.x", "ab.x", "notes.txt"}) file(name);
  }
};

TEST_F(HalvexBrowserListing, FoldersFirstThenMatchingFilesEachWithoutRegardToCase) {
  // GAME.SFC is missing because patterns respect case, although the sorting does not.
  EXPECT_EQ(rows(path(), "openFile", "*.sfc"), (Names{"Alpha/", "b.x/", "beta/", "c/", "Game.sfc", "zeta.sfc"}));
  EXPECT_EQ(rows(path(), "saveFile", "?.x"), (Names{"Alpha/", "b.x/", "beta/", "c/", "a.x"}));
  // The filter combo is hidden in this mode, but its first filter still applies.
  EXPECT_EQ(rows(path(), "selectFolder", "*.txt"), (Names{"Alpha/", "b.x/", "beta/", "c/", "notes.txt"}));
}

TEST_F(HalvexBrowserListing, FolderModesOfferMatchingFoldersAsResults) {
  // "b.x" matches, so it leaves the browsable folders and appears after them as a result; it is
  // not listed twice.
  EXPECT_EQ(rows(path(), "openFolder", "*.x"), (Names{"Alpha/", "beta/", "c/", "b.x/*"}));
  // This mode adds the matching files behind the folder results.
  EXPECT_EQ(rows(path(), "openObject", "*.x"), (Names{"Alpha/", "beta/", "c/", "b.x/*", "a.x", "ab.x"}));
  // With "*" every folder is a result.
  EXPECT_EQ(rows(path(), "openFolder", "*"), (Names{"Alpha/*", "b.x/*", "beta/*", "c/*"}));
}

TEST_F(HalvexBrowserListing, SearchKeepsBrowsableFoldersAndFoldsCase) {
  file("xABy");
  file("Abc");
  file("a_b");
  // The search drops "a_b" but keeps folders such as "c/" that do not contain the text, so the
  // user can still move through them.
  EXPECT_EQ(rows(path(), "openFile", "*", "ab"), (Names{"Alpha/", "b.x/", "beta/", "c/", "ab.x", "Abc", "xABy"}));
  // Every entry without a search (a folder that ignores case holds one GAME.SFC).
  EXPECT_EQ(rows(path(), "openFile", "*", "").size(), uint64_t(std::distance(std::filesystem::directory_iterator(root), {})));
}

TEST_F(HalvexBrowserListing, HiddenEntriesAreLeftOutUnlessShown) {
  // The leading dot hides these on most systems, and hide() sets the attribute on Windows, so the
  // same rows are expected on both.
  folder(".secret");
  file(".profile");
  hide(".secret");
  hide(".profile");
  // "*" may match nothing, so "*.profile" accepts ".profile". The hidden folder needs no match to
  // be listed.
  EXPECT_EQ(rows(path(), "openFile", "*.profile", "", true), (Names{".secret/", "Alpha/", "b.x/", "beta/", "c/", ".profile"}));
  EXPECT_EQ(rows(path(), "openFile", "*.profile", "", false), (Names{"Alpha/", "b.x/", "beta/", "c/"}));
}

TEST_F(HalvexBrowserListing, AMissingFolderListsNothingAndTheDrivesListAsRoots) {
  EXPECT_TRUE(rows(path("missing"), "openFile", "*").empty());
  // The empty path asks for the drives; their number depends on the machine, so only their form is
  // checked.
  auto drives = list("", "openFile", [](const molv::string&) { return true; }, "", true);
  ASSERT_FALSE(drives.empty());
  for(auto& drive : drives) {
    EXPECT_TRUE(drive.folder);
    EXPECT_TRUE(drive.name.endsWith("/")) << drive.name.data();
  }
}

TEST_F(HalvexBrowserListing, EntryTestsJoinFolderAndName) {
#if !defined(_WIN32)
  // Wine makes no links.
  std::filesystem::create_symlink(root / "beta", root / "link");
  // The link is followed: one that points to a folder counts as a folder.
  EXPECT_TRUE(isFolder(path(), "link"));
#endif
  EXPECT_TRUE(isFolder(path(), "beta"));
  EXPECT_FALSE(isFile(path(), "beta"));
  EXPECT_TRUE(isFile(path(), "a.x"));
  EXPECT_TRUE(exists(path(), "a.x"));
  EXPECT_TRUE(exists(path(), "beta"));
  EXPECT_FALSE(exists(path(), "missing"));
  // Folder and name are joined as they stand. Without the final "/" the name runs into the
  // folder's own, and no such file exists.
  EXPECT_FALSE(isFile(molv::string(root.generic_string().c_str()), "a.x"));
}
