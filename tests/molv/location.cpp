/*
 * Checks how molv::Location cuts a path string into six parts. A table row carries one path and
 * the six results expected for it, and a single parameterised test passes the path to the six
 * functions and compares their results with the row.
 */
#include <gtest/gtest.h>

#include <molv/location.hpp>

#include <string>

namespace {

// The columns differ most for a path that ends in a slash: "a/b/" has parent "a/", folder "a/b/"
// and an empty file, yet its prefix is still "b".
struct LocationCase {
  const char* path;
  const char* parent;
  const char* folder;
  const char* file;
  const char* prefix;
  const char* suffix;
  const char* notsuffix;
};

// Copies by length, so a result with a stray zero byte or a wrong size does not compare equal by
// accident.
auto text(const molv::string& value) -> std::string {
  return std::string(value.data(), value.size());
}

class LocationSplit : public ::testing::TestWithParam<LocationCase> {};

TEST_P(LocationSplit, EveryPartOfThePath) {
  auto& test = GetParam();
  EXPECT_EQ(text(molv::Location::parent(test.path)), test.parent);
  EXPECT_EQ(text(molv::Location::folder(test.path)), test.folder);
  EXPECT_EQ(text(molv::Location::file(test.path)), test.file);
  EXPECT_EQ(text(molv::Location::prefix(test.path)), test.prefix);
  EXPECT_EQ(text(molv::Location::suffix(test.path)), test.suffix);
  // In each row this is folder followed by prefix: "a/b/" gives "a/b/" + "b" = "a/b/b".
  EXPECT_EQ(text(molv::Location::notsuffix(test.path)), test.notsuffix);
}

// The suffix starts at the last dot of the last path component, so "game.old.sfc" splits into
// "game.old" and ".sfc", while the dot in "a.b/c" does not count. A component that starts with its
// only dot, such as ".cfg", is all suffix and has an empty prefix.
INSTANTIATE_TEST_SUITE_P(Paths, LocationSplit, ::testing::Values(
  //           path             parent     folder     file        prefix      suffix   notsuffix
  LocationCase{"a/b/c/",        "a/b/",    "a/b/c/",  "",         "c",        "",      "a/b/c/c"},
  LocationCase{"a/b/c",         "a/b/",    "a/b/",    "c",        "c",        "",      "a/b/c"},
  LocationCase{"a/b/",          "a/",      "a/b/",    "",         "b",        "",      "a/b/b"},
  LocationCase{"a/b",           "a/",      "a/",      "b",        "b",        "",      "a/b"},
  LocationCase{"a/",            "",        "a/",      "",         "a",        "",      "a/a"},
  LocationCase{"a",             "",        "",        "a",        "a",        "",      "a"},
  LocationCase{"",              "",        "",        "",         "",         "",      ""},
  LocationCase{"/",             "",        "/",       "",         "",         "",      "/"},
  LocationCase{"/game.sfc",     "/",       "/",       "game.sfc", "game",     ".sfc",  "/game"},
  LocationCase{"a/b.sfc",       "a/",      "a/",      "b.sfc",    "b",        ".sfc",  "a/b"},
  LocationCase{"a/game.old.sfc","a/",      "a/",      "game.old.sfc", "game.old", ".sfc", "a/game.old"},
  LocationCase{"a/b.c/",        "a/",      "a/b.c/",  "",         "b",        ".c",    "a/b.c/b"},
  LocationCase{"a.b/c",         "a.b/",    "a.b/",    "c",        "c",        "",      "a.b/c"},
  LocationCase{"a.b.c",         "",        "",        "a.b.c",    "a.b",      ".c",    "a.b"},
  LocationCase{".cfg",          "",        "",        ".cfg",     "",         ".cfg",  ""},
  LocationCase{"dir/.cfg",      "dir/",    "dir/",    ".cfg",     "",         ".cfg",  "dir/"},
  LocationCase{"game.sfc/",     "",        "game.sfc/", "",       "game",     ".sfc",  "game.sfc/game"},
  LocationCase{"C:/Games/Super Mario World (U).sfc", "C:/Games/", "C:/Games/", "Super Mario World (U).sfc",
               "Super Mario World (U)", ".sfc", "C:/Games/Super Mario World (U)"}
));

}
