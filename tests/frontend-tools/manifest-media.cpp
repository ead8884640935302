/*
 * Checks how a position in the list of media is matched to five fixed slots, and how a medium's
 * path is written for the user. A table of slot vectors is run through ManifestMedia::at, where an
 * empty Record stands for an absent medium and takes no position. The second test covers folder
 * paths, which end in a slash, and the separators of the platform.
 */
#include <gtest/gtest.h>

#include <frontend/tools/manifest-media.hpp>

namespace {

using ManifestMedia::Record;

struct Case {
  const char* what;
  molv::vector<Record> records;  // cartridge, Game Boy, BS Memory, Sufami Turbo A, B
  uint32_t position;
  const char* location;  // nullptr: no record
};

TEST(ManifestMedia, PositionsCountOnlyTheMediaPresent) {
  Record base{"/games/base.sfc", true};
  Record none{};
  const Case cases[] = {
    {"plain cartridge", {base, none, none, none, none}, 0, "/games/base.sfc"},
    {"plain cartridge, no second", {base, none, none, none, none}, 1, nullptr},
    {"Super Game Boy", {base, {"/gb/game.gb", false}, none, none, none}, 1, "/gb/game.gb"},
    {"BS Memory", {base, none, {"/bs/pack.bs", true}, none, none}, 1, "/bs/pack.bs"},
    {"both slots, A", {base, none, none, {"/st/a.st", false}, {"/st/b.st", true}}, 1, "/st/a.st"},
    {"both slots, B", {base, none, none, {"/st/a.st", false}, {"/st/b.st", true}}, 2, "/st/b.st"},
    // Only slot B: the emulator lists it second, so the second entry is B.
    {"slot B alone", {base, none, none, none, {"/st/b.st", true}}, 1, "/st/b.st"},
    {"slot B alone, no third", {base, none, none, none, {"/st/b.st", true}}, 2, nullptr},
    {"far beyond", {base, none, none, {"/st/a.st", false}, {"/st/b.st", true}}, 7, nullptr},
  };
  for(auto& c : cases) {
    auto record = ManifestMedia::at(c.records, c.position);
    // The nullptr case must leave the loop body here: comparing a std::string with a null char
    // pointer is undefined, and there is no record to read.
    if(!c.location) {
      EXPECT_FALSE(record) << c.what;
      continue;
    }
    // ASSERT ends the test on failure, so the dereference that follows has a record to work on.
    ASSERT_TRUE(record) << c.what;
    EXPECT_EQ(std::string(record->location.data()), c.location) << c.what;
  }
  EXPECT_TRUE(ManifestMedia::at({base, none, none, none, {"/st/b.st", true}}, 1)->verified);
  // With no slots at all, even position 0, the cartridge's own, gives no record.
  EXPECT_FALSE(ManifestMedia::at({}, 0));
}

TEST(ManifestMedia, AFolderShowsWithoutItsSeparator) {
  EXPECT_TRUE(ManifestMedia::isFolder("/games/Game.sfc/"));
  EXPECT_FALSE(ManifestMedia::isFolder("/games/game.sfc"));
  EXPECT_FALSE(ManifestMedia::isFolder(""));
  // With the system's separators.
#if defined(_WIN32)
  EXPECT_EQ(std::string(ManifestMedia::shownLocation("Z:/games/Game.sfc/").data()), "Z:\\games\\Game.sfc");
  EXPECT_EQ(std::string(ManifestMedia::shownLocation("Z:/games/game.sfc").data()), "Z:\\games\\game.sfc");
#else
  EXPECT_EQ(std::string(ManifestMedia::shownLocation("/games/Game.sfc/").data()), "/games/Game.sfc");
  EXPECT_EQ(std::string(ManifestMedia::shownLocation("/games/game.sfc").data()), "/games/game.sfc");
#endif
  // An empty location has no last character to take off and comes back empty.
  EXPECT_EQ(std::string(ManifestMedia::shownLocation("").data()), "");
}

}
