// Fixed-function chip boards through the cartridge loader.

#include "../superfamicom-cartridge/host.hpp"

#include <superfamicom/coprocessor/epsonrtc/epsonrtc.hpp>
#include <superfamicom/coprocessor/event/event.hpp>
#include <superfamicom/coprocessor/obc1/obc1.hpp>
#include <superfamicom/coprocessor/sdd1/sdd1.hpp>
#include <superfamicom/coprocessor/spc7110/spc7110.hpp>
#include <superfamicom/coprocessor/sufamiturbo/sufamiturbo.hpp>

namespace {

using cartridge_test::manifest;
using cartridge_test::memory;
using cartridge_test::pattern;

// The chips are shared objects that live longer than a test, so the tests unload the chips that
// hold memories themselves, in addition to the cartridge.
struct ChipBoards : cartridge_test::Cartridge {};

TEST_F(ChipBoards, TheCompetitionBoardTakesItsOwnSwitches) {
  // The switches are a shared object as well. Loading must set them back to 0, or this game would
  // start with the earlier game's setting.
  SuperFamicom::dip.value = 7;  // left by an earlier game
  // Four ROMs of the same type are told apart by their content names. Only the program's file is
  // served; the level files are missing, and the load still succeeds.
  std::string memories = memory("ROM", 0x100000, "Program") + memory("ROM", 0x100000, "Level-1") +
                         memory("ROM", 0x100000, "Level-2") + memory("ROM", 0x100000, "Level-3");
  serve(manifest("EVENT-PF94", memories), {{"program.rom", pattern(0x100000)}});
  ASSERT_TRUE(load());
  EXPECT_TRUE(cartridge.has.Event);
  EXPECT_TRUE(cartridge.has.DIP);  // the switches inside the controller's node
  EXPECT_EQ(SuperFamicom::event.board, SuperFamicom::Event::PowerFest94);
  EXPECT_EQ(SuperFamicom::dip.value, 0);
  // The chip holds the ROMs itself, and the size comes from the manifest.
  EXPECT_EQ(SuperFamicom::event.rom[0].size(), 0x100000u);
  SuperFamicom::event.unload();
}

TEST_F(ChipBoards, SDD1AndOBC1BoardsLoadAndSave) {
  serve(manifest("SHVC-1N0N-10", memory("ROM", 0x400000, "Program")), {{"program.rom", pattern(0x400000)}});
  ASSERT_TRUE(load());
  EXPECT_TRUE(cartridge.has.SDD1);
  // The 4 MiB program goes into the chip's own ROM, because the chip stands between the bus and
  // the data.
  EXPECT_EQ(SuperFamicom::sdd1.rom.size(), 0x400000u);
  SuperFamicom::sdd1.unload();
  cartridge.unload();

  // The first board's windows are removed before a different chip's board is mapped in the same
  // test.
  SuperFamicom::bus.reset();
  serve(manifest("OBC1-LOROM-RAM", memory("ROM", 0x80000, "Program") + memory("RAM", 0x2000, "Save")),
        {{"program.rom", pattern(0x80000)}, {"save.ram", pattern(0x2000, 3)}});
  ASSERT_TRUE(load());
  EXPECT_TRUE(cartridge.has.OBC1);
  EXPECT_EQ(SuperFamicom::obc1.ram.size(), 0x2000u);
  EXPECT_EQ(SuperFamicom::obc1.ram.data()[5], pattern(0x2000, 3)[5]);
  // The RAM is changed inside the chip, not through the bus. Flipping every bit makes sure that
  // the byte differs, so the saved file proves that save() reads the chip's memory.
  SuperFamicom::obc1.ram.data()[5] ^= 0xff;
  cartridge.save();
  auto saved = host.file(1, "save.ram");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ((*saved)[5], uint8_t(pattern(0x2000, 3)[5] ^ 0xff));
  SuperFamicom::obc1.unload();
}

TEST_F(ChipBoards, SufamiTurboSlotsEachTakeTheirOwnCartridge) {
  // A slot cartridge needs no board or region of its own, since the base board maps it. Both are
  // left empty, and only the label and the optional RAM vary.
  auto slotManifest = [](const std::string& label, bool ram) {
    return manifest("", memory("ROM", 0x40000, "Program") + (ram ? memory("RAM", 0x2000, "Save") : ""), "", label);
  };
  struct Case {
    bool a, b;
  };
  // The three ways to fill at least one slot. Each pass sets up the host afresh, so that a
  // cartridge from one pass cannot appear in the next.
  for(auto item : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(std::string(item.a ? "A" : "") + (item.b ? "B" : ""));
    SuperFamicom::bus.reset();
    // The slots' files from the case before go; the board database stays.
    for(uint32_t id : {4u, 5u}) {
      for(auto name : {"manifest.qel", "program.rom", "save.ram"}) host.files.erase({id, name});
    }
    host.answers.clear();
    serve(manifest("ST-LOROM", memory("ROM", 0x40000, "Program")), {{"program.rom", pattern(0x40000)}});
    // Answers are looked up by medium id, 4 for slot A and 5 for slot B. The same numbers serve as
    // path ids, and an empty slot is a declined medium. This must come after the clear above,
    // which also drops the answers of the pass before.
    host.answers[4] = item.a ? Emulator::Platform::Load{true, 4, ""} : Emulator::Platform::Load{};
    host.answers[5] = item.b ? Emulator::Platform::Load{true, 5, ""} : Emulator::Platform::Load{};
    if(item.a) {
      host.files[{4, "manifest.qel"}] = cartridge_test::bytes(slotManifest("Slot A", false));
      host.files[{4, "program.rom"}] = pattern(0x40000, 4);
    }
    if(item.b) {
      host.files[{5, "manifest.qel"}] = cartridge_test::bytes(slotManifest("Slot B", true));
      host.files[{5, "program.rom"}] = pattern(0x40000, 5);
      host.files[{5, "save.ram"}] = pattern(0x2000, 6);
    }
    ASSERT_TRUE(load());
    // The flags say that the board has the slots, not that something is in them. They are true for
    // both slots in all three passes.
    EXPECT_TRUE(cartridge.has.SufamiTurboSlotA);
    EXPECT_TRUE(cartridge.has.SufamiTurboSlotB);
    // Slot A's ROM at 20:8000, slot B's at 40:0000; an empty slot is open bus.
    EXPECT_EQ(slot(0x208000) != 0, item.a);
    EXPECT_EQ(slot(0x400000) != 0, item.b);
    if(item.a) {
      EXPECT_EQ(SuperFamicom::sufamiturboA.rom.data()[0], pattern(0x40000, 4)[0]);
    }
    if(item.b) {
      EXPECT_EQ(SuperFamicom::sufamiturboB.ram.data()[1], pattern(0x2000, 6)[1]);
    }
    std::string title = cartridge.title().data();
    // The base cartridge's own label does not appear, because at least one slot is filled.
    EXPECT_EQ(title, item.a && item.b ? "Slot A + Slot B" : item.a ? "Slot A" : "Slot B");
    // Only a slot with battery RAM writes it, under its own path id.
    host.clearRequests();
    cartridge.save();
    EXPECT_EQ(host.file(5, "save.ram") != nullptr, item.b);
    // Slot A's cartridge has no RAM in its manifest, so no save file may appear under its id, even
    // when slot B writes one.
    EXPECT_EQ(host.file(4, "save.ram"), nullptr);
    SuperFamicom::sufamiturboA.unload();
    SuperFamicom::sufamiturboB.unload();
    cartridge.unload();
  }
}

TEST_F(ChipBoards, SPC7110BoardsWithAndWithoutTheClockLoadMapAndSave) {
  // The clock reads the time through a replaceable function. It is fixed here so that the catch-up
  // is exact, and the old one is put back at the end for the tests that follow.
  auto saved = SuperFamicom::EpsonRTC::now;
  SuperFamicom::EpsonRTC::now = [] { return int64_t(1'700'000'000); };
  auto& chip = SuperFamicom::spc7110;
  auto& clock = SuperFamicom::epsonrtc;
  for(bool epson : {false, true}) {
    SCOPED_TRACE(epson ? "with the clock" : "without the clock");
    SuperFamicom::bus.reset();
    host.clearRequests();
    std::string memories = memory("ROM", 0x100000, "Program") + memory("ROM", 0x200000, "Data") +
                           memory("RAM", 0x2000, "Save");
    // The clock is listed only for the board that has one. The time.rtc file below is served in
    // both passes, so the first also shows that it does no harm without a clock.
    if(epson) memories += memory("RTC", 16, "Time", "      manufacturer: Epson\n");
    // 21:59:58 in 24-hour mode, saved 3 seconds before now.
    cartridge_test::Bytes block = {0x58, 0x59, 0x21, 0x01, 0x01, 0x24, 0x20, 0x40};
    // The last 8 bytes are the time of the save, lowest byte first. 1'700'000'000 - 3 is
    // 0x6553f0fd, so they are fd f0 53 65 and four zeros.
    for(uint32_t n = 0; n < 8; n++) block.push_back(uint8_t(uint64_t(1'700'000'000 - 3) >> (8 * n)));
    serve(manifest(epson ? "SPC7110-RAM-EPSONRTC" : "SPC7110-RAM", memories),
          {{"program.rom", pattern(0x100000, 2)}, {"data.rom", pattern(0x200000, 3)}, {"save.ram", pattern(0x2000, 4)},
           {"time.rtc", block}});
    ASSERT_TRUE(load());
    EXPECT_TRUE(cartridge.has.SPC7110);
    EXPECT_EQ(cartridge.has.EpsonRTC, epson);
    EXPECT_EQ(chip.programROM.size(), 0x100000u);
    EXPECT_EQ(chip.dataROM.data()[0x1234], pattern(0x200000, 3)[0x1234]);
    EXPECT_EQ(chip.saveRAM.data()[7], pattern(0x2000, 4)[7]);
    // Registers, the ROM window in both its bank ranges, the save RAM.
    for(uint32_t address : {0x004800u, 0x80483fu, 0x500000u, 0x58ffffu, 0x008000u, 0xc00000u, 0xffffffu, 0x006000u}) {
      EXPECT_NE(slot(address), 0u) << std::hex << address;
    }
    // The clock's registers begin right after the chip's, which end at 0x483f. Without the clock
    // nothing may answer there.
    EXPECT_EQ(slot(0x004840) != 0, epson);
    if(epson) {
      // 21:59:58 plus three seconds is 22:00:01. The carry runs through seconds, minutes and
      // hours, and the digits are kept separately: hourHigh 2 and hourLow 2.
      EXPECT_EQ(clock.secondLow, 1);  // caught up by three seconds
      EXPECT_EQ(clock.minuteLow, 0);
      EXPECT_EQ(clock.hourLow, 2);
      EXPECT_EQ(clock.hourHigh, 2);
    }
    // The RAM is written back; the clock file first, with the time of the save.
    chip.saveRAM.data()[7] ^= 0xff;
    // Requests made while loading are dropped, so that indexes 0 and 1 below are the first two
    // files save() opens.
    host.clearRequests();
    cartridge.save();
    EXPECT_EQ((*host.file(1, "save.ram"))[7], uint8_t(pattern(0x2000, 4)[7] ^ 0xff));
    if(epson) {
      auto written = *host.file(1, "time.rtc");
      ASSERT_EQ(written.size(), 16u);
      // The first byte holds the seconds after the catch-up, 01, and not the 58 that was loaded.
      EXPECT_EQ(written[0], 0x01);
      // The time stamp is put together again from its low four bytes. It must be the present time;
      // if the old stamp were kept, the next load would add the same three seconds again.
      EXPECT_EQ(written[8] | written[9] << 8 | written[10] << 16 | uint32_t(written[11]) << 24, 1'700'000'000u);
      ASSERT_GE(host.requests().size(), 2u);
      EXPECT_EQ(host.requests()[0].name, "time.rtc");
      EXPECT_EQ(host.requests()[1].name, "save.ram");
    }
    chip.unload();
    cartridge.unload();
  }
  SuperFamicom::EpsonRTC::now = saved;
}

TEST_F(ChipBoards, AnSPC7110BoardWithoutItsROMWindowKeepsRegistersAndRAM) {
  // The id names a database board with ROM windows, but the manifest brings its own board, which
  // takes precedence. That one lists only the registers and the save RAM.
  serve(manifest("SPC7110-RAM", memory("ROM", 0x100000, "Program") + memory("RAM", 0x2000, "Save")) +
        "board\n"
        "  processor identifier=SPC7110\n"
        "    map address=00-3f,80-bf:4800-483f\n"
        "    memory type=RAM content=Save\n"
        "      map address=00-3f,80-bf:6000-7fff mask=0xe000\n",
        {{"program.rom", pattern(0x100000)}, {"save.ram", pattern(0x2000, 5)}});
  ASSERT_TRUE(load());
  auto& chip = SuperFamicom::spc7110;
  EXPECT_TRUE(cartridge.has.SPC7110);
  EXPECT_NE(slot(0x004800), 0u);
  EXPECT_NE(slot(0x006000), 0u);
  EXPECT_EQ(slot(0x008000), 0u);
  EXPECT_EQ(slot(0xc00000), 0u);
  // The game does list a program ROM and its file is there. With no board node to claim it, it is
  // neither allocated nor asked for, and the rest of the chip still loads.
  EXPECT_EQ(chip.programROM.size(), 0u);
  EXPECT_EQ(chip.dataROM.size(), 0u);
  EXPECT_TRUE(host.opened("program.rom").empty());
  EXPECT_EQ(chip.saveRAM.data()[9], pattern(0x2000, 5)[9]);
  chip.unload();
}

}
