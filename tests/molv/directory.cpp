/*
 * Runs the folder and file functions on real entries in a scratch folder and compares the results
 * with what the fixture or the standard library finds on disk. A path from at goes to the
 * functions under test, while native names the same place for std::filesystem and system calls.
 * The tests go from listing, creating and removing folders to reading whole files, with and
 * without a reported problem. Protected root paths are checked by name, with no removal called.
 * Links and undeletable files need help from the host, so those tests skip themselves where it
 * cannot be had.
 */
#include <gtest/gtest.h>

#include <molv/directory.hpp>
#include <molv/file.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "scratch-folder.hpp"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace directory = molv::directory;

namespace {

// Copies by pointer and length into standard types, which gtest can compare and print.
auto names(const molv::vector<molv::string>& list) -> std::vector<std::string> {
  std::vector<std::string> result;
  for(auto& name : list) result.emplace_back(name.data(), name.size());
  return result;
}

// Takes its list by value, so the caller's list keeps its order. Used where the order of a listing
// is not part of what is tested.
auto sorted(std::vector<std::string> list) -> std::vector<std::string> {
  std::sort(list.begin(), list.end());
  return list;
}

class Directory : public tarquil::test::ScratchFolder {
protected:
  // A link at link to target; false when the host cannot make one that
  // really exists afterwards.
  auto makeLink(std::string_view target, std::string_view link, bool folder) -> bool {
#if defined(_WIN32)
    DWORD flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    CreateSymbolicLinkW(native(link).c_str(), native(target).c_str(), flags);
    // Success is read from the entry on disk rather than from the call above: it must exist and be
    // a reparse point, which is how Windows stores a symbolic link.
    auto attributes = GetFileAttributesW(native(link).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
#else
    // With an error code the library reports a failure here instead of throwing, so a host without
    // links leads to false.
    std::error_code error;
    if(folder) std::filesystem::create_directory_symlink(native(target), native(link), error);
    else std::filesystem::create_symlink(native(target), native(link), error);
    return !error;
#endif
  }

  // Files and folders of many kinds in one folder.
  void fill() {
    // The names are chosen to trip a listing: Other.dir is a folder with an extension, two entries
    // start with a dot, B.smc differs in case, and inner.sfc lies one level down, where no listing
    // of "list" may find it.
    folder("list/sub");
    folder("list/Other.dir");
    folder("list/.hidden-folder");
    put("list/b.sfc", "b");
    put("list/a.sfc", "a");
    put("list/B.smc", "B");
    put("list/.hidden", "h");
    put("list/readme.txt", "r");
    put("list/sub/inner.sfc", "i");
  }
};

TEST_F(Directory, ExistsOnlyForFolders) {
  fill();
  EXPECT_TRUE(directory::exists(at("list")));
  EXPECT_TRUE(directory::exists(at("list/")));
  // Quotes around a path are ignored, one pair or two, but a path of nothing except quotes counts
  // as empty and does not exist.
  EXPECT_TRUE(directory::exists(molv::string{"\"", at("list/sub/"), "\""}));
  EXPECT_TRUE(directory::exists(molv::string{"\"\"", at("list"), "\"\""}));
  EXPECT_FALSE(directory::exists(at("list/a.sfc")));
  EXPECT_FALSE(directory::exists(at("missing/")));
  EXPECT_FALSE(directory::exists(""));
  EXPECT_FALSE(directory::exists("\"\""));
}

TEST_F(Directory, FileExistsOnlyForFiles) {
  fill();
  EXPECT_TRUE(molv::file::exists(at("list/a.sfc")));
  EXPECT_FALSE(molv::file::exists(at("list/sub")));
  EXPECT_FALSE(molv::file::exists(at("list/sub/")));
  EXPECT_FALSE(molv::file::exists(at("list/missing.sfc")));
  EXPECT_FALSE(molv::file::exists(""));
}

// One pattern with the names it must pick from the tree made by fill, files and folders apart. The
// order of the names does not matter, since the test sorts them.
struct ListCase {
  const char* pattern;
  std::vector<std::string> files;
  std::vector<std::string> folders;
};

class DirectoryList : public Directory, public ::testing::WithParamInterface<ListCase> {};

TEST_P(DirectoryList, KeepsTheKindAndMatchesThePattern) {
  fill();
  auto& test = GetParam();
  EXPECT_EQ(sorted(names(directory::files(at("list/"), test.pattern))), sorted(test.files));
  // The result is not sorted here, unlike in the lines around it, so this also checks the order
  // that sortedFiles gives.
  EXPECT_EQ(names(directory::sortedFiles(at("list/"), test.pattern)), sorted(test.files));
  EXPECT_EQ(sorted(names(directory::folders(at("list/"), test.pattern))), sorted(test.folders));
  // The same without the trailing "/".
  EXPECT_EQ(sorted(names(directory::files(at("list"), test.pattern))), sorted(test.files));
}

// Matching is by the whole name and by case on every host: "?.s*" needs exactly one character
// before the dot, so it takes a.sfc and B.smc but not sub, and "*.SFC" finds nothing. An empty
// pattern matches no name, and "*" does not bring up "." or "..".
INSTANTIATE_TEST_SUITE_P(Patterns, DirectoryList, ::testing::Values(
  ListCase{"*", {".hidden", "B.smc", "a.sfc", "b.sfc", "readme.txt"}, {".hidden-folder", "Other.dir", "sub"}},
  ListCase{"*.sfc", {"a.sfc", "b.sfc"}, {}},
  ListCase{"?.s*", {"B.smc", "a.sfc", "b.sfc"}, {}},
  ListCase{"*.SFC", {}, {}},
  ListCase{"*.dir", {}, {"Other.dir"}},
  ListCase{".*", {".hidden"}, {".hidden-folder"}},
  ListCase{"", {}, {}}
));

TEST_F(Directory, SortedFilesAreInByteOrder) {
  fill();
  // Upper case sorts before lower case and the dot before both: "." is 0x2E, "B" is 0x42 and "a"
  // is 0x61.
  EXPECT_EQ(names(directory::sortedFiles(at("list/"))),
            (std::vector<std::string>{".hidden", "B.smc", "a.sfc", "b.sfc", "readme.txt"}));
}

TEST_F(Directory, MissingAndEmptyPathsListNothing) {
  EXPECT_TRUE(directory::files(at("missing/")).empty());
  EXPECT_TRUE(directory::folders(at("missing/")).empty());
  EXPECT_TRUE(directory::files("").empty());
}

TEST_F(Directory, EmptyPathListsTheDrives) {
  // For an empty path the pattern plays no part: "no-match" must still give the drives. Asking for
  // files with an empty path gives an empty list instead.
  auto drives = names(directory::folders("", "no-match"));
  ASSERT_FALSE(drives.empty());
  for(auto& drive : drives) {
    EXPECT_EQ(drive.back(), '/') << drive;
    EXPECT_EQ(drive.find('\\'), std::string::npos) << drive;
    EXPECT_TRUE(directory::exists(drive.c_str())) << drive;
  }
}

TEST_F(Directory, CreateMakesEveryMissingFolder) {
  folder("a");
  directory::create(at("a/b/c/"));
  EXPECT_TRUE(std::filesystem::is_directory(native("a/b/c")));
  // Backslashes must separate folders on every host; otherwise Linux would make one folder with
  // backslashes in its name, and x/y/z would not be there.
  std::string backslashed = std::string(at().data()) + "x\\y\\z\\";
  directory::create(backslashed.c_str());
  EXPECT_TRUE(std::filesystem::is_directory(native("x/y/z")));
  // The last name is made into a folder even without a slash after it.
  directory::create(at("p/q"));
  EXPECT_TRUE(std::filesystem::is_directory(native("p/q")));
  // Existing folders are passed over.
  directory::create(at("a/b/c/"));
  EXPECT_TRUE(std::filesystem::is_directory(native("a/b/c")));
}

TEST_F(Directory, RemoveTakesTheWholeTree) {
  fill();
  folder("list/sub/deeper/deepest");
  put("list/sub/deeper/deepest/file", "f");
  EXPECT_TRUE(directory::remove(at("list/")));
  EXPECT_FALSE(present("list"));
  // Only the tree goes; the scratch folder that held it is now empty.
  EXPECT_EQ(entries(), 0u);
}

TEST_F(Directory, RemoveOfAMissingFolderFails) {
  EXPECT_FALSE(directory::remove(at("missing/")));
}

TEST_F(Directory, RemoveRefusesPathsThatNameMoreThanTheFolder) {
  folder("keep/sub");
  put("keep/sub/file", "f");
  put("keep/file", "f");
  // Each of these names the scratch folder itself or "keep" under another name.
  for(auto path : {"keep/sub/..", "keep/sub/../", "keep/.", "keep/./", "keep\\sub\\..\\"}) {
    // Following the dots, "keep/sub/.." would be "keep" itself, so a removal would take keep/file
    // along with the folder that was named.
    EXPECT_FALSE(directory::remove(at(path))) << path;
  }
  EXPECT_TRUE(present("keep/sub/file"));
  EXPECT_TRUE(present("keep/file"));
}

TEST_F(Directory, RemoveNeverFollowsALink) {
  folder("outside");
  put("outside/precious", "p");
  folder("tree/sub");
  put("tree/sub/file", "f");
  if(!makeLink("outside", "tree/sub/link", true)) GTEST_SKIP() << "the host makes no folder links";
  // The result is left unchecked on purpose of the test's reach: without a file link the folder
  // link alone still tests the removal.
  makeLink("outside/precious", "tree/file-link", false);

  // A link given as the folder itself is refused.
  EXPECT_FALSE(directory::remove(at("tree/sub/link/")));
  EXPECT_TRUE(present("outside/precious"));

  // The link lies inside the tree this time. It has to go as an entry of its own, because the tree
  // must vanish while the file behind the link stays.
  EXPECT_TRUE(directory::remove(at("tree/")));
  EXPECT_FALSE(present("tree"));
  EXPECT_TRUE(present("outside/precious"));
  EXPECT_EQ(contents("outside/precious"), "p");
}

// A file that cannot be deleted keeps the folders above it.
TEST_F(Directory, RemoveFailsWhenAFileStays) {
  folder("tree/sub");
  put("tree/sub/stuck", "s");
  put("tree/sub/loose", "l");
  put("tree/top", "t");
  auto stuck = native("tree/sub/stuck");
#if defined(_WIN32)
  // With no write permission left, Windows marks the file read-only.
  std::filesystem::permissions(stuck, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
    std::filesystem::perms::others_write, std::filesystem::perm_options::remove);
  auto release = [&] {
    std::filesystem::permissions(stuck, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  };
#else
  // Root may delete anything in a read-only folder; only the immutable flag stops it.
  int flags = 0;
  // The descriptor stays open until release, which needs it to take the flag off again.
  int fd = ::open(stuck.c_str(), O_RDONLY);
  // The flags are read first so that the others survive when the immutable one is added. Each step
  // runs only if the one before worked, so immutable is true only when the flag was really set.
  bool immutable = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
    (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  // Deleting an entry needs write permission on its folder, not on the file, so the fallback makes
  // the folder read-only.
  if(!immutable) ::chmod(native("tree/sub").c_str(), 0555);
  auto release = [&] {
    if(immutable) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if(fd >= 0) ::close(fd);
    ::chmod(native("tree/sub").c_str(), 0755);
  };
  // If the folder is still writable after the change of mode, the permission does not bind this
  // user and nothing would hold the file. The state is restored before the skip, which leaves the
  // test at once.
  if(!immutable && ::access(native("tree/sub").c_str(), W_OK) == 0) {
    release();
    GTEST_SKIP() << "this user may delete any file";
  }
#endif
  // The outcome is gathered first and judged only after release, so the tree can be deleted again
  // whatever the checks say. The file top must be gone although the removal as a whole fails: one
  // stuck file does not spare entries elsewhere in the tree. Nothing is asked about loose, which a
  // read-only folder would keep as well.
  bool removed = directory::remove(at("tree/"));
  bool stayed = present("tree/sub/stuck");
  bool subStayed = present("tree/sub");
  bool topGone = !present("tree/top");
  release();
  EXPECT_FALSE(removed);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(subStayed);
  EXPECT_TRUE(topGone);
  EXPECT_TRUE(present("tree"));
}

// A path with a slash at its end means a folder, and one without means a file. So "empty" is
// refused and "empty/" is removed, while "full/" is refused because it still has a file in it.
TEST_F(Directory, FileRemoveTellsFoldersByTheirSlash) {
  folder("empty");
  folder("full");
  put("full/file", "f");
  put("plain", "p");
  EXPECT_FALSE(molv::file::remove(at("full/")));
  EXPECT_FALSE(molv::file::remove(at("empty")));
  EXPECT_TRUE(molv::file::remove(at("empty/")));
  EXPECT_TRUE(molv::file::remove(at("plain")));
  EXPECT_FALSE(molv::file::remove(at("plain")));
  EXPECT_FALSE(present("empty"));
  EXPECT_FALSE(present("plain"));
  EXPECT_TRUE(present("full/file"));
}

TEST_F(Directory, FileReadGivesTheWholeFile) {
  // That is 8193 bytes, one more than two blocks of 4096, so a reader working in such blocks must
  // also fetch the last byte. The zero at 100 catches one that treats the data as a C string.
  auto bytes = tarquil::test::pattern(2 * 4096 + 1);
  bytes[100] = 0;
  put("data.bin", bytes);
  put("empty.bin", "");
  auto data = molv::file::read(at("data.bin"));
  EXPECT_EQ(std::string((const char*)data.data(), data.size()), bytes);
  EXPECT_EQ(molv::file::read(at("empty.bin")).size(), 0u);
  // This form gives the same empty result for a missing file as for an empty one; the form that
  // returns a problem tells them apart.
  EXPECT_EQ(molv::file::read(at("missing.bin")).size(), 0u);
}

}

namespace {

struct ProtectedCase {
  const char* path;
  bool refused;
};

class DirectoryProtected : public ::testing::TestWithParam<ProtectedCase> {};

// Checked by name only: a fault here must not be found by removing a real root.
TEST_P(DirectoryProtected, RootsAndDotNamesAreRefused) {
  EXPECT_EQ(directory::detail::protectedFolder(GetParam().path), GetParam().refused) << GetParam().path;
}

// The drive, or server and share together, count as the root: "//server/share/" is refused and a
// folder below it is not. Dots matter only when they are the whole last name, so "a/.." is
// refused, but "a/..b/" and ".config/" are allowed. Both kinds of slash are understood.
INSTANTIATE_TEST_SUITE_P(Names, DirectoryProtected, ::testing::Values(
  ProtectedCase{"", true},
  ProtectedCase{"/", true},
  ProtectedCase{"//", true},
  ProtectedCase{"\\", true},
  ProtectedCase{"C:", true},
  ProtectedCase{"C:/", true},
  ProtectedCase{"c:\\", true},
  ProtectedCase{"C://", true},
  ProtectedCase{"//server/share/", true},
  ProtectedCase{"\\\\server\\share", true},
  ProtectedCase{"//server", true},
  ProtectedCase{".", true},
  ProtectedCase{"./", true},
  ProtectedCase{"..", true},
  ProtectedCase{"../", true},
  ProtectedCase{"a/..", true},
  ProtectedCase{"a/../", true},
  ProtectedCase{"C:/Games/.", true},
  ProtectedCase{"a/", false},
  ProtectedCase{"a", false},
  ProtectedCase{"/tmp/x/", false},
  ProtectedCase{"C:/Games/", false},
  ProtectedCase{"D:\\Games\\Saves\\", false},
  ProtectedCase{"//server/share/folder/", false},
  ProtectedCase{"a/..b/", false},
  ProtectedCase{".config/", false}
));

}

namespace {

class ReadFile : public tarquil::test::ScratchFolder {};

TEST_F(ReadFile, GivesTheWholeFileAsText) {
  std::string bytes = "game\n";
  // The zero byte sits at index 5 of 5006, so text cut at the first zero would have only the five
  // characters of the first line.
  bytes += std::string(1, '\0') + tarquil::test::pattern(5000);
  put("manifest.qel", bytes);
  auto text = molv::string::readFile(at("manifest.qel"));
  EXPECT_EQ(std::string(text.data(), text.size()), bytes);
  put("empty.qel", "");
  EXPECT_EQ(molv::string::readFile(at("empty.qel")).size(), 0u);
  EXPECT_EQ(molv::string::readFile(at("missing.qel")).size(), 0u);
  // A folder and a null pointer read as empty text, just like a missing file.
  EXPECT_EQ(molv::string::readFile(at()).size(), 0u);
  EXPECT_EQ(molv::string::readFile((const char*)nullptr).size(), 0u);
}

}

namespace {

using molv::file::problem;

class WholeFile : public tarquil::test::ScratchFolder {
protected:
  // Both targets read alike; the text one is checked against the bytes one.
  auto read(std::string_view name, uint64_t limit, std::string& bytes) const -> problem {
    // Both targets start out filled, so a failed read that left them alone would show up as old
    // content in the size check of the caller.
    molv::vector<uint8_t> data{1, 2, 3};
    auto result = molv::file::read(at(name), data, limit);
    molv::string text{"left over"};
    EXPECT_EQ(molv::file::read(at(name), text, limit), result) << name;
    bytes.assign((const char*)data.data(), data.size());
    EXPECT_EQ(std::string(text.data(), text.size()), bytes) << name;
    return result;
  }
};

// Only "missing" lets a caller that rewrites the file start afresh; every
// other problem leaves the target empty too, so nothing half read is used.
TEST_F(WholeFile, TellsMissingFromUnreadableAndTooLarge) {
  auto whole = tarquil::test::pattern(3 * 4096 + 5);
  put("whole.bin", whole);
  put("empty.bin", "");
  folder("folder.bin");
  put("plain", "x");
  struct Case { const char* name; uint64_t limit; problem result; size_t size; };
  // The limit is inclusive: the file has 12293 bytes, so a limit of 12293 reads it and 12292 is
  // too large, with nothing kept. A path is missing too when a folder above it is absent or is
  // really a file, but a folder in place of the file is unreadable.
  const Case cases[] = {
    {"whole.bin", whole.size(), problem::none, whole.size()},
    {"whole.bin", whole.size() - 1, problem::tooLarge, 0},
    {"empty.bin", 0, problem::none, 0},
    {"missing.bin", 100, problem::missing, 0},
    {"gone/missing.bin", 100, problem::missing, 0},
    {"plain/under-a-file.bin", 100, problem::missing, 0},
    {"folder.bin", 100, problem::unreadable, 0},
    {"folder.bin/", 100, problem::unreadable, 0},
  };
  for(auto& c : cases) {
    std::string bytes;
    EXPECT_EQ(read(c.name, c.limit, bytes), c.result) << c.name << " limit " << c.limit;
    EXPECT_EQ(bytes.size(), c.size) << c.name;
  }
  std::string bytes;
  read("whole.bin", whole.size(), bytes);
  EXPECT_EQ(bytes, whole);
  // An empty path names nothing.
  molv::vector<uint8_t> data;
  EXPECT_EQ(molv::file::read("", data, 100), problem::missing);
}

// A file that is there but refuses to open is unreadable, not missing.
TEST_F(WholeFile, AFileThatWillNotOpenIsUnreadable) {
  put("locked.bin", "secret");
  std::string bytes;
#if defined(_WIN32)
  // Held open with no sharing: no one else may open it.
  HANDLE held = CreateFileW(native("locked.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(read("locked.bin", 100, bytes), problem::unreadable);
  CloseHandle(held);
#else
  // A link to itself fails to open whoever the user is.
  std::error_code error;
  // The name exists but resolving it never reaches a file, so the answer must not be missing.
  std::filesystem::create_symlink("loop.bin", native("loop.bin"), error);
  ASSERT_FALSE(error);
  EXPECT_EQ(read("loop.bin", 100, bytes), problem::unreadable);
  ::chmod(native("locked.bin").c_str(), 0);
  // Mode 0 does not stop root, so the check runs only when access confirms that this user is kept
  // out.
  if(::access(native("locked.bin").c_str(), R_OK) != 0) {
    EXPECT_EQ(read("locked.bin", 100, bytes), problem::unreadable);
  }
  ::chmod(native("locked.bin").c_str(), 0644);
#endif
  // The lock or mode has been undone by now. That the same file reads well shows that the refusal
  // came from the lock and not from the file.
  EXPECT_EQ(read("locked.bin", 100, bytes), problem::none);
  EXPECT_EQ(bytes, "secret");
}

}
