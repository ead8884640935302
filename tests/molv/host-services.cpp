/*
 * Tests the layer between the program and its host: folders and shown paths, local time, program
 * arguments, and file calls that take UTF-8 names. Tests that need files work in a scratch folder,
 * and expected values that depend on the machine are worked out at run time, such as the current
 * folder or a timestamp. Where Windows and other systems differ, each has its own expectations.
 */
#include <gtest/gtest.h>

#include <molv/arguments.hpp>
#include <molv/date-time.hpp>
#include <molv/directory.hpp>
#include <molv/file.hpp>
#include <molv/path.hpp>
#include <molv/utf8-calls.hpp>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "scratch-folder.hpp"

namespace {

auto text(const molv::string& value) -> std::string {
  return std::string(value.data(), value.size());
}

// Finds the current folder through the standard library, independently of molv, to give the
// expected values their start.
auto currentFolder() -> std::string {
  auto generic = std::filesystem::current_path().generic_u8string();
  // The cast copes with C++20, where the string consists of char8_t instead of char.
  std::string result((const char*)generic.data(), generic.size());
  // A root folder already ends in a slash and must not get a second one.
  if(result.back() != '/') result += '/';
  return result;
}

class HostServices : public tarquil::test::ScratchFolder {};

// Pairs an input with the folder expected for it; an empty folder stands for the current one
// itself.
struct AbsoluteCase {
  const char* path;
  const char* folder;  // below the current folder
};

class AbsoluteFolder : public ::testing::TestWithParam<AbsoluteCase> {};

TEST_P(AbsoluteFolder, RelativePathsResolveAgainstTheCurrentFolder) {
  EXPECT_EQ(text(molv::Path::absoluteFolder(GetParam().path)), currentFolder() + GetParam().folder)
    << GetParam().path;
}

// A last part without a slash after it counts as a file name and is dropped, and backslashes
// separate like slashes. So "a/./b/../c/game.sfc" loses its dots and its file name and gives
// "a/c/". "a/b/." gives "a/", as "a/b" would, since b then stands last without a slash.
INSTANTIATE_TEST_SUITE_P(Paths, AbsoluteFolder, ::testing::Values(
  AbsoluteCase{"game.sfc", ""},
  AbsoluteCase{"", ""},
  AbsoluteCase{"a/game.sfc", "a/"},
  AbsoluteCase{"a/b/", "a/b/"},
  AbsoluteCase{"a\\b\\c.sfc", "a/b/"},
  AbsoluteCase{"a/./b/../c/game.sfc", "a/c/"},
  AbsoluteCase{"a/b/.", "a/"}
));

TEST_F(HostServices, AbsoluteFolderKeepsAnAbsolutePath) {
  // Neither x nor y is created in the scratch folder: the path is worked out without the folders
  // having to exist.
  EXPECT_EQ(text(molv::Path::absoluteFolder(at("x/y.sfc"))), text(at("x/")));
  EXPECT_EQ(text(molv::Path::absoluteFolder(at("x/../y/"))), text(at("y/")));
}

TEST_F(HostServices, StandardFoldersAreExistingFoldersWithATrailingSlash) {
  for(auto folder : {molv::Path::program(), molv::Path::user(), molv::Path::userData()}) {
    auto path = text(folder);
    ASSERT_FALSE(path.empty());
    // Callers may append a file name directly, as the check of the program's own file below does.
    EXPECT_EQ(path.back(), '/') << path;
    EXPECT_EQ(path.find('\\'), std::string::npos) << path;
    EXPECT_TRUE(molv::directory::exists(folder)) << path;
  }
#if defined(_WIN32)
  const char* program = "molv_tests.exe";
#else
  const char* program = "molv_tests";
#endif
  // The running test binary must be found in the program folder, so these names have to change
  // along with the binary's.
  EXPECT_TRUE(molv::file::exists(molv::string{molv::Path::program(), program}));
}


// Paths in messages: backslashes on Windows, a path without its drive named
// with the current one; elsewhere as given.
TEST(ShownPath, InTheSystemsOwnForm) {
#if defined(_WIN32)
  // The drive letter and its colon, which the path without a drive is expected to gain.
  auto drive = std::filesystem::current_path().string().substr(0, 2);
  struct Case {
    const char* path;
    std::string shown;
  } const cases[] = {
    {"Z:/games/one.sfc", "Z:\\games\\one.sfc"},
    {"C:\\mixed/folder\\", "C:\\mixed\\folder\\"},
    {"/tmp/two.sfc", drive + "\\tmp\\two.sfc"},
    {"", ""},
  };
#else
  struct Case {
    const char* path;
    std::string shown;
  } const cases[] = {{"/tmp/two.sfc", "/tmp/two.sfc"}, {"", ""}};
#endif
  for(auto& c : cases) EXPECT_EQ(text(molv::Path::shown(c.path)), c.shown) << c.path;
}

// From a folder: what lies inside it named from there, the folder itself
// as nothing, anything else whole.
TEST(ShownPath, FromAFolder) {
  // The home folder may be given with or without its closing slash. A match has to end at a whole
  // folder name: games2 begins with games but does not lie inside it, so that path stays whole. An
  // empty home shortens nothing.
  struct Case {
    const char* path;
    const char* home;
    std::string shown;
  };
#if defined(_WIN32)
  const Case cases[] = {
    {"Z:/games/one.vkz", "Z:/games/", "one.vkz"},
    {"Z:/games/one/shot.png", "Z:/games/", "one\\shot.png"},
    {"z:\\GAMES\\one.vkz", "Z:/games/", "one.vkz"},  // as the system compares
    {"Z:/games/", "Z:/games/", ""},
    {"Z:/games", "Z:/games/", ""},
    {"Z:/games2/one.vkz", "Z:/games", "Z:\\games2\\one.vkz"},
    {"C:/saves/one.srm", "Z:/games/", "C:\\saves\\one.srm"},
    {"Z:/games/one.vkz", "", "Z:\\games\\one.vkz"},
  };
#else
  // Here letter case counts, so /GAMES is a different folder from /games and its path is shown
  // whole.
  const Case cases[] = {
    {"/games/one.vkz", "/games/", "one.vkz"},
    {"/games/one/shot.png", "/games/", "one/shot.png"},
    {"/GAMES/one.vkz", "/games/", "/GAMES/one.vkz"},
    {"/games/", "/games/", ""},
    {"/games", "/games/", ""},
    {"/games2/one.vkz", "/games", "/games2/one.vkz"},
    {"/saves/one.srm", "/games/", "/saves/one.srm"},
    {"/games/one.vkz", "", "/games/one.vkz"},
  };
#endif
  for(auto& c : cases) EXPECT_EQ(text(molv::Path::shown(c.path, c.home)), c.shown) << c.path << " from " << c.home;
}
TEST(LocalDateTime, ShowsEveryFieldPadded) {
  std::tm time{};
  // std::tm counts years from 1900 and months from 0, so these two lines mean January 2020.
  time.tm_year = 2020 - 1900;
  time.tm_mon = 0;
  time.tm_mday = 5;
  time.tm_hour = 7;
  time.tm_min = 8;
  time.tm_sec = 9;
  // Leaves it to mktime to find out whether daylight saving applies, as January is summer in some
  // time zones; a fixed 0 could shift the hour there.
  time.tm_isdst = -1;
  // mktime reads the fields as local time and localDateTime shows local time, so the expected text
  // holds in any time zone.
  auto timestamp = (int64_t)std::mktime(&time);
  ASSERT_NE(timestamp, -1);
  EXPECT_EQ(text(molv::localDateTime(timestamp)), "2020-01-05 07:08:09");
}

TEST(LocalDateTime, ZeroMeansNow) {
  auto now = text(molv::localDateTime(0));
  ASSERT_EQ(now.size(), 19u) << now;
  for(size_t n = 0; n < now.size(); n++) {
    // The separators stand at 4, 7, 10, 13 and 16, and a zero here means that a digit is expected.
    // The time itself keeps moving, so just the form is checked.
    char expected = n == 4 || n == 7 ? '-' : n == 10 ? ' ' : n == 13 || n == 16 ? ':' : 0;
    if(expected) EXPECT_EQ(now[n], expected) << now;
    else EXPECT_TRUE(std::isdigit((unsigned char)now[n])) << now;
  }
}

TEST_F(HostServices, ArgumentsNormaliseExistingPathsOnly) {
  folder("games/Game Folder");
  put("games/game.sfc", "g");
  std::string base = text(at());
  // Written with backslashes and two of them at the end, this must come back with forward slashes
  // and a single closing one.
  std::string backslashed = base + "games\\Game Folder\\\\";
  molv::vector<molv::string> line;
  // The first entry is the program's own name, which the result leaves out. The option and
  // missing.sfc name nothing that exists and pass through unchanged.
  for(auto argument : {std::string("program"), std::string("--fullscreen"), backslashed,
                       base + "games/game.sfc", base + "games/missing.sfc", base + "games//"}) {
    line.append(molv::string{argument.c_str()});
  }
  auto result = molv::detail::programArguments(line);
  std::vector<std::string> arguments;
  for(auto& argument : result.arguments) arguments.push_back(text(argument));
  EXPECT_EQ(arguments, (std::vector<std::string>{
    "--fullscreen", base + "games/Game Folder/", base + "games/game.sfc", base + "games/missing.sfc", base + "games/"}));
  // An empty line lacks even the program's name, and must give no arguments instead of failing on
  // the absent first entry.
  EXPECT_TRUE(molv::detail::programArguments({}).arguments.empty());
}

#if !defined(_WIN32)
TEST_F(HostServices, CommandLineArgumentsComeFromArgv) {
  folder("dir");
  std::string folderPath = text(at("dir")) + "///";
  // argv points into folderPath's characters, so that string has to stay alive and unchanged until
  // the call is done.
  std::vector<char*> argv{(char*)"program", (char*)"--resetdrivers", folderPath.data()};
  auto result = molv::commandLineArguments((int)argv.size(), argv.data());
  ASSERT_EQ(result.arguments.size(), 2u);
  EXPECT_EQ(text(result.arguments[0]), "--resetdrivers");
  EXPECT_EQ(text(result.arguments[1]), text(at("dir/")));
}
#endif

TEST_F(HostServices, Utf8AccessAndRename) {
  put("from.txt", "x");
  // Mode 0 asks whether the file exists, not whether it may be read or written.
  EXPECT_EQ(molv::utf8Access(at("from.txt").data(), 0), 0);
  EXPECT_EQ(molv::utf8Access(at("missing.txt").data(), 0), -1);
  EXPECT_EQ(molv::utf8Access(nullptr, 0), -1);
  EXPECT_EQ(molv::utf8Rename(at("from.txt").data(), at("to.txt").data()), 0);
  EXPECT_FALSE(present("from.txt"));
  EXPECT_EQ(contents("to.txt"), "x");
  // The first rename has taken from.txt away, so a second one from the same name finds no source
  // and fails.
  EXPECT_EQ(molv::utf8Rename(at("from.txt").data(), at("again.txt").data()), -1);
  EXPECT_EQ(molv::utf8Rename(nullptr, at("x.txt").data()), -1);
}

// Names outside ASCII reach the host intact in both directions.
TEST_F(HostServices, NonAsciiNamesRoundTrip) {
  const char* name = "\xe3\x82\xbc\xe3\x83\xab\xe3\x83\x80 \xc3\xa9.sfc";  // Japanese and an accented letter
  put(name, "rom");
  EXPECT_TRUE(molv::file::exists(at(name)));
  auto bytes = molv::file::read(at(name));
  EXPECT_EQ(std::string((const char*)bytes.data(), bytes.size()), "rom");
  // The listing gives names without their folder, so the entry must equal name byte for byte.
  auto listed = molv::directory::files(at());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(text(listed[0]), name);
}

}
