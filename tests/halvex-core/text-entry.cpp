/*
 * Checks the text controls where the program's view and the native control differ: line ends,
 * cursor limits, callbacks and scroll ranges. Text set before a control exists is held back until
 * the widget joins the fixture's window. Afterwards tests act on the peer directly to imitate
 * typing, and a lock from acquire() marks changes that must not be reported.
 */
#include <gtest/gtest.h>

#include "fake-backend.hpp"

using namespace halvex;
using Lines = std::vector<std::string>;

namespace {
struct HalvexTextEntry : fake::Test {
  Window window;
};
}

TEST_F(HalvexTextEntry, LineEndsBecomeCRLFInTheControlAndLFOutside) {
  // An existing pair is not doubled, a lone line feed gains a carriage return, and the lone
  // carriage return at the end is dropped.
  EXPECT_EQ(pTextEdit::toNative("a\r\nb\nc\r"), "a\r\nb\r\nc");
  EXPECT_EQ(pTextEdit::fromNative("a\r\nb\r\nc"), "a\nb\nc");

  auto edit = TextEdit();
  edit.setText("a\r\nb\nc\r");
  EXPECT_EQ(edit->text(), "");  // no control yet
  window.append(edit);
  EXPECT_EQ(edit->text(), "a\nb\nc");
}

TEST_F(HalvexTextEntry, CursorRangesAreClampedToTheText) {
  struct Case {
    TextRange cursor;
    const char* line;
  };
  // A range is an offset and a length, sent as start..end within 0 to 10. For {-3, 1} the end
  // comes from the unclamped offset: -3 + 1 is -2, so both ends become 0. In the last case the sum
  // does not fit a 32-bit int.
  const Case cases[] = {
    {{5, 100}, "select edit 5..10"},
    {{-3, 1}, "select edit 0..0"},
    {{2, 3}, "select edit 2..5"},
    {{12, 1}, "select edit 10..10"},
    {{0x7fffffff, 0x7fffffff}, "select edit 10..10"},
  };
  auto edit = fake::named(TextEdit(), "edit");
  edit.setText("0123456789");
  EXPECT_EQ(edit->textCursor(), TextRange());
  window.append(edit);
  backend.take();
  for(auto& c : cases) {
    edit->setTextCursor(c.cursor);
    EXPECT_EQ(backend.take(), (Lines{c.line}));
    // The object keeps the range as given. Only what goes to the control is clamped.
    EXPECT_EQ(edit->textCursor(), c.cursor);
  }
}

TEST_F(HalvexTextEntry, RebuildingForWordWrapKeepsTypedText) {
  auto edit = TextEdit();
  window.append(edit);
  auto peer = (pTextEdit*)edit->peer();
  // Typed into the control, never set by the program.
  peer->setText("typed\nby hand");
  // Changing the wrap replaces the control, so its text must be read back first or typed input
  // would be lost.
  edit->setWordWrap(false);
  EXPECT_FALSE(edit->wordWrap());
  EXPECT_EQ(edit->text(), "typed\nby hand");
}

TEST_F(HalvexTextEntry, LineEditReportsOnlyTheUsersChanges) {
  auto edit = fake::named(LineEdit(), "line");
  window.append(edit);
  int changes = 0, activations = 0;
  molv::string seen;
  edit->onChange([&] { changes++; seen = edit->text(); }).onActivate([&] { activations++; });
  backend.take();
  edit.setText("set");
  // "locked" shows the text was set under the peer's lock, which keeps the control's change event
  // from reaching the callback.
  EXPECT_EQ(backend.take(), (Lines{"text line set locked"}));
  EXPECT_EQ(changes, 0);

  auto peer = (pLineEdit*)edit->peer();
  peer->onChange("typed");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(seen, "typed");
  peer->onActivate();
  EXPECT_EQ(activations, 1);
  {
    auto lock = peer->acquire();
    // The lock silences the callback but the new text is still stored, as the last check shows.
    peer->onChange("locked");
    peer->onActivate();
  }
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(edit->text(), "locked");
}

TEST_F(HalvexTextEntry, HexEditorScrollRangeNeverDividesByZero) {
  struct Case {
    uint32_t length, columns, rows;
    int32_t maximum;
  };
  // The maximum is the rows of data, rounded up, less the rows shown. 257 bytes in 16 columns need
  // 17 rows, and 17 - 4 = 13.
  const Case cases[] = {
    {256, 16, 4, 12},
    {257, 16, 4, 13},
    {0, 16, 4, 0},
    {16, 16, 4, 0},  // fewer rows of data than shown: no negative range
    {100, 0, 4, 0},
  };
  for(auto& c : cases) {
    auto edit = HexEdit();
    edit->setColumns(c.columns).setRows(c.rows).setLength(c.length);
    EXPECT_EQ(edit->scrollMaximum(), c.maximum) << c.length << " " << c.columns;
  }

  auto edit = fake::named(HexEdit(), "hex");
  window.append(edit);
  backend.take();
  edit->setLength(1000).setAddress(64);
  EXPECT_TRUE(backend.take().empty());  // no columns: nothing to scroll by
  edit->setColumns(16).setRows(8);
  backend.take();
  edit->setAddress(64);
  // Address 64 lies in row 64 / 16 = 4. 1000 bytes need 63 rows, and 63 - 8 gives 55.
  EXPECT_EQ(backend.take(), (Lines{"scroll hex 4 of 55"}));
  EXPECT_EQ(edit->doRead(0), 0);
  edit->onRead([](uint32_t address) -> uint8_t { return address * 2; });
  EXPECT_EQ(edit->doRead(7), 14);
}
