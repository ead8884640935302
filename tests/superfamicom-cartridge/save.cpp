/*
 * Checks that battery-backed memories get back to the host whole, under the right path id, and
 * that a failure is reported instead of passing quietly. The usual path is game() or serve(),
 * load(), a change through the bus, then save(), after which the host's file and request list are
 * compared. Save RAM uses the path id from the host's answer, set to 7 here, while clock files
 * stay with the medium under path id 1. The host's refuseWrites and failWrites switches stand for
 * a file that cannot be opened and a transfer that ends early.
 */
#include "host.hpp"

namespace {

using cartridge_test::Bytes;
using cartridge_test::manifest;
using cartridge_test::memory;
using cartridge_test::pattern;

struct CartridgeSave : cartridge_test::Cartridge {
  auto SetUp() -> void override {
    Cartridge::SetUp();
    host.answer->pathID = 7;  // memory files live apart from the manifest's path id 1
  }

  // Files already placed in the host stay there when the manifest is served, so a test can set up
  // save.ram before calling this. No program ROM is supplied; its contents do not matter for
  // saving.
  auto game(uint32_t ramSize, const std::string& more = "", const std::string& board = "LOROM-RAM") -> bool {
    serve(manifest(board, memory("ROM", 0x8000, "Program") + memory("RAM", ramSize, "Save", more)));
    return load();
  }

  // Loading opens files for reading, and those requests are in the same list. Filtering by mode
  // leaves only what save() tried to write.
  auto writes() const -> std::vector<cartridge_test::Host::Request> {
    std::vector<cartridge_test::Host::Request> result;
    for(auto& open : host.requests()) if(open.mode == molv::vfs::file::mode::write) result.push_back(open);
    return result;
  }
};

TEST_F(CartridgeSave, SaveRamRoundTripsThroughTheHost) {
  host.files[{7, "save.ram"}] = pattern(0x2000, 5);
  ASSERT_TRUE(game(0x2000));
  EXPECT_EQ(SuperFamicom::bus.read(0x700010, 0), pattern(0x2000, 5)[0x10]);
  SuperFamicom::bus.write(0x700010, 0x3c);
  // This address is in the last bank of the RAM window. It wraps to offset 0x1fff, the last byte,
  // so the save is checked up to its end.
  SuperFamicom::bus.write(0x7d1fff, 0xc3);
  cartridge.save();

  auto opens = writes();
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].id, 7u);
  EXPECT_EQ(opens[0].name, "save.ram");
  EXPECT_FALSE(opens[0].required);
  auto* saved = host.file(7, "save.ram");
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->size(), 0x2000u);
  auto expected = pattern(0x2000, 5);
  expected[0x10] = 0x3c;
  expected[0x1fff] = 0xc3;
  EXPECT_EQ(*saved, expected);
  EXPECT_TRUE(host.messages.empty());

  // The next load reads back what was saved.
  cartridge.unload();
  // The RAM is freed and the bus emptied first, so the 0x3c read below can come only from the
  // saved file.
  SuperFamicom::bus.reset();
  ASSERT_TRUE(game(0x2000));
  EXPECT_EQ(SuperFamicom::bus.read(0x700010, 0), 0x3c);
}

TEST_F(CartridgeSave, WholeRamIsWrittenWhateverTheFileHeld) {
  // The old file covers 0x100 bytes of a 32 KiB RAM. Loading leaves the rest at 0xff, and saving
  // writes the RAM's size, not the size of the file it came from.
  host.files[{7, "save.ram"}] = pattern(0x100);
  ASSERT_TRUE(game(0x8000));
  cartridge.save();
  auto* saved = host.file(7, "save.ram");
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->size(), 0x8000u);
  EXPECT_EQ(Bytes(saved->begin(), saved->begin() + 0x100), pattern(0x100));
  EXPECT_EQ((*saved)[0x100], 0xff);
  EXPECT_EQ((*saved)[0x7fff], 0xff);
}

