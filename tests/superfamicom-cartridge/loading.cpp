/*
 * Checks how loading a cartridge turns the host's answer and the manifest into a region, a board
 * and mapped memories, and what is left when a step fails. A test gives the fake host files and an
 * answer, calls load(), then looks at the result, the cartridge's fields, the host's recorded
 * requests and the bus. Loading goes from the medium to the manifest under path id 1, to the board
 * database under id 0, and then to the memories under the path id the host answered. Bus windows
 * and host records outlast a single load, so several tests clear them before the step they check.
 */
#include "host.hpp"

namespace {

using cartridge_test::Bytes;
using cartridge_test::bytes;
using cartridge_test::manifest;
using cartridge_test::memory;
using cartridge_test::pattern;

struct CartridgeLoading : cartridge_test::Cartridge {
  // Serves the smallest game that maps: one 32 KiB program ROM on the database's LOROM board. Only
  // the region varies, so a test can change it without touching the rest.
  auto lorom(const std::string& region = "SNS-ABCE-USA") -> void {
    serve(manifest("LOROM", memory("ROM", 0x8000, "Program"), region), {{"program.rom", pattern(0x8000)}});
  }
};

TEST_F(CartridgeLoading, RegionComesFromTheHostOrTheManifest) {
  struct Case { const char* option; const char* region; const char* expected; };
  // An exact "PAL" or "NTSC" option decides alone. Otherwise the manifest's region is NTSC if it
  // begins with "SHVC-", ends with a known NTSC code or is "NTSC" itself, and PAL in the other
  // cases. So "SHVC" without its dash falls through to PAL, while "SHVC-" alone is enough.
  const Case cases[] = {
    {"Auto", "SNSP-ABCP-EUR", "PAL"},
    {"Auto", "SNS-ABCE-USA", "NTSC"},
    {"Auto", "SHVC-ABCJ", "NTSC"},   // begins with SHVC-
    {"Auto", "SHVC-", "NTSC"},
    {"Auto", "SHVC", "PAL"},
    {"Auto", "NTSC", "NTSC"},
    {"Auto", "PAL", "PAL"},
    {"Auto", "", "PAL"},
    {"Auto", "usa", "PAL"},          // letter case counts
    {"Auto", "ntsc", "PAL"},
    {"Auto", "USA-EUR", "PAL"},      // only the end counts
    {"Auto", "BRA", "NTSC"},
    {"Auto", "X-CAN", "NTSC"},
    {"Auto", "X-HKG", "NTSC"},
    {"Auto", "X-JPN", "NTSC"},
    {"Auto", "X-KOR", "NTSC"},
    {"Auto", "X-LTN", "NTSC"},
    {"Auto", "X-ROC", "NTSC"},
    {"Auto", "SNSP-ABCP-NOE", "PAL"},
    {"PAL", "SNS-ABCE-USA", "PAL"},  // the user's choice stays
    {"NTSC", "SNSP-ABCP-EUR", "NTSC"},
    {"auto", "SNS-ABCE-USA", "NTSC"},  // anything else is automatic
    {"Automatisch", "SNSP-ABCP-EUR", "PAL"},
    {"", "SHVC-ABCJ", "NTSC"},
  };
  for(auto& test : cases) {
    SCOPED_TRACE(std::string(test.option) + " / " + test.region);
    host.answer->option = test.option;
    lorom(test.region);
    ASSERT_TRUE(load());
    EXPECT_EQ(std::string(cartridge.region().data()), test.expected);
  }
}

TEST_F(CartridgeLoading, ManifestWithoutRegionIsPal) {
  // Written out by hand because manifest() takes a region argument. A missing region node must
  // give the same result as the empty region in the table above.
  serve("game\n  label: Game\n  board: LOROM\n" + memory("ROM", 0x8000, "Program"));
  ASSERT_TRUE(load());
  EXPECT_EQ(std::string(cartridge.region().data()), "PAL");
}

TEST_F(CartridgeLoading, AsksForTheSuperFamicomMediumWithTheRegionOptions) {
  lorom();
  ASSERT_TRUE(load());
  // One request means that a plain LOROM board asks for no slot media after the game itself.
  ASSERT_EQ(host.loads.size(), 1u);
  EXPECT_EQ(host.loads[0].id, 1u);
  EXPECT_EQ(host.loads[0].name, "Super Famicom");
  EXPECT_EQ(host.loads[0].type, "sfc");
  EXPECT_EQ(host.loads.back().options, (std::vector<std::string>{"Auto", "NTSC", "PAL"}));

  // Only the key "Common.Auto" gets a real word here. NTSC and PAL would turn into "?" if they
  // were translated too, so finding them unchanged in the list shows that they are passed as they
  // are.
  SuperFamicom::Cartridge::translate = [](const molv::string& key) -> molv::string {
    return key == "Common.Auto" ? "Automatisch" : "?";
  };
  // The host hands back the translated word. It is neither "NTSC" nor "PAL", so it counts as
  // automatic and the region comes from "SNS-ABCE-USA".
  host.answer->option = "Automatisch";
  ASSERT_TRUE(load());
  EXPECT_EQ(host.loads.back().options, (std::vector<std::string>{"Automatisch", "NTSC", "PAL"}));
  EXPECT_EQ(std::string(cartridge.region().data()), "NTSC");
}

TEST_F(CartridgeLoading, ManifestComesFromTheSuperFamicomMediumAndMemoriesFromTheGamesPath) {
  // Path id 5 differs from medium id 1, so each file can be found under just one of them and a
  // mix-up would fail the load or the byte comparison.
  host.answer->pathID = 5;
  host.files[{1, "manifest.qel"}] = bytes(manifest("LOROM", memory("ROM", 0x8000, "Program")));
  host.files[{5, "program.rom"}] = pattern(0x8000, 3);
  ASSERT_TRUE(load());
  EXPECT_EQ(cartridge.pathID(), 5u);
  auto opens = host.opened("manifest.qel");
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].id, 1u);
  EXPECT_TRUE(opens[0].required);
  EXPECT_EQ(SuperFamicom::bus.read(0x008000, 0), pattern(0x8000, 3)[0]);
  // This extra file is asked for even though the manifest does not name it. It has to stay
  // optional, since ordinary games do not have it.
  auto rvx1 = host.opened("rvx1/data.rom");
  ASSERT_EQ(rvx1.size(), 1u);
  EXPECT_EQ(rvx1[0].id, 5u);
  EXPECT_FALSE(rvx1[0].required);
}

