/*
 * Checks how a cartridge looks up its board in the board database: which ids match which entry,
 * what the returned node holds, and how the database file is requested and read again. The tests
 * call cartridge.loadBoard and inspect the node it returns, which tests false when nothing
 * matched. The database is the file "boards.qel" under path id 0 of the host, so a test that needs
 * its own entries replaces or erases that file before its lookup. The expansion test and the final
 * one also use the text built into the program, which ties that text to the lookups and to the
 * source file.
 */
#include "host.hpp"

#include <molv/file.hpp>

namespace {

using cartridge_test::bytes;

// The lookup returns the text of the matched board node, that is the id as the database spells it,
// not the id asked for. A failed lookup gives an empty string, which is why the tables below use
// "" for ids that must not match.
struct CartridgeBoards : cartridge_test::Cartridge {
  auto lookup(const char* id) -> std::string { return cartridge.loadBoard(id).text().data(); }
};

TEST_F(CartridgeBoards, IdsFindTheirBoardThroughPrefixesAndAlternatives) {
  struct Case { const char* id; const char* board; };
  // SNSP-1A3M-30 shows both steps at once: the prefix SNSP- is taken as SHVC-, and 30 is then one
  // of the alternatives in SHVC-1A3M-(10,20,21,30). A suffix such as #A belongs to the id, so
  // SHVC-2A0N-01 and SHVC-2A0N-01#A lead to different boards.
  const Case cases[] = {
    {"SNSP-1A3M-30", "SHVC-1A3M-(10,20,21,30)"},
    {"EA-1J3M-20", "SHVC-1J3M-(01,11,20)"},
    {"WEI-1J3M-20", "SHVC-1J3M-(01,11,20)"},
    {"MAXI-1A0N-30", "SHVC-1A0N-(01,02,10,20,30)"},
    {"MJSC-1A0N-30", "SHVC-1A0N-(01,02,10,20,30)"},
    {"SHVC-1A3M-20", "SHVC-1A3M-(10,20,21,30)"},
    {"SHVC-1A3B-20", "SHVC-1A3B-20"},
    {"SHVC-1A3B-12", "SHVC-1A3B-(11,12,13)"},
    {"SHVC-1A3M-(10,20,21,30)", "SHVC-1A3M-(10,20,21,30)"},  // the literal text too
    {"SHVC-2A0N-01#A", "SHVC-2A0N-01#A"},                      // compared in full
    {"SHVC-2A0N-01", "SHVC-2A0N-(01,10,11,20)"},
    {"SHVC-2A3M-01", "SHVC-2A3M-(01,11,20)"},
    {"SHVC-2A3M-01#A", "SHVC-2A3M-01#A"},
    {"SNSP-2A3M-01#A", "SHVC-2A3M-01#A"},
    {"SHVC-1C0N", "SHVC-1C0N"},
    {"LOROM", "LOROM"},
    {"HIROM-RAM", "HIROM-RAM"},
    {"EXHIROM-RAM-SHARPRTC", "EXHIROM-RAM-SHARPRTC"},
    {"LOROM-RAM#A", "LOROM-RAM#A"},
    {"EVENT-PF94", "EVENT-PF94"},
    {"SHVC-1A3M-31", ""},     // no such alternative
    {"SHVC-1A3M-", ""},
    {"X-SNSP-1A0N-01", ""},   // a prefix later in the id stays
    {"SNS-1A0N-01", ""},      // not one of the rewritten prefixes
    {"snsp-1a3m-30", ""},     // letter case counts
    {"lorom", ""},
    {"", ""},
  };
  for(auto& test : cases) EXPECT_EQ(lookup(test.id), test.board) << test.id;
}

// Expands the alternatives here, apart from the lookup's own matching, so that the two check each
// other over the whole database. An id claimed by two differently named boards fails for one of
// them, because a lookup returns a single board.
TEST_F(CartridgeBoards, EveryBoardAndEveryAlternativeFindsItsOwnBoard) {
  auto document = molv::qel::unserialize(molv::string{std::string(SuperFamicom::boardDatabase()).c_str()}, "");
  auto boards = document.find("board");
  ASSERT_FALSE(boards.empty());
  for(auto& board : boards) {
    std::string id = board.text().data();
    // The literal id, brackets included, is the first candidate; boards without a group have no
    // other.
    std::vector<std::string> candidates{id};
    auto open = id.find('('), close = id.find(')');
    if(open != std::string::npos && close != std::string::npos) {
      std::string list = id.substr(open + 1, close - open - 1);
      // For SHVC-1A3M-(10,20,21,30) the list is "10,20,21,30", and the loop adds SHVC-1A3M-10,
      // -20, -21 and -30, five candidates with the literal one. At the last alternative no comma
      // is found; the huge length then passed to substr is cut at the end of the list, so the
      // alternative is still added before the loop ends.
      for(size_t start = 0;;) {
        auto comma = list.find(',', start);
        candidates.push_back(id.substr(0, open) + list.substr(start, comma - start) + id.substr(close + 1));
        if(comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    for(auto& candidate : candidates) EXPECT_EQ(lookup(candidate.c_str()), id) << candidate;
  }
}

TEST_F(CartridgeBoards, LayoutsCarryTheirMemoriesChipsAndWindows) {
  // One distinctive node of each kind of layout: where a chip's or memory's
  // first window lies, and how many windows it has.
  struct Case { const char* id; const char* query; const char* address; uint64_t maps; const char* attributes; };
  // The address is compared as text, so the order and spelling of the bank ranges in the database
  // matter, not just the area they cover. An empty address goes with a count of zero windows.
  const Case cases[] = {
    {"LOROM", "memory(type=ROM,content=Program)", "00-7d,80-ff:8000-ffff", 1, "mask=0x8000"},
    {"SHVC-1A0N-01", "memory(type=ROM,content=Program)", "00-7d,80-ff:8000-ffff", 2, "mask=0x8000"},
    {"SHVC-1A3M-30", "memory(type=RAM,content=Save)", "70-7d,f0-ff:0000-7fff", 1, "mask=0x8000"},
    {"SHVC-1A1B-05", "memory(type=RAM,content=Save)", "70-7d,f0-ff:0000-ffff", 1, ""},
    {"HIROM", "memory(type=ROM,content=Program)", "00-3f,80-bf:8000-ffff", 2, ""},
    {"SHVC-2J3M-11", "memory(type=RAM,content=Save)", "10-1f,30-3f,90-9f,b0-bf:6000-7fff", 1, "mask=0xe000"},
    {"EXHIROM", "memory(type=ROM,content=Program)", "00-3f:8000-ffff", 4, "base=0x400000"},
    {"EXLOROM-RAM", "memory(type=ROM,content=Program)", "00-7d:8000-ffff", 2, "mask=0x808000 base=0x400000"},
    {"BSC-1A7M-10", "memory(type=ROM,content=Program)", "00-1f:8000-ffff", 4, "mask=0xe08000 base=0x000000"},
    {"BSC-1A7M-10", "slot(type=BSMemory)", "c0-ef:0000-ffff", 1, ""},
    {"BS-HIROM-RAM", "slot(type=BSMemory)", "20-3f,a0-bf:8000-ffff", 2, ""},
    {"BS-MCC-RAM", "processor(identifier=MCC)", "00-0f:5000-5fff", 1, ""},
    {"BS-MCC-RAM", "processor(identifier=MCC)/mcu", "00-3f,80-bf:8000-ffff", 3, ""},
    {"BS-MCC-RAM", "memory(type=RAM,content=Save)", "10-17:5000-5fff", 1, "mask=0xf000"},
    {"ST-LOROM", "slot(type=SufamiTurbo)[0]/rom", "20-3f,a0-bf:8000-ffff", 1, "mask=0x8000"},
    {"ST-LOROM", "slot(type=SufamiTurbo)[1]/ram", "70-7d,f0-ff:0000-ffff", 1, ""},
    {"SA1-RAM", "processor(architecture=W65C816S)/mcu", "00-3f,80-bf:8000-ffff", 2, "mask=0x408000"},
    {"SA1-RAM", "processor(architecture=W65C816S)/memory(type=RAM,content=Save)", "00-3f,80-bf:6000-7fff", 2, "size=0x2000"},
    {"SA1", "processor(architecture=W65C816S)/memory(type=RAM,content=Internal)", "00-3f,80-bf:3000-37ff", 1, "size=0x800"},
    {"BS-SA1-RAM", "processor(architecture=W65C816S)/mcu/slot(type=BSMemory)", "", 0, ""},
    {"SHVC-1C0N5S-01", "processor(architecture=GSU)/memory(type=RAM,content=Save)", "60-7d,e0-ff:0000-ffff", 1, ""},
    {"GSU-RAM", "processor(architecture=GSU)/memory(type=RAM,content=Save)", "00-3f,80-bf:6000-7fff", 2, "size=0x2000"},
    {"SHVC-1CB5B-20", "processor(architecture=GSU)/memory(type=ROM,content=Program)", "00-3f:8000-ffff", 2, "mask=0x8000"},
    {"HITACHI-LOROM", "processor(architecture=HG51BS169)", "00-3f,80-bf:6c00-6fff,7c00-7fff", 1, ""},
    {"HITACHI-LOROM", "processor(architecture=HG51BS169)/memory(type=RAM,content=Data,architecture=HG51BS169)", "00-3f,80-bf:6000-6bff,7000-7bff", 1, "mask=0xf000"},
    {"NEC-LOROM", "processor(architecture=uPD7725)", "30-3f,b0-bf:8000-ffff", 1, "mask=0x3fff"},
    {"NEC-LOROM-RAM", "processor(architecture=uPD7725)", "60-6f,e0-ef:0000-7fff", 1, "mask=0x3fff"},
    {"SHVC-1K1B-01", "processor(architecture=uPD7725)", "00-1f,80-9f:6000-7fff", 1, "mask=0xfff"},
    {"EXNEC-LOROM", "processor(architecture=uPD96050)/memory(type=RAM,content=Data,architecture=uPD96050)", "68-6f,e8-ef:0000-7fff", 1, "mask=0x8000"},
    {"ARM-LOROM-RAM", "processor(architecture=ARM6)", "00-3f,80-bf:3800-38ff", 1, ""},
    {"SGB-R-10", "processor(identifier=ICD)", "00-3f,80-bf:6000-67ff,7000-7fff", 1, "revision=2"},
    {"SDD1-RAM", "memory(type=RAM,content=Save)", "00-3f,80-bf:6000-7fff", 2, "mask=0xe000"},
    {"SHVC-1N0N-10", "processor(identifier=SDD1)/mcu", "00-3f,80-bf:8000-ffff", 2, ""},
    {"OBC1-LOROM-RAM", "processor(identifier=OBC1)", "00-3f,80-bf:6000-7fff", 2, "mask=0xe000"},
    {"SPC7110-RAM", "processor(identifier=SPC7110)/mcu", "00-3f,80-bf:8000-ffff", 2, "mask=0x800000"},
    {"SHVC-LDH3C-01", "rtc(manufacturer=Epson)", "00-3f,80-bf:4840-4842", 1, ""},
    {"EXSPC7110-RAM-EPSONRTC", "memory(type=ROM,content=Expansion)", "40-4f:0000-ffff", 1, ""},
    {"EXHIROM-RAM-SHARPRTC", "rtc(manufacturer=Sharp)", "00-3f,80-bf:2800-2801", 1, ""},
    {"EVENT-CC92", "processor(architecture=uPD78214)", "c0,e0:0000", 1, "manufacturer=NEC"},
    {"EVENT-CC92", "processor(architecture=uPD7725)", "20-3f,a0-bf:8000-ffff", 1, "mask=0x7fff"},
    {"EVENT-PF94", "processor(architecture=uPD78214)/mcu", "00-3f,80-bf:8000-ffff", 2, ""},
  };
  for(auto& test : cases) {
    // Names the row in a failure, since the checks below are shared by all rows. A missing node
    // ends the whole test at that row, because the later checks would have nothing to read.
    SCOPED_TRACE(std::string(test.id) + " " + test.query);
    auto board = cartridge.loadBoard(test.id);
    auto node = board[test.query];
    ASSERT_TRUE(node);
    auto maps = node.find("map");
    EXPECT_EQ(maps.size(), test.maps);
    // The BSMemory slot of BS-SA1-RAM has no window of its own, so there is no first window to
    // compare.
    if(maps.empty()) continue;
    EXPECT_EQ(std::string(maps.first()["address"].text().data()), test.address);
    // Each "name=value" of the case is an attribute of the first window, or of the node.
    std::string attributes = test.attributes;
    // Splits at spaces: in "mask=0x808000 base=0x400000" the first space is at 13, giving
    // "mask=0x808000", and the next item starts at 14. An empty attribute text skips the loop.
    for(size_t start = 0; start < attributes.size();) {
      auto space = attributes.find(' ', start);
      auto item = attributes.substr(start, space - start);
      auto equals = item.find('=');
      auto name = item.substr(0, equals), value = item.substr(equals + 1);
      // The window comes first, so a name present on both is compared with the window's value.
      auto holder = maps.first()[name.c_str()] ? maps.first() : node;
      EXPECT_EQ(std::string(holder[name.c_str()].text().data()), value) << name;
      if(space == std::string::npos) break;
      start = space + 1;
    }
  }
}

// Looks at children that the window table doesn't cover: identifiers, firmware memories, clocks
// and slots. The negative checks matter as much as the others, since they show that a query finds
// a node only where the layout puts it.
TEST_F(CartridgeBoards, ChipBoardsNameTheirMemoriesAndClocks) {
  auto event = cartridge.loadBoard("EVENT-CC92");
  auto competition = event["processor(architecture=uPD78214)"];
  EXPECT_EQ(std::string(competition["identifier"].text().data()), "Campus Challenge '92");
  EXPECT_TRUE(competition["dip"]);
  EXPECT_FALSE(event["dip"]);  // only inside the competition chip
  for(auto content : {"Program", "Level-1", "Level-2", "Level-3"}) {
    // The pieces are joined into one query, for example "mcu/memory(type=ROM,content=Level-1)".
    molv::string query{"mcu/memory(type=ROM,content=", content, ")"};
    EXPECT_TRUE(competition[query]) << content;
  }
  EXPECT_EQ(std::string(cartridge.loadBoard("EVENT-PF94")["processor(architecture=uPD78214)/identifier"].text().data()),
            "PowerFest '94");

  auto dsp = cartridge.loadBoard("SHVC-1B0N-03")["processor(architecture=uPD7725)"];
  EXPECT_TRUE(dsp["memory(type=ROM,content=Program,architecture=uPD7725)"]);
  EXPECT_TRUE(dsp["memory(type=ROM,content=Data,architecture=uPD7725)"]);
  EXPECT_TRUE(dsp["memory(type=RAM,content=Data,architecture=uPD7725)"]);
  EXPECT_TRUE(dsp["oscillator"]);

  EXPECT_TRUE(cartridge.loadBoard("SPC7110-RAM-EPSONRTC")["rtc(manufacturer=Epson)/memory(type=RTC,content=Time,manufacturer=Epson)"]);
  EXPECT_TRUE(cartridge.loadBoard("EXHIROM-RAM-SHARPRTC")["rtc(manufacturer=Sharp)/memory(type=RTC,content=Time,manufacturer=Sharp)"]);
  auto sgb = cartridge.loadBoard("SHVC-SGB2-01")["processor(identifier=ICD)"];
  EXPECT_TRUE(sgb["memory(type=ROM,content=Boot,architecture=SM83)"]);
  EXPECT_TRUE(sgb["oscillator"]);
  EXPECT_TRUE(sgb["slot(type=GameBoy)"]);
  // Counterpart of the SHVC-SGB2-01 check above: that board has its own oscillator, this one must
  // have none.
  EXPECT_FALSE(cartridge.loadBoard("SGB-R-10")["processor(identifier=ICD)/oscillator"]);
  auto mcc = cartridge.loadBoard("BSC-1A5B9P-01")["processor(identifier=MCC)/mcu"];
  EXPECT_TRUE(mcc["memory(type=ROM,content=Program)"]);
  EXPECT_TRUE(mcc["memory(type=RAM,content=Download)"]);
  EXPECT_TRUE(mcc["slot(type=BSMemory)"]);
  // The plain SA1 layout has no save RAM, while the table above finds the same node on SA1-RAM.
  EXPECT_FALSE(cartridge.loadBoard("SA1")["processor(architecture=W65C816S)/memory(type=RAM,content=Save)"]);
}

TEST_F(CartridgeBoards, DatabaseIsAskedForAsARequiredSystemFileOnEveryLookup) {
  cartridge.loadBoard("LOROM");
  cartridge.loadBoard("HIROM");
  auto opens = host.opened("boards.qel");
  // One request for each lookup: keeping the parsed database must not save the request for the
  // file, or a change to it would go unnoticed.
  ASSERT_EQ(opens.size(), 2u);
  for(auto& open : opens) {
    // Path id 0 holds the system files; the game's own files are served under 1 in these tests.
    EXPECT_EQ(open.id, 0u);
    EXPECT_EQ(open.mode, molv::vfs::file::mode::read);
    EXPECT_TRUE(open.required);
  }
}

TEST_F(CartridgeBoards, MissingOrBrokenDatabaseFindsNothing) {
  host.files.erase({0, "boards.qel"});
  EXPECT_FALSE(cartridge.loadBoard("LOROM"));
  // The first line alone would describe a LOROM board, but the quote in the third is never closed.
  // The lookup must reject the document as a whole instead of using the part before the error.
  host.files[{0, "boards.qel"}] = bytes("board: LOROM\n  memory type=ROM\n  \"broken\n");
  EXPECT_FALSE(cartridge.loadBoard("LOROM"));
  host.files[{0, "boards.qel"}] = bytes("");
  EXPECT_FALSE(cartridge.loadBoard("LOROM"));
}

// The parsed database is kept from lookup to lookup: a database changed in
// one byte, its size the same, must still be read anew.
TEST_F(CartridgeBoards, AChangedDatabaseIsReadAnew) {
  host.files[{0, "boards.qel"}] = bytes("board: ONE\n  first\n");
  EXPECT_TRUE(cartridge.loadBoard("ONE")["first"]);
  // Holds the same letters in another order, so neither the length nor a plain sum of the bytes
  // would reveal the change.
  host.files[{0, "boards.qel"}] = bytes("board: ONE\n  frist\n");
  EXPECT_FALSE(cartridge.loadBoard("ONE")["first"]);
  EXPECT_TRUE(cartridge.loadBoard("ONE")["frist"]);
}

TEST_F(CartridgeBoards, OnlyTheFirstGroupOfAlternativesCounts) {
  // The first entry yields "A-1-B-" and "A-2-B-": the text before the first group, one
  // alternative, then the text up to the second group. The last entry spells out "A-2-B-"
  // literally, yet the earlier board wins, so document order decides between two matches.
  host.files[{0, "boards.qel"}] = bytes(
    "board: A-(1,2)-B-(3,4)\n  first\n"
    "board:  \t SPACED  \n  second\n"
    "board: C-(,9)\n  third\n"
    "board: A-2-B-\n  shadowed\n");
  struct Case { const char* id; const char* child; };
  const Case cases[] = {
    {"A-1-B-", "first"},      // candidates end where the second group begins
    {"A-2-B-", "first"},
    {"A-1-B-3", ""},
    {"A-(1,2)-B-(3,4)", "first"},
    {"SPACED", "second"},     // database values are trimmed
    {"C-", "third"},          // an empty alternative
    {"C-9", "third"},
  };
  for(auto& test : cases) {
    auto board = cartridge.loadBoard(test.id);
    // An empty child means that no board may be found at all, so there is nothing to query.
    if(!*test.child) { EXPECT_FALSE(board) << test.id; continue; }
    EXPECT_TRUE(board[test.child]) << test.id;
  }
}

TEST_F(CartridgeBoards, BuiltInTextIsTheSourceDatabase) {
  // Tests run in their source folder; the database lives beside the cartridge.
  auto source = molv::file::read("../../superfamicom/cartridge/boards.qel");
  // An empty result here usually means the tests were started from another folder, so that the
  // relative path leads nowhere.
  ASSERT_FALSE(source.empty());
  auto text = SuperFamicom::boardDatabase();
  // Sizes are compared first, so that a difference in length stops the test before the full texts
  // are printed. The comparison is byte for byte, so even changed line endings in the source file
  // count as a difference.
  ASSERT_EQ(text.size(), source.size());
  EXPECT_EQ(std::string(text), std::string((const char*)source.data(), source.size()));
}

}
