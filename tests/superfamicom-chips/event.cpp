#include <gtest/gtest.h>

#include <superfamicom/coprocessor/event/event.hpp>

namespace {

using SuperFamicom::dip;
using SuperFamicom::event;
using SuperFamicom::Event;

struct CompetitionBoard : ::testing::Test {
  void TearDown() override {
    event.unload();
    dip.value = 0;
  }
  auto fill(uint32_t k, uint32_t size, uint8_t first) -> void {
    event.rom[k].allocate(size, 0);
    for(uint32_t n = 0; n < size; n++) event.rom[k].data()[n] = uint8_t(first + n);
  }
};

TEST_F(CompetitionBoard, TheSwitchesSetTheContestLength) {
  for(auto [value, seconds] : {std::pair{0, 180u}, std::pair{15, 1080u}, std::pair{0x13, 360u}}) {
    dip.value = uint8_t(value);
    event.power();
    EXPECT_EQ(event.timer, seconds) << value;
  }
}

TEST_F(CompetitionBoard, CountdownThenScore) {
  dip.value = 0;
  event.power();
  // Far behind the S-CPU, so that each second runs here without handing over.
  event.clock = -(int64_t(1) << 50);
  event.write(0x206000, 0x09);
  EXPECT_TRUE(event.timerActive);
  for(uint32_t second = 0; second < 179; second++) event.main();
  EXPECT_EQ(event.read(0x106000, 0x5a), 0x00);
  event.main();
  EXPECT_EQ(event.read(0x106000, 0x5a), 0x02);  // time is up
  EXPECT_EQ(event.read(0xc00000, 0x5a), 0x02);
  EXPECT_EQ(event.read(0x106001, 0x5a), 0x5a);
  EXPECT_TRUE(event.scoreActive);
  for(int second = 0; second < 5; second++) event.main();
  EXPECT_FALSE(event.scoreActive);
  event.write(0x206001, 0x09);  // another address: nothing
  EXPECT_FALSE(event.timerActive);
}

TEST_F(CompetitionBoard, CampusChallengeWindowsAndFolding) {
  event.board = Event::CampusChallenge92;
  fill(0, 0x100000, 0x10);
  fill(1, 0x100000, 0x80);
  event.write(0xe00000, 0x09);
  EXPECT_EQ(event.readMCU(0x008000, 0), 0x80);  // level 1
  EXPECT_EQ(event.readMCU(0x808000, 0), 0x10);  // the program in banks 80-ff
  EXPECT_EQ(event.readMCU(0x000000, 0x33), 0x33);  // bit 15 clear: open bus
  // Bank 0x20 lies 1 MiB in: folded back onto the 1 MiB ROM.
  EXPECT_EQ(event.fold(1, 0x100000, 0), 0x80);
  // A missing ROM reads open bus instead of folding for ever.
  event.write(0xe00000, 0x05);
  EXPECT_EQ(event.readMCU(0x008000, 0x44), 0x44);
}

TEST_F(CompetitionBoard, StatesStayWithinTheContest) {
  event.power();
  molv::serializer size;
  event.serialize(size);
  EXPECT_EQ(size.size(), 12u + 1 + 1 + 1 + 1 + 4 + 4);
}

}