TEST_F(CartridgeLoading, DeclinedMediumLoadsNothingAndClearsThePreviousGame) {
  lorom();
  ASSERT_TRUE(load());
  // A LOROM board does not set this flag. It is set by hand so that the refused load has something
  // to clear.
  cartridge.has.SA1 = true;
  // A default-constructed answer stands for a user who chose nothing. Load() must then stop before
  // it opens any file, yet still drop the state of the earlier game.
  host.answer = Emulator::Platform::Load{};
  host.clearRequests();
  EXPECT_FALSE(load());
  EXPECT_TRUE(host.requests().empty());
  EXPECT_EQ(cartridge.pathID(), 0u);
  EXPECT_EQ(cartridge.region().size(), 0u);
  EXPECT_FALSE(cartridge.has.SA1);
  EXPECT_EQ(cartridge.game.label.size(), 0u);
  EXPECT_FALSE(cartridge.game.document);
}

TEST_F(CartridgeLoading, MissingManifestFailsWithTheHostsAnswerKept) {
  // Nothing is served, so the manifest cannot be opened. Unlike a declined medium, the answer was
  // accepted, so its path id and region are already stored when load() fails.
  host.answer = Emulator::Platform::Load{true, 3, "PAL"};
  EXPECT_FALSE(load());
  EXPECT_EQ(cartridge.pathID(), 3u);
  EXPECT_EQ(std::string(cartridge.region().data()), "PAL");
  EXPECT_TRUE(host.opened("program.rom").empty());
}

TEST_F(CartridgeLoading, OversizedManifestOrDatabaseIsNotRead) {
  // Files listed in huge are reported as too large. For the manifest this is fatal and told to the
  // host; for the board database, under path id 0, the load goes on without a board and nothing is
  // mapped.
  host.huge.insert({1, "manifest.qel"});
  EXPECT_FALSE(load());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("manifest.qel"), std::string::npos);
  EXPECT_TRUE(host.opened("boards.qel").empty());

  host.huge.clear();
  host.huge.insert({0, "boards.qel"});
  lorom();
  EXPECT_TRUE(load());
  EXPECT_FALSE(cartridge.board);
  EXPECT_EQ(slot(0x008000), 0u);
}

