/*
 * Checks the rules behind the table view, the hex edit and the dialogs as plain functions, with no
 * window or control. Column widths, text placement, rows of hex text, caret moves and dialog
 * strings go in as values and are compared with literal results. The hex edit tests share one
 * layout: a caret position in the text is turned into a memory offset and a nibble, and the caller
 * does the write itself.
 */
#include <gtest/gtest.h>

#include <string>

#include <halvex/windows/dialog-rules.hpp>
#include <halvex/windows/hex-edit-rules.hpp>
#include <halvex/windows/table-view-rules.hpp>

using namespace halvex;

namespace {
auto widths(std::initializer_list<int32_t> list) -> molv::vector<int32_t> {
  molv::vector<int32_t> result;
  for(auto value : list) result.append(value);
  return result;
}
auto flags(std::initializer_list<bool> list) -> molv::vector<bool> {
  molv::vector<bool> result;
  for(auto value : list) result.append(value);
  return result;
}
auto text(const molv::string& s) -> std::string { return std::string(s.data(), s.size()); }
}

// What the widths leave of the room is divided evenly among the expandable columns in whole
// pixels: 300 - 295 = 5, so each of two gets 2. When nothing is left, the widths stay as they are.
TEST(TableViewRules, ExpandableColumnsShareTheRoomLeft) {
  struct Case { const char* name; molv::vector<int32_t> widths; molv::vector<bool> expandable; int32_t available; molv::vector<int32_t> result; };
  const Case cases[] = {
    {"one takes all of 304 - 4", widths({50}), flags({true}), 300, widths({300})},
    {"5 left over: 2 + 2, 1 unused", widths({100, 195, 0}), flags({true, true, false}), 300, widths({102, 197, 0})},
    {"content wider than the room", widths({200, 150}), flags({true, false}), 300, widths({200, 150})},
    {"exactly full", widths({150, 150}), flags({true, true}), 300, widths({150, 150})},
    {"none expandable", widths({10, 20}), flags({false, false}), 300, widths({10, 20})},
  };
  for(auto& c : cases) {
    auto result = tableview::shareWidths(c.widths, c.expandable, c.available);
    ASSERT_EQ(result.size(), c.result.size()) << c.name;
    for(uint64_t n = 0; n < result.size(); n++) EXPECT_EQ(result[n], c.result[n]) << c.name << " column " << n;
  }
}

// With the first flag off, the other arguments do not count and only the base remains, 12 for a
// header and 6 for a cell.
TEST(TableViewRules, HeaderAndCellWidths) {
  EXPECT_EQ(tableview::headerWidth(true, true, 33, true), 40 + 33 + 12);
  EXPECT_EQ(tableview::headerWidth(true, false, 0, false), 12);
  EXPECT_EQ(tableview::headerWidth(false, true, 33, true), 12);
  EXPECT_EQ(tableview::cellWidth(true, true, true, 27), 6 + 18 + 18 + 27);
  EXPECT_EQ(tableview::cellWidth(true, false, false, 0), 6);
  EXPECT_EQ(tableview::cellWidth(false, true, true, 27), 6);
}

// Below 0.333 is Start, from 0.667 on is End, and Middle lies between. A value out of range
// discards the whole alignment: 1.5 makes even the vertical 0.0 fall back to Middle.
TEST(TableViewRules, TextPlacementThresholds) {
  using tableview::Place;
  struct Case { Alignment alignment; Place horizontal, vertical; } cases[] = {
    {{0.7f, 0.2f}, Place::End, Place::Start},
    {{0.333f, 0.333f}, Place::Middle, Place::Middle},
    {{0.332f, 0.667f}, Place::Start, Place::End},
    {{0.6f, 0.5f}, Place::Middle, Place::Middle},
    {{}, Place::Start, Place::Middle},
    {{1.5f, 0.0f}, Place::Start, Place::Middle},
  };
  for(auto& c : cases) {
    auto place = tableview::textPlacement(c.alignment);
    EXPECT_EQ(place, (tableview::Placement{c.horizontal, c.vertical})) << c.alignment.horizontal() << ", " << c.alignment.vertical();
  }
}

// A row of 16 is 8 offset digits, 2 spaces, 16 x 3 for the bytes, 1 space and 16 characters, 75 in
// all; the line end makes 77.
TEST(HexEditRules, LinesOfBytesAndCharacters) {
  EXPECT_EQ(hexedit::lineLength(16), 77u);
  auto read = [](uint32_t offset) -> uint8_t { return uint8_t(offset); };
  auto view = hexedit::text({0, 16, 16, 0x100}, read);
  auto lines = text(view);
  EXPECT_EQ(lines.find('\r'), 75u);
  // The last row has no line end, hence the 2 less.
  EXPECT_EQ(lines.size(), 16u * 77u - 2);
  EXPECT_EQ(lines.substr(0, 75), "00000000  00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f  ................");
  EXPECT_EQ(lines.substr(2 * 77, 75), "00000020  20 21 22 23 24 25 26 27 28 29 2a 2b 2c 2d 2e 2f   !\"#$%&'()*+,-./");
  EXPECT_EQ(lines.substr(15 * 77 + 59, 16), "................");
  EXPECT_EQ(lines.substr(7 * 77 + 59, 16), "pqrstuvwxyz{|}~.");

  // A short last row: three spaces and a blank character per missing byte, no rows after it.
  auto tail = text(hexedit::text({0x10, 4, 8, 0x16}, read));
  EXPECT_EQ(tail, "00000010  10 11 12 13  ....\r\n00000014  14 15        ..  ");
  EXPECT_EQ(hexedit::rowsTotal({0, 16, 16, 0x100}), 16u);
  EXPECT_EQ(hexedit::rowsTotal({0, 16, 16, 0x1000}), 256u);
  // Empty memory still counts as one row.
  EXPECT_EQ(hexedit::rowsTotal({0, 16, 16, 0}), 1u);
  EXPECT_EQ(text(hexedit::text({0, 0, 16, 0x100}, read)), "");
}

