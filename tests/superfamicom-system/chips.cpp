#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <superfamicom/system/chips.hpp>

using namespace SuperFamicom;

// Every chip the cartridge can have is a row; the Game Boy slot is the
// Super Game Boy's medium, whose chip is the ICD.
TEST(ChipTable, EveryCartridgeChipHasOneRow) {
  std::vector<bool Cartridge::Has::*> seen;
  for(auto& chip : chips()) {
    EXPECT_EQ(std::find(seen.begin(), seen.end(), chip.present), seen.end()) << chip.name << " is a second row of one flag";
    seen.push_back(chip.present);
    EXPECT_NE(chip.present, &Cartridge::Has::GameBoySlot) << chip.name;
    EXPECT_NE(chip.serialize, nullptr) << chip.name;
  }
  EXPECT_EQ(seen.size() + 1, sizeof(Cartridge::Has) / sizeof(bool))
    << "a flag of Cartridge::Has without a row in the chip table";
}

// A state holds the chips' fields in the table's order, and an unsynchronized
// one their threads' stacks in the order power appended them: states written
// before must still load, so the rows keep their places.
TEST(ChipTable, OrderOfStatesAndThreadsStays) {
  std::vector<std::string> rows, threads;
  for(auto& chip : chips()) {
    rows.push_back(chip.name);
    if(chip.thread) threads.push_back(chip.name);
  }
  const std::vector<std::string> stateOrder = {
    "ICD", "MCC", "DIP", "Event", "SA1", "SuperFX", "ArmDSP", "HitachiDSP", "NECDSP", "EpsonRTC", "SharpRTC",
    "SPC7110", "SDD1", "OBC1", "RVX1", "Cx4", "DSP1", "DSP2", "DSP4", "ST0010", "BSMemory", "SufamiTurboA",
    "SufamiTurboB"};
  const std::vector<std::string> threadOrder = {"ICD", "Event", "SA1", "SuperFX", "ArmDSP", "HitachiDSP",
                                                "NECDSP", "EpsonRTC", "SharpRTC", "SPC7110", "RVX1", "BSMemory"};
  EXPECT_EQ(rows, stateOrder);
  EXPECT_EQ(threads, threadOrder);
}