TEST_F(CartridgeSave, NothingIsWrittenWithoutABatteryBackedRam) {
  struct Case { const char* why; const char* board; std::string ram; };
  // RAM is saved only if the board has a RAM node, the game has a memory of the same type and
  // content, and that memory is not volatile. Each case breaks one of these, and none of them
  // counts as an error.
  const Case cases[] = {
    {"volatile", "LOROM-RAM", memory("RAM", 0x2000, "Save", "      volatile\n")},
    {"no RAM on the board", "LOROM", memory("RAM", 0x2000, "Save")},
    {"RAM of another content", "LOROM-RAM", memory("RAM", 0x2000, "Work")},
    {"no RAM at all", "LOROM-RAM", ""},
  };
  for(auto& test : cases) {
    SCOPED_TRACE(test.why);
    host.clearRequests();
    serve(manifest(test.board, memory("ROM", 0x8000, "Program") + test.ram));
    ASSERT_TRUE(load());
    cartridge.save();
    EXPECT_TRUE(writes().empty());
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST_F(CartridgeSave, FailuresAreToldToTheHostAndKeepTheOldFile) {
  host.files[{7, "save.ram"}] = pattern(0x2000, 6);
  ASSERT_TRUE(game(0x2000));
  SuperFamicom::bus.write(0x700000, 0x11);

  // The host gives no file to write to, so the old contents must be untouched after the message.
  host.refuseWrites = true;
  cartridge.save();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("save.ram"), std::string::npos);
  EXPECT_EQ(*host.file(7, "save.ram"), pattern(0x2000, 6));

  host.refuseWrites = false;
  // Now the file opens but the transfer falls short. This must be reported as well, as a second
  // message.
  host.failWrites = true;
  cartridge.save();
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_NE(host.messages[1].find("save.ram"), std::string::npos);
}

// The chips' own memories (here the Sharp clock's time) are saved and
// checked the same way as the save RAM.
TEST_F(CartridgeSave, ChipMemoryFailuresAreToldToo) {
  // The board has room for save RAM, but the manifest lists none. The clock is then the only thing
  // to save, which is why exactly one message is expected for each failure.
  serve(manifest("EXHIROM-RAM-SHARPRTC", memory("ROM", 0x400000, "Program") +
                 memory("RTC", 16, "Time", "      manufacturer: Sharp\n")));
  ASSERT_TRUE(load());
  struct Case {
    const char* why;
    bool refuse, fail;
  };
  for(auto test : {Case{"the host gives no file", true, false}, Case{"the transfer falls short", false, true}}) {
    SCOPED_TRACE(test.why);
    host.messages.clear();
    host.refuseWrites = test.refuse, host.failWrites = test.fail;
    cartridge.save();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("time.rtc"), std::string::npos);
  }
  host.messages.clear();
  // With both switches off the same save must succeed: no message, and the clock's 16 bytes under
  // path id 1 although the game's own path id is 7.
  host.refuseWrites = host.failWrites = false;
  cartridge.save();
  EXPECT_TRUE(host.messages.empty());
  ASSERT_NE(host.file(1, "time.rtc"), nullptr);
  EXPECT_EQ(host.file(1, "time.rtc")->size(), 16u);
}

TEST_F(CartridgeSave, UnloadedRamIsNeverWrittenEmpty) {
  host.files[{7, "save.ram"}] = pattern(0x2000, 8);
  ASSERT_TRUE(game(0x2000));
  cartridge.unload();
  // After unload() the RAM has size zero. Writing it now would replace the player's save with an
  // empty file, so save() must not even open it.
  cartridge.save();
  EXPECT_TRUE(writes().empty());
  EXPECT_EQ(*host.file(7, "save.ram"), pattern(0x2000, 8));
}

TEST_F(CartridgeSave, ClockBlocksComeWholeOrNotAtAll) {
  struct Case { const char* why; int fileSize; const char* more; bool loaded; };
  // A clock block is 16 bytes. A longer file gives its first 16, while 15 bytes or fewer count as
  // no block, and the buffer is then zeroed instead of being partly filled.
  const Case cases[] = {
    {"whole block", 16, "", true},
    {"longer file", 40, "", true},
    {"short file", 15, "", false},
    {"empty file", 0, "", false},
    {"no file", -1, "", false},
    {"volatile clock", 16, "      volatile\n", false},
  };
  // The board's clock node, built by hand. The served board is plain LOROM, which has no clock, so
  // loadClock() is called directly with this node.
  auto clock = molv::qel::unserialize("memory type=RTC content=Time manufacturer=Epson\n", "")["memory"];
  for(auto& test : cases) {
    SCOPED_TRACE(test.why);
    host.files.erase({1, "time.rtc"});
    // A size of -1 leaves the file missing, which differs from 0, an existing but empty file.
    if(test.fileSize >= 0) host.files[{1, "time.rtc"}] = pattern(test.fileSize, 9);
    host.clearRequests();
    serve(manifest("LOROM", memory("ROM", 0x8000, "Program") +
                   memory("RTC", 16, "Time", std::string("      manufacturer: Epson\n") + test.more)));
    ASSERT_TRUE(load());
    uint8_t block[16];
    // The filler is neither zero nor file data, so a rejected load has to clear the block itself
    // to pass.
    for(auto& byte : block) byte = 0xee;
    EXPECT_EQ(cartridge.loadClock(clock, block), test.loaded);
    auto expected = test.loaded ? pattern(test.fileSize, 9) : Bytes(16, 0);
    EXPECT_EQ(Bytes(block, block + 16), Bytes(expected.begin(), expected.begin() + 16));
    for(auto& open : host.opened("time.rtc")) EXPECT_EQ(open.id, 1u);  // clocks live with the medium
  }
}

}
