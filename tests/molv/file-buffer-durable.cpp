// Rewrites that survive a kill, a power loss and links: the old file stays
// whole until the new one is on the disk, and a link keeps pointing at it.

#include <gtest/gtest.h>

#include <molv/file-buffer.hpp>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "scratch-folder.hpp"

using molv::file_buffer;
using molv::file_mode;
using tarquil::test::pattern;

namespace fs = std::filesystem;

#if !defined(_WIN32)
namespace {
// Every fsync of the test program: what it flushed, in order.
struct Flush {
  ino_t inode;
  bool folder;
};
std::vector<Flush> flushes;
// Other tests of this program rewrite from several threads at once.
std::mutex flushesLock;
}

// Stands in for the C library's fsync, which it calls underneath.
extern "C" int fsync(int fd) {
  struct stat data {};
  if(::fstat(fd, &data) == 0) {
    std::lock_guard<std::mutex> hold(flushesLock);
    flushes.push_back({data.st_ino, S_ISDIR(data.st_mode)});
  }
  return int(::syscall(SYS_fsync, fd));
}
#endif

namespace {

class DurableWrite : public tarquil::test::ScratchFolder {
protected:
  auto link(const char* target, const char* name) -> bool {
    std::error_code error;
    fs::create_symlink(native(target), native(name), error);
    return !error;
  }
  // Every name left in the scratch folder and below, but the given ones.
  auto leftovers() -> std::vector<std::string> {
    std::vector<std::string> names;
    for(auto& entry : fs::recursive_directory_iterator(native(""))) {
      auto name = entry.path().filename().string();
      if(name.size() > 4 && name.substr(name.size() - 4) == ".tmp") names.push_back(name);
    }
    return names;
  }
  // A rewrite with one page on the disk before close: a write in place
  // would already show there.
  auto rewrite(const char* name, const std::string& bytes, const char* watched) -> bool {
    file_buffer buffer;
    if(!buffer.open(at(name), file_mode::write)) return false;
    for(auto byte : bytes) buffer.write(uint8_t(byte));
    buffer.flush();
    midway = contents(watched);
    return buffer.close();
  }
  std::string midway;
};

#if !defined(_WIN32)
// Wine's CreateSymbolicLinkW makes no link: links are tried natively.
TEST_F(DurableWrite, ALinkKeepsPointingAtItsFileAndNeverSeesATornOne) {
  folder("real");
  folder("other");
  put("real/save.srm", "old contents");
  struct Case {
    const char* name;
    const char* link;     // what the rewrite is given
    const char* chained;  // a link in between, or null
  };
  const Case cases[] = {
    {"a link to a file in another folder", "save.srm", nullptr},
    {"a link to a link", "save.srm", "other/middle.srm"},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.name);
    fs::remove(native(item.link));
    if(item.chained) {
      fs::remove(native(item.chained));
      ASSERT_TRUE(link("real/save.srm", item.chained));
      ASSERT_TRUE(link(item.chained, item.link));
    } else if(!link("real/save.srm", item.link)) {
      GTEST_SKIP() << "no file links here";
    }
    put("real/save.srm", "old contents");
    ASSERT_TRUE(rewrite(item.link, pattern(9000), "real/save.srm"));
    EXPECT_EQ(midway, "old contents");
    EXPECT_TRUE(fs::is_symlink(native(item.link)));
    if(item.chained) EXPECT_TRUE(fs::is_symlink(native(item.chained)));
    EXPECT_EQ(contents("real/save.srm"), pattern(9000));
    EXPECT_TRUE(leftovers().empty());
  }
}

TEST_F(DurableWrite, TheDataAndThenTheFolderReachTheDiskBeforeCloseReturns) {
  put("save.srm", "old");
  flushes.clear();
  ASSERT_TRUE(rewrite("save.srm", pattern(5000), "save.srm"));
  struct stat file {}, folder {};
  ASSERT_EQ(::stat(native("save.srm").c_str(), &file), 0);
  ASSERT_EQ(::stat(native("").c_str(), &folder), 0);
  ASSERT_EQ(flushes.size(), 2u);
  // The temporary file (now the save) first, then the folder of the rename.
  EXPECT_EQ(flushes[0].inode, file.st_ino);
  EXPECT_FALSE(flushes[0].folder);
  EXPECT_EQ(flushes[1].inode, folder.st_ino);
  EXPECT_TRUE(flushes[1].folder);
}

TEST_F(DurableWrite, ALinkedFileInAnotherFolderFlushesThatFolder) {
  folder("real");
  put("real/save.srm", "old");
  if(!link("real/save.srm", "save.srm")) GTEST_SKIP() << "no file links here";
  flushes.clear();
  ASSERT_TRUE(rewrite("save.srm", "new", "real/save.srm"));
  struct stat folder {};
  ASSERT_EQ(::stat(native("real").c_str(), &folder), 0);
  ASSERT_EQ(flushes.size(), 2u);
  EXPECT_EQ(flushes[1].inode, folder.st_ino);
}

// A killed save leaves its temporary file; the next save of that file must
// neither write through it (it may be a link by now) nor leave it behind.
TEST_F(DurableWrite, ALeftoverTemporaryFileIsReplacedNotWrittenThrough) {
  put("save.srm", "old");
  put("victim", "someone else's");
  struct Case {
    const char* name;
    bool asLink;
  };
  for(auto item : {Case{"a torn temporary file", false}, Case{"a link in its place", true}}) {
    SCOPED_TRACE(item.name);
    fs::remove(native("save.srm.tmp"));
    if(item.asLink) ASSERT_TRUE(link("victim", "save.srm.tmp"));
    else put("save.srm.tmp", std::string(20000, 't'));
    ASSERT_TRUE(rewrite("save.srm", "new", "save.srm"));
    EXPECT_EQ(contents("save.srm"), "new");
    EXPECT_FALSE(fs::is_symlink(native("save.srm")));
    EXPECT_EQ(contents("victim"), "someone else's");
    EXPECT_TRUE(leftovers().empty());
  }
}
#endif

}
