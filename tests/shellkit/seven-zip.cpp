/*
 * Checks the reading of 7z archives, from choosing an entry down to the single decoders. A script
 * makes the fixtures once for the whole suite, or the build has already made them, and the tests
 * compare what is extracted with the original files beside the archives. Failures come back as a
 * text along with an empty result, and an empty text means success. Besides sound archives there
 * are crafted bad ones, each with its exact error, and randomly damaged ones, which must yield
 * either an error or correct contents.
 */
#include <gtest/gtest.h>

#include <shellkit/archive-entry.hpp>
#include <shellkit/seven-zip/decoders.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace {

using namespace shellkit;
namespace fs = std::filesystem;

// Paths as UTF-8 on every platform.
auto pathOf(const std::string& utf8) -> fs::path { return fs::path(std::u8string(utf8.begin(), utf8.end())); }
// The way back from pathOf; u8string gives UTF-8 whatever the platform's own encoding of paths.
auto utf8(const fs::path& path) -> std::string {
  auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A file that can't be opened gives an empty vector, so a missing fixture shows up only in the
// later comparison.
auto readFile(const fs::path& path) -> std::vector<uint8_t> {
  std::ifstream stream(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The fixtures: Debian's 7zip over real test images, and the test-side writer.
struct ShellkitSevenZip : ::testing::Test {
  // Static because the suite's set-up runs once, before any test object exists.
  static inline fs::path folder;

#if defined(TARQUIL_SHELLKIT_FIXTURES)
  // Under Wine the fixtures are made by the build, with the Linux tools.
  static void SetUpTestSuite() { folder = pathOf(TARQUIL_SHELLKIT_FIXTURES); }
  // The fixtures belong to the build and stay for the next run.
  static void TearDownTestSuite() {}
#else
  static void SetUpTestSuite() {
    // The process number keeps test programs running at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("shellkit-7z-" + std::to_string(getpid()));
    std::string source = TARQUIL_SHELLKIT_TESTS;
    // The single quotes let the paths contain spaces.
    auto command = "bash '" + source + "/make-fixtures.sh' '" + folder.string() + "' '" + source + "/make-7z.py' '" + TARQUIL_TESTDATA + "'";
    // The assertion stops the set-up if the script fails, and prints the command so that it can be
    // run by hand.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  static void TearDownTestSuite() { fs::remove_all(folder); }
#endif

  // The original contents lie in the subfolder "files". Names starting with "../" reach the
  // test-side writer's data in the folder above, where raw looks directly.
  static auto file(const std::string& name) -> std::vector<uint8_t> { return readFile(folder / "files" / name); }
  static auto raw(const std::string& name) -> std::vector<uint8_t> { return readFile(folder / name); }

  // The name goes through pathOf because one archive has letters outside ASCII.
  static auto extract(const std::string& archive, std::string& error) -> std::vector<uint8_t> {
    auto bytes = readFile(folder / pathOf(archive));
    return extractGameFrom7z(bytes.data(), bytes.size(), error);
  }
  // The bytes go into the caller's vector, so they live on after this call, while the test still
  // extracts from the archive. Returns the error text, empty on success.
  static auto open(const std::string& name, std::vector<uint8_t>& bytes, sevenzip::Archive& archive) -> std::string {
    bytes = readFile(folder / name);
    return archive.open(bytes.data(), bytes.size());
  }
};

TEST_F(ShellkitSevenZip, EveryFormOfTheArchiver) {
  struct Case { const char* archive; const char* expected; };
  const Case cases[] = {
    {"default.7z", "game.sfc"},         // LZMA2, encoded header
    {"lzma.7z", "game.sfc"},
    {"copy.7z", "game.sfc"},
    {"plain-header.7z", "game.sfc"},
    {"nonsolid.7z", "first.sfc"},       // a folder per file
    {"folder-first.7z", "game.sfc"},
    {"empty-first.7z", "game.sfc"},
    {"readme-first.7z", "game.sfc"},    // the game extension wins over the first file
    {"no-game.7z", "about.diz"},        // else the first non-empty file
    {"solid-two.7z", "first.sfc"},      // only the first file of the block
    {"gameboy.7z", "cpu_instrs.gb"},
    {"exe.7z", "tool.exe"},             // LZMA2 + BCJ
    {"exe-and-game.7z", "game.sfc"},
    {"x86.7z", "../x86.bin"},           // the writer's own BCJ + LZMA2
    {"delta.7z", "../delta.bin"},
    {"lzma1.7z", "../text.bin"},
    {"stored-chunks.7z", "../stored-chunks.bin"},
    {"игра ü.7z", "game.sfc"},
  };
  for(auto& c : cases) {
    std::string error;
    auto bytes = extract(c.archive, error);
    EXPECT_EQ(error, "") << c.archive;
    // Compared inside EXPECT_TRUE, so a failure prints the size and not the whole contents.
    EXPECT_TRUE(bytes == file(c.expected)) << c.archive << ": " << bytes.size() << " bytes";
  }
}

// A refusal must name the method, so that it can be told from a damaged archive.
TEST_F(ShellkitSevenZip, RefusedMethodsSayWhy) {
  struct Case { const char* archive; const char* error; };
  const Case cases[] = {
    {"exe-bcj2.7z", "unsupported compression method BCJ2"},
    {"ppmd.7z", "unsupported compression method PPMd"},
    {"deflate.7z", "unsupported compression method Deflate"},
    {"hostile-encrypted.7z", "encrypted archives are not supported"},
  };
  for(auto& c : cases) {
    std::string error;
    EXPECT_TRUE(extract(c.archive, error).empty()) << c.archive;
    EXPECT_EQ(error, c.error) << c.archive;
  }
}

TEST_F(ShellkitSevenZip, EntriesOfTheDatabase) {
  std::vector<uint8_t> bytes;
  sevenzip::Archive archive;
  ASSERT_EQ(open("folder-first.7z", bytes, archive), "");
  ASSERT_EQ(archive.entries().size(), 2u);
  EXPECT_EQ(archive.entries()[0].name, "aaa-folder");
  EXPECT_TRUE(archive.entries()[0].isDirectory);
  EXPECT_EQ(archive.entries()[1].size, 262144u);

  ASSERT_EQ(open("empty-first.7z", bytes, archive), "");
  EXPECT_FALSE(archive.entries()[0].isDirectory);
  // An empty file is no folder, yet it has no data in the archive either; both flags are needed to
  // tell the two apart.
  EXPECT_FALSE(archive.entries()[0].hasStream);
  // Filled beforehand to show that extracting an empty file clears the output.
  std::vector<uint8_t> output{1, 2, 3};
  EXPECT_EQ(archive.extract(0, output), "");
  EXPECT_TRUE(output.empty());

  // Both files of a solid BCJ block, the second lying behind the first.
  ASSERT_EQ(open("exe-solid.7z", bytes, archive), "");
  ASSERT_EQ(archive.entries().size(), 2u);
  // Offsets count within the unpacked block, so the second file starts where the first one ends.
  EXPECT_EQ(archive.entries()[1].offset, archive.entries()[0].size);
  for(uint64_t n = 0; n < 2; n++) {
    EXPECT_EQ(archive.extract(n, output), "");
    EXPECT_TRUE(output == file(archive.entries()[n].name)) << archive.entries()[n].name;
  }
  // The result is a list of entry indexes, not a single pick, which leaves a second candidate if
  // the first one fails.
  EXPECT_EQ(chooseArchiveEntries(archive.entries()), (std::vector<uint64_t>{0, 1}));
}

TEST_F(ShellkitSevenZip, PathsAndFiles) {
  auto game = file("game.sfc");
  auto path = utf8(folder / pathOf("игра ü.7z"));
  auto result = extractFirstFileFrom7z(molv::string_view(path.c_str()));
  EXPECT_TRUE(std::vector<uint8_t>(result.begin(), result.end()) == game);
  // A second call is independent of the first.
  result = extractFirstFileFrom7z(molv::string_view(path.c_str()));
  EXPECT_EQ(result.size(), game.size());
  // The file is not kept open: it can go right away.
  auto copy = folder / "moved.7z";
  fs::copy_file(pathOf(path), copy, fs::copy_options::overwrite_existing);
  EXPECT_EQ(extractFirstFileFrom7z(molv::string_view(utf8(copy).c_str())).size(), game.size());
  // Windows would refuse to delete a file that is still open.
  EXPECT_TRUE(fs::remove(copy));

  std::string error;
  EXPECT_TRUE(extractFirstFileFrom7z(molv::string_view(utf8(folder / "missing.7z").c_str()), error).empty());
  EXPECT_EQ(error, "the archive cannot be opened");
  EXPECT_TRUE(extractFirstFileFrom7z(molv::string_view()).empty());
  // The file exists but is no archive, which must give a different error from a missing one.
  EXPECT_TRUE(extractFirstFileFrom7z(molv::string_view(utf8(folder / "files" / "game.sfc").c_str()), error).empty());
  EXPECT_EQ(error, "not a 7z archive");
}

// The exact text matters: it shows at which check the archive was stopped. A wrapped offset, for
// instance, must end as a truncated archive, and a huge file count as a damaged header.
TEST_F(ShellkitSevenZip, HostileArchives) {
  struct Case { const char* archive; const char* error; };
  const Case cases[] = {
    {"hostile-huge-unpack.7z", "truncated LZMA2 data"},
    {"hostile-too-large.7z", "the archive's file is larger than 32 MiB"},
    {"hostile-wrapping-offset.7z", "truncated archive"},
    {"hostile-huge-next-header.7z", "truncated archive"},
    {"hostile-huge-file-count.7z", "damaged archive header"},
    {"hostile-bind-loop.7z", "unsupported coder arrangement"},
    {"hostile-substream-overflow.7z", "damaged archive header"},
    {"hostile-unterminated-name.7z", "damaged archive header"},
    {"hostile-odd-name.7z", "damaged archive header"},
    {"hostile-external-names.7z", "damaged archive header"},
    {"hostile-lzma-short-props.7z", "damaged LZMA properties"},
    {"hostile-lzma2-bad-props.7z", "damaged LZMA2 properties"},
    {"hostile-pack-past-end.7z", "truncated archive"},
    {"hostile-bad-crc.7z", "data fails its CRC check"},
    {"hostile-short-pack.7z", "truncated LZMA2 data"},
  };
  for(auto& c : cases) {
    std::string error;
    EXPECT_TRUE(extract(c.archive, error).empty()) << c.archive;
    EXPECT_EQ(error, c.error) << c.archive;
  }
  // A 4 GiB dictionary for a few bytes decodes without reserving it.
  std::string error;
  EXPECT_EQ(extract("huge-dictionary.7z", error).size(), 150u);
  EXPECT_EQ(error, "");
}

// Random damage: never a crash or hang, and whatever comes out is right.
TEST_F(ShellkitSevenZip, RandomDamage) {
  // The fixed seed repeats the same damage on every run, so a failing round can be found again.
  // The numbers are used without the standard distributions, whose results differ between
  // libraries.
  std::mt19937 random(21);
  // A damaged entry may leave the choice to the next candidate.
  const std::pair<const char*, std::vector<const char*>> archives[] = {
    {"default.7z", {"game.sfc"}}, {"plain-header.7z", {"game.sfc"}}, {"copy.7z", {"game.sfc"}},
    {"exe.7z", {"tool.exe"}}, {"x86.7z", {"../x86.bin"}}, {"delta.7z", {"../delta.bin"}},
    {"stored-chunks.7z", {"../stored-chunks.bin"}}, {"nonsolid.7z", {"first.sfc", "game.sfc", "about.diz"}},
  };
  for(auto& [name, expected] : archives) {
    // Must not be empty, since the damage below takes remainders by its size.
    auto original = raw(name);
    std::vector<std::vector<uint8_t>> contents;
    for(auto candidate : expected) contents.push_back(file(candidate));
    for(int round = 0; round < 150; round++) {
      auto bytes = original;
      int damage = random() % 3;
      if(damage == 0) {
        // Changes one to four bytes. XOR with 1 to 255 is never without effect, whereas a random
        // new value could equal the old one.
        for(int n = 0, count = 1 + random() % 4; n < count; n++) bytes[random() % bytes.size()] ^= uint8_t(1 + random() % 255);
      } else if(damage == 1) {
        // Cuts the archive to a random shorter length, possibly to nothing.
        bytes.resize(random() % bytes.size());
      } else {
        // Damage inside the header, where the sizes and counts are.
        auto headerStart = bytes.size() > 200 ? bytes.size() - 200 : 0;
        // Aims at the last 200 bytes, or at the whole archive if it is shorter.
        bytes[headerStart + random() % (bytes.size() - headerStart)] = uint8_t(random());
      }
      std::string error;
      auto result = extractGameFrom7z(bytes.data(), bytes.size(), error);
      // Contents must match a candidate in full; partly right output counts as a failure. An empty
      // result needs an error text, so damage can't pass silently.
      if(!result.empty()) EXPECT_TRUE(std::find(contents.begin(), contents.end(), result) != contents.end()) << name << " round " << round;
      else EXPECT_NE(error, "") << name << " round " << round;
    }
  }
}

TEST_F(ShellkitSevenZip, Lzma2StoredChunksMoveTheDecoderOn) {
  auto stream = raw("stored-chunks.lzma2");
  auto expected = raw("stored-chunks.bin");
  std::vector<uint8_t> output;
  EXPECT_EQ(sevenzip::decodeLzma2(stream.data(), stream.size(), "\x10", expected.size(), output), "");
  EXPECT_TRUE(output == expected);
  // Only as far as asked, and no further input than given.
  EXPECT_EQ(sevenzip::decodeLzma2(stream.data(), stream.size(), "\x10", 70000, output), "");
  EXPECT_TRUE(std::equal(output.begin(), output.end(), expected.begin()));
  EXPECT_EQ(output.size(), 70000u);
  // With half the input the decoder must report the lack of data instead of reading on.
  EXPECT_EQ(sevenzip::decodeLzma2(stream.data(), stream.size() / 2, "\x10", expected.size(), output), "truncated LZMA2 data");
}

TEST_F(ShellkitSevenZip, FiltersDecodeByPrefix) {
  // A prefix converts as the whole stream does, up to its last four bytes.
  auto code = raw("x86.bin");
  std::vector<uint8_t> bytes;
  sevenzip::Archive archive;
  ASSERT_EQ(open("x86.7z", bytes, archive), "");
  std::vector<uint8_t> whole;
  ASSERT_EQ(archive.extract(0, whole), "");
  ASSERT_TRUE(whole == code);

  std::vector<uint8_t> delta = {10, 20, 5, 5, 5};
  // With distance 2 each byte is added to the decoded byte two places before it: 5 + 10 = 15, 5 +
  // 20 = 25, then 5 + 15 = 20.
  sevenzip::decodeDelta(delta, 2);
  EXPECT_EQ(delta, (std::vector<uint8_t>{10, 20, 15, 25, 20}));
  std::vector<uint8_t> call = {0xe8, 0x10, 0x00, 0x00, 0x00, 0x90};
  // The call at address 0 ends at 5, so the absolute target 0x10 becomes the relative 0x10 - 5 =
  // 0x0b.
  sevenzip::decodeBcjX86(call, 0);
  EXPECT_EQ(call, (std::vector<uint8_t>{0xe8, 0x0b, 0x00, 0x00, 0x00, 0x90}));  // absolute 0x10 from address 5
  // Only three of the four operand bytes follow the 0xe8 here.
  std::vector<uint8_t> tail = {0x90, 0xe8, 0x10, 0x00, 0x00};
  sevenzip::decodeBcjX86(tail, 0);
  EXPECT_EQ(tail[1], 0xe8);  // too close to the end: left as it is
  EXPECT_EQ(tail[2], 0x10);
}

}
