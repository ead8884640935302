// A file that could not be used is kept aside only as the file that was
// read: whatever took its name since stays where it is.

#include <gtest/gtest.h>

#include <molv/file.hpp>

#include <filesystem>
#include <functional>

#include "scratch-folder.hpp"
#if !defined(_WIN32)
#include "no-file.hpp"
#endif

namespace {

struct KeepAside : tarquil::test::ScratchFolder {
  using ScratchFolder::native;
  using ScratchFolder::put;
};

TEST_F(KeepAside, OnlyTheFileThatWasRead) {
  struct Case {
    const char* what;
    std::function<void(KeepAside&)> between;  // what happens after the read
    bool moved;
  };
  const Case cases[] = {
    {"nothing", [](KeepAside&) {}, true},
    {"another file put in its place",
     [](KeepAside& t) {
       t.put("other", "someone else's");
       std::filesystem::rename(t.native("other"), t.native("settings.qel"));
     },
     false},
    {"the file removed", [](KeepAside& t) { std::filesystem::remove(t.native("settings.qel")); }, false},
#if !defined(_WIN32)
    {"a pipe put in its place",
     [](KeepAside& t) {
       ASSERT_TRUE(tarquil::test::makeNoFile(t.native("pipe").string(), tarquil::test::NoFile::Pipe));
       std::filesystem::rename(t.native("pipe"), t.native("settings.qel"));
     },
     false},
#endif
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.what);
    std::error_code ignored;
    std::filesystem::remove(native("settings.qel"), ignored);
    std::filesystem::remove(native("settings.qel.bad"), ignored);
    put("settings.qel", "unreadable");
    molv::string text;
    molv::host::Identity opened;
    ASSERT_EQ(molv::file::read(at("settings.qel"), text, 100, opened), molv::file::problem::none);
    ASSERT_TRUE(opened.known());
    item.between(*this);
    auto before = std::filesystem::symlink_status(native("settings.qel")).type();
    auto kept = molv::file::keepAside(at("settings.qel"), opened);
    if(item.moved) {
      EXPECT_EQ(std::string(kept.data()), std::string(at("settings.qel.bad").data()));
      EXPECT_EQ(contents("settings.qel.bad"), "unreadable");
    } else {
      EXPECT_EQ(kept.size(), 0u);
      EXPECT_FALSE(present("settings.qel.bad"));
      // Whatever stands at the name now is where it was.
      EXPECT_EQ(std::filesystem::symlink_status(native("settings.qel")).type(), before);
    }
  }
  // Nothing opened, nothing known: nothing is moved.
  std::filesystem::remove(native("settings.qel"));
  put("settings.qel", "unreadable");
  EXPECT_EQ(molv::file::keepAside(at("settings.qel"), molv::host::Identity{}).size(), 0u);
  EXPECT_TRUE(present("settings.qel"));
}

#if !defined(_WIN32)
// A pipe is never opened by the read: it tells no file.
TEST_F(KeepAside, AReadOfAPipeOpensNoFile) {
  ASSERT_TRUE(tarquil::test::makeNoFile(native("settings.qel").string(), tarquil::test::NoFile::Pipe));
  molv::string text;
  molv::host::Identity opened{1, 1};
  EXPECT_EQ(molv::file::read(at("settings.qel"), text, 100, opened), molv::file::problem::unreadable);
  EXPECT_FALSE(opened.known());
}
#endif

}