// Byte n of a row has its high digit at 10 + 3n. Typing A at 10 gives 0xa0 and moves to 11; typing
// 5 there gives 0xa5 and skips the space to 13.
TEST(HexEditRules, TypedDigitsOvertypeNibbles) {
  hexedit::View view{0, 16, 16, 0x100};
  uint8_t memory[0x100] = {};
  uint32_t caret = 10;
  for(auto key : {'A', '5'}) {
    auto typed = hexedit::type(view, caret);
    ASSERT_TRUE(typed.write);
    memory[typed.offset] = hexedit::nibble(memory[typed.offset], uint8_t(hexedit::digit(key)), typed.high);
    caret = typed.caret;
    EXPECT_EQ(memory[0], key == 'A' ? 0xa0 : 0xa5);
  }
  EXPECT_EQ(caret, 13u);  // the next byte's high digit

  // The last byte of a row: the caret stops after the low digit.
  auto last = hexedit::type(view, 10 + 15 * 3 + 1);
  EXPECT_EQ(last.offset, 15u);
  EXPECT_EQ(last.caret, 10u + 15 * 3 + 2);
  // A row further down and scrolled: offset from the line and the address.
  auto lower = hexedit::type({0x40, 16, 16, 0x100}, 2 * 77 + 13);
  EXPECT_EQ(lower.offset, 0x40u + 32 + 1);
  EXPECT_TRUE(lower.high);

  // These positions hold no digit: the key counts as handled, yet nothing is written.
  struct Dead { uint32_t caret; bool handled; } dead[] = {
    {3, true},              // the offset column
    {12, true},             // the space between bytes
    {10 + 16 * 3 + 1, true},  // the character column
  };
  for(auto& d : dead) {
    auto typed = hexedit::type(view, d.caret);
    EXPECT_EQ(typed.handled, d.handled) << d.caret;
    EXPECT_FALSE(typed.write) << d.caret;
  }
  EXPECT_FALSE(hexedit::type({0, 16, 16, 0x10}, 77 + 10).handled);  // beyond the memory
  EXPECT_FALSE(hexedit::type({0, 0, 16, 0x10}, 10).handled);
  EXPECT_EQ(hexedit::digit('F'), 15);
  EXPECT_EQ(hexedit::digit('G'), -1);
  EXPECT_EQ(hexedit::digit('9'), 9);
}

// An entry without a bar is dropped, one without a name is labelled by its pattern, and patterns
// that differ only in case are merged, so eleven become four.
TEST(DialogRules, FiltersPathsAndResponses) {
  molv::vector<molv::string> filters;
  filters.append("Text|*.txt:*.log");
  filters.append("no bar here");
  filters.append("All|*");
  filters.append("Games|*.sfc:*.smc:*.zip:*.7z:*.SFC:*.SMC:*.ZIP:*.7Z:*.Sfc:*.Smc:*.Zip");
  filters.append("|*.x:*.X");
  filters.append("Movies|*.vkv");
  EXPECT_EQ(text(dialogs::filterList(filters)),
            "Text (*.txt;*.log)\t*.txt;*.log\tAll (*)\t*\t"
            "Games (*.sfc;*.smc;*.zip;*.7z)\t*.sfc;*.smc;*.zip;*.7z\t*.x\t*.x\tMovies (*.vkv)\t*.vkv\t");
  EXPECT_EQ(text(dialogs::folderPath("C:\\Games")), "C:/Games/");
  // A slash is added only where none ends the path, and an empty path stays empty.
  EXPECT_EQ(text(dialogs::folderPath("C:\\")), "C:/");
  EXPECT_EQ(text(dialogs::folderPath("")), "");
  EXPECT_EQ(text(dialogs::filePath("C:\\Games\\a.sfc")), "C:/Games/a.sfc");
  EXPECT_EQ(text(dialogs::nativePath("C:/Games/")), "C:\\Games\\");

  enum { Ok, Cancel, Yes, No };
  enum { ButtonsOk, OkCancel, YesNo, YesNoCancel };
  // The answers are the system's button ids: 1 OK, 2 Cancel, 6 Yes, 7 No. An answer the box does
  // not offer, such as 0, becomes its declining response, or Ok where that is the sole button.
  struct Case { uint32_t buttons; int answer; uint32_t response; } cases[] = {
    {ButtonsOk, 1, Ok}, {OkCancel, 2, Cancel}, {YesNo, 6, Yes}, {YesNo, 7, No}, {YesNoCancel, 2, Cancel},
    {ButtonsOk, 0, Ok}, {OkCancel, 0, Cancel}, {YesNo, 0, No}, {YesNoCancel, 3, Cancel},
  };
  for(auto& c : cases) EXPECT_EQ(dialogs::response(c.buttons, c.answer), c.response) << c.buttons << " " << c.answer;
}
