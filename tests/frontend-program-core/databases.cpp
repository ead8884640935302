// The game databases: each read once while it stays the same, read again
// when it changes, and one beyond its bound refused before it is read.

#include "fixture.hpp"

#include <molv/path.hpp>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

using namespace tarquil::test;

struct Databases : ProgramCore {
  std::string cputest = readAll(testdata("snes/cpu-spc-suite/cputest.sfc"));

  auto openVerified() -> bool {
    queue(at("cputest.sfc"));
    program.openGame();
    bool verified = console.loaded() && program.verified();
    program.closeGame();
    return verified;
  }
  // The manifest the heuristics write, which names the image's hash.
  auto knownEntry() -> std::string {
    queue(at("cputest.sfc"));
    program.openGame();
    std::string known = program.games.superFamicom.manifest.data();
    program.closeGame();
    return known;
  }
  static auto statusKiB(const char* field) -> uint64_t {
    FILE* file = std::fopen("/proc/self/status", "r");
    if(!file) return 0;
    char line[256];
    uint64_t kib = 0;
    while(std::fgets(line, sizeof line, file)) {
      if(std::strncmp(line, field, std::strlen(field)) == 0) kib = std::strtoull(line + std::strlen(field), nullptr, 10);
    }
    std::fclose(file);
    return kib;
  }
};

TEST_F(Databases, ReadOnceAndAgainWhenChanged) {
  put("cputest.sfc", cputest);
  auto known = knownEntry();
  ASSERT_NE(known.find("sha256"), std::string::npos);
  folder("Database");
  put("Database/Super Famicom.qel", "database\n  revision: 2026-12-28\n\n" + known);

  auto reads = program.databases.reads();
  EXPECT_TRUE(openVerified());
  EXPECT_EQ(program.databases.reads(), reads + 1);
  EXPECT_TRUE(openVerified());
  EXPECT_TRUE(openVerified());
  EXPECT_EQ(program.databases.reads(), reads + 1);

  // Edited: the game is no longer in it.
  put("Database/Super Famicom.qel", "database\n  revision: 2026-12-29\n");
  EXPECT_FALSE(openVerified());
  EXPECT_EQ(program.databases.reads(), reads + 2);
  // Replaced by a file of the same length and the old contents.
  std::string again = "database\n  revision: 2026-12-30\n\n" + known;
  put("Database/Super Famicom.qel.new", again);
  std::filesystem::rename(native("Database/Super Famicom.qel.new"), native("Database/Super Famicom.qel"));
  EXPECT_TRUE(openVerified());
  // Removed: the heuristics alone, and nothing is said.
  std::filesystem::remove(native("Database/Super Famicom.qel"));
  EXPECT_FALSE(openVerified());
  EXPECT_TRUE(shell.errors.empty()) << shell.errors[0];
}

// 1 GiB of zeros (sparse: nothing written) as the database: refused with its
// message without a byte read, and the game still opens by its header.
TEST_F(Databases, OneBeyondTheBoundIsRefusedUnread) {
  put("cputest.sfc", cputest);
  folder("Database");
  put("Database/Super Famicom.qel", "");
  std::filesystem::resize_file(native("Database/Super Famicom.qel"), 1ull << 30);
  shell.errors.clear();
  // Peak memory from here on (Linux: "5" resets the peak to the present).
  bool peakReset = false;
  if(FILE* file = std::fopen("/proc/self/clear_refs", "w")) {
    peakReset = std::fputs("5", file) >= 0;
    std::fclose(file);
  }
  auto resident = statusKiB("VmRSS:");
  queue(at("cputest.sfc"));
  program.openGame();
  ASSERT_TRUE(console.loaded());
  EXPECT_FALSE(program.verified());
  ASSERT_EQ(shell.errors.size(), 1u);
  // The data folder here lies inside the game's: named from there.
  std::string path = molv::Path::shown(at("Database/Super Famicom.qel"), at()).data();
  EXPECT_EQ(shell.errors[0], "Program.Database.TooLarge: " + path);
  if(peakReset) EXPECT_LT(statusKiB("VmHWM:") - resident, 64u << 10) << "KiB more at the peak";
  program.closeGame();
  // Just within the bound is read.
  std::filesystem::resize_file(native("Database/Super Famicom.qel"), GameDatabase::MaximumSize);
  shell.errors.clear();
  auto reads = program.databases.reads();
  queue(at("cputest.sfc"));
  program.openGame();
  EXPECT_TRUE(console.loaded());
  EXPECT_TRUE(shell.errors.empty());
  EXPECT_EQ(program.databases.reads(), reads + 1);
  program.closeGame();
}

}