TEST_F(CartridgeLoading, UnusableManifestsStillLoadAgainstOpenBus) {
  struct Case { const char* why; std::string text; };
  const Case cases[] = {
    {"does not parse", "game\n  \"label\n"},
    {"empty", ""},
    {"no board", "game\n  label: Game\n" },
    {"unknown board", manifest("SHVC-9Z9Z-99", memory("ROM", 0x8000, "Program"))},
  };
  // A manifest that was read but cannot be used is no failure: load() returns true, the board
  // stays empty and the host gets no message.
  for(auto& test : cases) {
    SCOPED_TRACE(test.why);
    SuperFamicom::bus.reset();
    serve(test.text);
    EXPECT_TRUE(load());
    EXPECT_FALSE(cartridge.board);
    EXPECT_EQ(slot(0x008000), 0u);
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST_F(CartridgeLoading, BoardIdIsTrimmedBeforeTheLookup) {
  // The id ends in spaces and a tab. Without trimming, the lookup would miss LOROM and leave bus
  // address 0x808000 unmapped, like the unknown board above.
  serve(manifest("LOROM   \t", memory("ROM", 0x8000, "Program")), {{"program.rom", pattern(0x8000)}});
  ASSERT_TRUE(load());
  EXPECT_EQ(std::string(cartridge.board.text().data()), "LOROM");
  EXPECT_NE(slot(0x808000), 0u);
}

TEST_F(CartridgeLoading, BoardsWithChipsThatAreNotThereFailCleanly) {
  struct Case { const char* board; const char* chip; };
  const Case cases[] = {
    {"ARM-LOROM-RAM", "ARM6"},
  };
  for(auto& test : cases) {
    SCOPED_TRACE(test.board);
    SuperFamicom::bus.reset();
    host.messages.clear();
    serve(manifest(test.board, memory("ROM", 0x100000, "Program") + memory("RAM", 0x2000, "Save")));
    EXPECT_FALSE(load());
    ASSERT_FALSE(host.messages.empty());
    EXPECT_NE(host.messages[0].find(test.chip), std::string::npos) << host.messages[0];
    // Nothing of the board stays: no window, no memory, no board to save.
    for(uint32_t bank = 0; bank < 0x100; bank++) {
      // Steps of 0x800 give 32 probes in each of the 256 banks, so a leftover window is found
      // wherever the board had put it, mirrors included.
      for(uint32_t address = 0; address < 0x10000; address += 0x800) {
        ASSERT_EQ(slot(bank << 16 | address), 0u) << std::hex << (bank << 16 | address);
      }
    }
    EXPECT_EQ(cartridge.rom.size(), 0u);
    EXPECT_EQ(cartridge.ram.size(), 0u);
    EXPECT_FALSE(cartridge.board);
    // The failed load made requests of its own. They are dropped so that the list shows only what
    // save() asks for.
    host.clearRequests();
    cartridge.save();
    EXPECT_TRUE(host.requests().empty());
  }
}

TEST_F(CartridgeLoading, SerializeCarriesTheSaveRamExactly) {
  serve(manifest("LOROM-RAM", memory("ROM", 0x8000, "Program") + memory("RAM", 0x2000, "Save")),
        {{"save.ram", pattern(0x2000, 4)}});
  ASSERT_TRUE(load());
  // A serializer built without a size only counts. The number it reaches, 0x2000, is the capacity
  // used for the real state below.
  molv::serializer sizing;
  cartridge.serialize(sizing);
  EXPECT_EQ(sizing.size(), 0x2000u);

  molv::serializer state(0x2000);
  cartridge.serialize(state);
  // The RAM is wiped between saving and loading. Otherwise the comparison would pass even if the
  // load restored nothing.
  for(uint32_t offset = 0; offset < 0x2000; offset++) cartridge.ram.data()[offset] = 0;
  state.setMode(molv::serializer::Load);
  cartridge.serialize(state);
  EXPECT_EQ(state.size(), 0x2000u);
  EXPECT_EQ(Bytes(cartridge.ram.data(), cartridge.ram.data() + 0x2000), pattern(0x2000, 4));

  lorom();
  ASSERT_TRUE(load());
  // With no RAM on the board and the memories freed, serialize() must add no bytes at all.
  cartridge.unload();
  molv::serializer empty;
  cartridge.serialize(empty);
  EXPECT_EQ(empty.size(), 0u);
}

TEST_F(CartridgeLoading, UnloadFreesTheMemoriesAndKeepsTheLabels) {
  serve(manifest("LOROM-RAM", memory("ROM", 0x8000, "Program") + memory("RAM", 0x2000, "Save"), "SNS-ABCE-USA", "Kept"));
  ASSERT_TRUE(load());
  cartridge.unload();
  EXPECT_EQ(cartridge.rom.size(), 0u);
  EXPECT_EQ(cartridge.ram.size(), 0u);
  EXPECT_EQ(std::string(cartridge.title().data()), "Kept");
  // unload() leaves the windows on the bus, so reads still arrive at them. With a memory of size
  // zero they have to return the value passed in, here 0x77.
  EXPECT_EQ(SuperFamicom::bus.read(0x008000, 0x77), 0x77);  // windows over empty memory read open bus
}

}
