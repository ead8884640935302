/*
 * Checks what the state manager shows for saved states: the row's name and date, which buttons
 * apply to a selection, and the picture decoded from an entry. The decoding tests build entries by
 * hand with entry() and picture(), so that a single size or byte can be made wrong, and compare
 * the result with black(), the answer expected for unusable data. The last test takes entries a
 * running game has saved and compares the decoded pixels with the stored ones.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include <frontend/tools/state-list.hpp>
#include <molv/date-time.hpp>
#include <molv/encode/rle.hpp>
#include <support/time-zone.hpp>

#include "../frontend-program-running/running.hpp"

namespace {

using molv::string;
using tarquil::test::TimeZone;
using molv::vector;

// German texts tell a translated name from one passed through: an untranslated "Undo" would go
// unnoticed with English texts.
const StateList::Texts texts{"Rückgängig", "Wiederholen", "Platz"};

TEST(StateListNames, ShownPerCategory) {
  struct Row {
    const char* name;
    const char* prefix;
    const char* shown;
  } rows[] = {
    {"Quick/Undo", "Quick/", "Rückgängig"},
    {"Quick/Redo", "Quick/", "Wiederholen"},
    {"Quick/Slot 3", "Quick/", "Platz 3"},
    {"Quick/Slot Slot", "Quick/", "Platz Platz"},
    {"Quick/Undo 2", "Quick/", "Undo 2"},
    {"Managed/Undo", "Managed/", "Undo"},
    {"Managed/Slot 3", "Managed/", "Slot 3"},
    {"Managed/Managed/Boss", "Managed/", "Managed/Boss"},
  };
  // The full name must survive beside the shown one. Translation depends on the prefix as well as
  // the name: "Undo" becomes "Rückgängig" under Quick/ but stays "Undo" under Managed/.
  for(auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto shown = StateList::row(row.name, 1, row.prefix, texts);
    EXPECT_EQ(std::string(shown.name.data()), row.name);
    EXPECT_EQ(std::string(shown.display.data()), row.shown);
  }
}

TEST(StateListDates, LocalTimeAndNow) {
  {
    // POSIX zone strings count westward, so JST-9 is nine hours ahead of UTC: 21:05:07 on the 3rd
    // becomes 06:05:07 on the 4th. The inner block ends this zone before the next one is set.
    TimeZone zone("JST-9");
    EXPECT_EQ(std::string(StateList::dateText(1614805507).data()), "2021-03-04 06:05:07");
  }
  TimeZone zone("UTC0");
  EXPECT_EQ(std::string(StateList::dateText(1614805507).data()), "2021-03-03 21:05:07");
  // Date 0 is the present; the two readings may straddle a second.
  auto before = molv::localDateTime(std::time(nullptr));
  auto shown = StateList::dateText(0);
  auto after = molv::localDateTime(std::time(nullptr));
  EXPECT_TRUE(shown == before || shown == after) << shown.data();
}

TEST(StateListControls, BySelectionAndCategory) {
  struct Row {
    uint32_t selected;
    const char* prefix;
    StateList::Controls controls;
  } rows[] = {
    {0, "Managed/", {false, false, false, false, false, true, true}},
    {1, "Managed/", {true, true, true, true, true, true, true}},
    {2, "Managed/", {false, false, false, false, true, true, true}},
    {0, "Quick/", {false, false, false, false, false, false, false}},
    {1, "Quick/", {true, true, true, true, true, false, false}},
    {3, "Quick/", {false, false, false, false, true, false, false}},
  };
  // One selected row enables all five actions, several leave just removal, and none leaves
  // nothing. Whether add and rename are shown depends on the category alone.
  for(auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.selected << row.prefix);
    auto c = StateList::controls(row.selected, row.prefix);
    auto& e = row.controls;
    EXPECT_EQ(c.preview, e.preview);
    EXPECT_EQ(c.load, e.load);
    EXPECT_EQ(c.save, e.save);
    EXPECT_EQ(c.rename, e.rename);
    EXPECT_EQ(c.remove, e.remove);
    EXPECT_EQ(c.addShown, e.addShown);
    EXPECT_EQ(c.renameShown, e.renameShown);
  }
}

// An entry: header, state bytes, then the given coded preview.
auto entry(const std::string& state, const vector<uint8_t>& coded, uint32_t tag = 0x5a220000,
           int64_t previewSize = -1) -> vector<uint8_t> {
  // The header is twelve bytes: tag, state size and preview size, four bytes each with the lowest
  // first. With the state "state" the preview therefore starts at byte 12 + 5 = 17.
  vector<uint8_t> bytes;
  // A negative previewSize means the true size of the coded bytes; another value lets a test state
  // a size that does not match them.
  uint32_t sizes[] = {tag, uint32_t(state.size()), uint32_t(previewSize < 0 ? coded.size() : previewSize)};
  for(uint32_t value : sizes) {
    for(uint32_t n = 0; n < 4; n++) bytes.append(uint8_t(value >> n * 8));
  }
  for(char c : state) bytes.append(uint8_t(c));
  for(auto b : coded) bytes.append(b);
  return bytes;
}

auto picture(uint32_t length, uint16_t pixel) -> vector<uint8_t> {
  vector<uint8_t> bytes;
  // Each pixel is two bytes, low byte first, so length counts bytes and the loop runs half as
  // often.
  for(uint32_t n = 0; n < length / 2; n++) bytes.append(uint8_t(pixel)), bytes.append(uint8_t(pixel >> 8));
  return molv::Encode::RLE<2>(bytes);
}

// The size is checked too, so an empty result does not pass for a black picture. Black here is
// opaque, with the alpha byte set.
auto black(const vector<uint32_t>& shown) -> bool {
  if(shown.size() != 256 * 240) return false;
  for(auto pixel : shown) {
    if(pixel != 0xff000000) return false;
  }
  return true;
}

TEST(StatePreviews, DecodedOpaque) {
  // Red 31, green 1, blue 16, alpha clear: widened by repeating the top bits.
  uint16_t pixel = 31 << 10 | 1 << 5 | 16;
  auto shown = StateList::preview(entry("state", picture(StateList::PreviewSize, pixel)));
  ASSERT_EQ(shown.size(), 256u * 240u);
  // Five bits v become v << 3 | v >> 2: 31 gives 255 (ff), 1 gives 8 (08) and 16 gives 128 + 4 =
  // 132 (84).
  EXPECT_EQ(shown[0], 0xffff0884u);
  EXPECT_EQ(shown[256 * 240 - 1], 0xffff0884u);
  // The top bit is set this time and must not change the colour: the result is plain opaque white.
  shown = StateList::preview(entry("", picture(StateList::PreviewSize, 0x8000 | 0x7fff)));
  EXPECT_EQ(shown[1000], 0xffffffffu);
}

TEST(StatePreviews, ShortDamagedAndOversizedEntriesAreBlack) {
  auto good = picture(StateList::PreviewSize, 0x7fff);
  auto whole = entry("state", good);
  struct Case {
    const char* what;
    vector<uint8_t> bytes;
  };
  vector<uint8_t> eleven;
  // One byte less than the twelve-byte header, so the last size field is incomplete.
  for(uint32_t n = 0; n < 11; n++) eleven.append(whole[n]);
  vector<uint8_t> beyond = entry("state", good);
  // The state size becomes 0xffffffff. Added to the 12 header bytes in 32 bits it would wrap to 11
  // and seem to lie inside the entry.
  beyond[4] = 0xff, beyond[5] = 0xff, beyond[6] = 0xff, beyond[7] = 0xff;  // state size past the end
  Case cases[] = {
    {"empty", {}},
    {"eleven bytes", eleven},
    {"header only", entry("", {})},
    {"another signature", entry("state", good, 0x5a220001)},
    {"no preview", entry("state", good, 0x5a220000, 0)},
    {"preview past the end", beyond},
    {"smaller picture", entry("state", picture(StateList::PreviewSize - 2, 0x7fff))},
    {"larger picture", entry("state", picture(StateList::PreviewSize + 512, 0x7fff))},
    {"length only, too large", entry("state", {0x00, 0x00, 0x00, 0x10, 0, 0, 0, 0})},
    {"length cut short", entry("state", {0x00, 0xe0, 0x01})},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(black(StateList::preview(c.bytes)));
  }
}

TEST(StatePreviews, MissingRowsStayBlack) {
  // The stated size is right but the packets end after the first row.
  vector<uint8_t> coded;
  uint64_t length = StateList::PreviewSize;
  // The coded preview opens with its decoded length in eight bytes, lowest first.
  for(uint32_t n = 0; n < 8; n++) coded.append(uint8_t(length >> n * 8));
  // A packet byte with the top bit set repeats one pixel; its low seven bits hold the count less
  // two, so 126 stands for 128. Two such packets fill one row of 256.
  coded.append(0x80 | 126), coded.append(0xff), coded.append(0x7f);  // 128 white pixels
  coded.append(0x80 | 126), coded.append(0xff), coded.append(0x7f);
  auto shown = StateList::preview(entry("state", coded));
  EXPECT_EQ(shown[0], 0xffffffffu);
  EXPECT_EQ(shown[255], 0xffffffffu);
  EXPECT_EQ(shown[256], 0xff000000u);
  EXPECT_EQ(shown[256 * 240 - 1], 0xff000000u);
  // Bytes after the picture's packets change nothing.
  auto whole = entry("state", picture(StateList::PreviewSize, 0x7fff));
  // These bytes lie beyond the preview size stated in the header.
  for(uint32_t n = 0; n < 1000; n++) whole.append(0x00);
  EXPECT_EQ(StateList::preview(whole)[256 * 240 - 1], 0xffffffffu);
}

// States the console made through the program core: their rows and their
// previews, which show the game's last picture.
struct ConsoleStates : tarquil::test::RunningGame {};

TEST_F(ConsoleStates, RowsAndPreviews) {
  open();
  // The game has to run before the states are made, since the preview is expected below not to be
  // black.
  passes(30);
  ASSERT_TRUE(program.saveState("Quick/Slot 1"));
  ASSERT_TRUE(program.saveState("Managed/Boss"));
  ASSERT_TRUE(program.saveUndoState());

  std::vector<std::string> shown;
  for(auto& state : program.availableStates("Quick/")) {
    shown.push_back(StateList::row(state.name, state.date, "Quick/", texts).display.data());
  }
  // Sorting makes the comparison independent of the order in which the states are listed.
  // Managed/Boss must not appear under Quick/.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"Platz 1", "Rückgängig"}));

  auto entryBytes = program.readState("Managed/Boss");
  auto stored = Program::statePreview(entryBytes);
  ASSERT_EQ(stored.size(), StateList::PreviewSize);
  auto picture = StateList::preview(entryBytes);
  ASSERT_FALSE(black(picture));
  // The first pixel, one in the middle and the last, number 61439, which would show a shift or a
  // short picture.
  for(uint32_t n : {0u, 256u * 100 + 20, 256u * 239 + 255}) {
    uint32_t pixel = stored[n * 2] | stored[n * 2 + 1] << 8;
    auto widen = [](uint32_t v) { return v << 3 | v >> 2; };
    uint32_t expected = 0xff000000 | widen(pixel >> 10 & 31) << 16 | widen(pixel >> 5 & 31) << 8 | widen(pixel & 31);
    EXPECT_EQ(picture[n], expected) << n;
  }
  // The same entry cut short by a byte still shows what its packets hold.
  vector<uint8_t> cut;
  for(uint32_t n = 0; n < entryBytes.size() - 1; n++) cut.append(entryBytes[n]);
  EXPECT_EQ(StateList::preview(cut)[0], picture[0]);
  // Reading a state that does not exist must end in a black picture too.
  EXPECT_TRUE(black(StateList::preview(program.readState("Managed/Missing"))));
}

}
