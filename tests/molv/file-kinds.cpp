// Names up to the longest a file may have, and paths that are no plain file.

#include <gtest/gtest.h>

#include <molv/file-buffer.hpp>
#include <molv/file-map.hpp>
#include <molv/file.hpp>

#include <algorithm>
#include <filesystem>
#include <string>

#include "scratch-folder.hpp"
#if !defined(_WIN32)
#include "no-file.hpp"
#endif

using molv::file_buffer;
using molv::file_mode;
using tarquil::test::pattern;

namespace {

struct LongNames : tarquil::test::ScratchFolder {
  auto rewrite(const std::string& name, const std::string& bytes) -> bool {
    file_buffer buffer;
    if(!buffer.open(at(name), file_mode::write)) return false;
    for(auto byte : bytes) buffer.write(uint8_t(byte));
    return buffer.close();
  }
};

// A name of bytes bytes: the stem repeated, then ASCII to the exact length.
auto nameOf(const std::string& unit, size_t bytes, const char* suffix) -> std::string {
  std::string name;
  size_t room = bytes - std::string(suffix).size();
  while(name.size() + unit.size() <= room) name += unit;
  while(name.size() < room) name += 'x';
  return name + suffix;
}

// The temporary of a rewrite gets a tag of its own added to the name; where
// the whole would pass the host's 255 bytes (on Windows also its 259
// characters of a whole path) the name is cut by the tag's length first (at
// a whole character), so every name that may exist may also be rewritten.
TEST_F(LongNames, NamesUpToTheLimitSave) {
  const std::string japanese = "\xe3\x82\xb9\xe3\x83\xbc\xe3\x83\x91\xe3\x83\xbc";  // スーパー
  size_t limit = 255;
  size_t folder = std::string(at().data()).size();
#if defined(_WIN32)
  // Under Wine the scratch folder's own path takes part of a path's room.
  limit = std::min<size_t>(limit, 259 - folder);
#endif
  struct Case {
    const char* what;
    std::string name;
  };
  const Case cases[] = {
    {"the tag still fits", nameOf("a", limit - 22, ".srm")},
    {"a name the tag no longer fits", nameOf("a", limit - 20, ".srm")},
    {"a state archive one short of the limit", nameOf("Game ", limit - 1, ".vkz")},
    {"a cheat file at the limit", nameOf("b", limit, ".cht")},
    {"a Japanese title at the limit", nameOf(japanese, limit, ".srm")},
    {"a Japanese title cut inside a character", nameOf("a" + japanese, limit - 5, ".srm")},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.what);
    put(item.name, "old");
    ASSERT_TRUE(present(item.name));
    ASSERT_TRUE(rewrite(item.name, pattern(5000)));
    EXPECT_EQ(contents(item.name), pattern(5000));
    // A killed save's temporary of that name is recognised and goes with the
    // next save; the name was the one a rewrite makes.
    bool fits = item.name.size() + 21 <= 255;
#if defined(_WIN32)
    fits = fits && folder + item.name.size() + 21 <= 259;
#endif
    std::string stem = fits ? item.name : item.name.substr(0, item.name.size() - 21);
    while(!fits && (uint8_t(item.name[stem.size()]) & 0xc0) == 0x80) stem.pop_back();
    std::string left = stem + ".00000000000000ff.tmp";
    ASSERT_LE(left.size(), std::max<size_t>(item.name.size(), 255));
    put(left, "abandoned");
    ASSERT_TRUE(present(left));
    ASSERT_TRUE(rewrite(item.name, "new"));
    EXPECT_EQ(contents(item.name), "new");
    EXPECT_FALSE(present(left));
    EXPECT_EQ(entries(), 1u);
    std::filesystem::remove(native(item.name));
  }
}

#if !defined(_WIN32)

using tarquil::test::NoFile;

struct NoFiles : tarquil::test::ScratchFolder {};

// Every way molv opens a file, handed a pipe or a device: refused at once,
// and the pipe or the link to the device is still there afterwards.
TEST_F(NoFiles, EveryOpenRefusesAtOnce) {
  struct Opener {
    const char* what;
    std::function<bool(const molv::string&)> opens;
  };
  const Opener openers[] = {
    {"a whole-file read", [](const molv::string& path) {
       molv::vector<uint8_t> bytes;
       return molv::file::read(path, bytes, 1 << 20) == molv::file::problem::none;
     }},
    {"a text read", [](const molv::string& path) { return molv::string::readFile(path).size() > 0; }},
    {"a buffer to read", [](const molv::string& path) { return file_buffer{}.open(path, file_mode::read); }},
    {"a buffer to change", [](const molv::string& path) { return file_buffer{}.open(path, file_mode::modify); }},
    {"a buffer to rewrite", [](const molv::string& path) {
       file_buffer buffer;
       if(!buffer.open(path, file_mode::write)) return false;
       buffer.write(1);
       return buffer.close();
     }},
    {"a mapping", [](const molv::string& path) { return molv::file_map{}.open(path); }},
  };
  for(auto kind : {NoFile::Pipe, NoFile::Device}) {
    for(auto& opener : openers) {
      SCOPED_TRACE(std::string(opener.what) + ", " + noFileName(kind));
      std::string path = at("game.srm").data();
      ASSERT_TRUE(makeNoFile(path, kind));
      bool opened = true;
      ASSERT_TRUE(tarquil::test::returnsAtOnce([&] { opened = opener.opens(at("game.srm")); }, {path}));
      EXPECT_FALSE(opened);
      EXPECT_TRUE(stillNoFile(path, kind));
      EXPECT_EQ(entries(), 1u);
    }
  }
  // Missing stays missing, and a plain file still reads.
  molv::vector<uint8_t> bytes;
  EXPECT_EQ(molv::file::read(at("none"), bytes, 10), molv::file::problem::missing);
  put("plain", "text");
  EXPECT_EQ(molv::string::readFile(at("plain")), "text");
}

#endif

}
