/*
 * Checks how command-line arguments become flags, a settings location and a queue of games, and
 * which folder wins when a data file is looked up.
 */
#include "fixture.hpp"

namespace {

using namespace tarquil::test;

struct Arguments : ProgramCore {};

TEST_F(Arguments, OptionsAndGamesFromTheCommandLine) {
  put("a.sfc", "x");
  put("b;c.sfc", "x");
  folder("Folder.sfc");
  program.startFullScreen = program.resetDrivers = false;
  program.readArguments({"--FullScreen", "--settings", "--fullscreen", at("a.sfc"), at("Folder.sfc/"),
                         molv::string{"PAL;", at("a.sfc")}, molv::string{"PAL;", at("missing.sfc")}, at("b;c.sfc"),
                         "--settings=first.qel", "--settings=second.qel", "--locale=de"});
  EXPECT_TRUE(program.startFullScreen);
  EXPECT_FALSE(program.resetDrivers);
  EXPECT_EQ(settings.location, "second.qel");
  // Five paths were given but four are queued: missing.sfc was never created, so its entry is
  // dropped despite the PAL prefix.
  ASSERT_EQ(program.gameQueue.size(), 4u);
  EXPECT_EQ(program.gameQueue[0], molv::string("Auto;", at("a.sfc")));
  EXPECT_EQ(program.gameQueue[1], molv::string("Auto;", at("Folder.sfc/")));
  EXPECT_EQ(program.gameQueue[2], molv::string("PAL;", at("a.sfc")));
  // This semicolon is part of the file name, so the text before it must not be taken as an option.
  EXPECT_EQ(program.gameQueue[3], molv::string("Auto;", at("b;c.sfc")));
}

TEST_F(Arguments, LocateLooksBesideTheProgramThenLocalThenRoaming) {
  // Files are added from the last place searched to the first, so each new one must win over those
  // before it.
  EXPECT_EQ(locate("Database/x.qel"), at("roaming/tarquil/Database/x.qel"));
  EXPECT_TRUE(present("roaming/tarquil"));
  folder("local/tarquil");
  put("local/tarquil/settings.qel", "x");
  EXPECT_EQ(locate("settings.qel"), at("local/tarquil/settings.qel"));
  put("settings.qel", "x");
  EXPECT_EQ(locate("settings.qel"), at("settings.qel"));
}

}
