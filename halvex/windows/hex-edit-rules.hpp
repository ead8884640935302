#pragma once

// The platform-independent rules of the Windows hex edit: the text of the
// view and where a typed digit goes.

#include <cstdint>

#include <molv/function.hpp>
#include <molv/string.hpp>

namespace halvex::hexedit {

struct View {
  uint32_t address = 0;
  uint32_t columns = 0;
  uint32_t rows = 0;
  uint32_t length = 0;
};

// Positions one row takes in the control's text, its line break included.
auto lineLength(uint32_t columns) -> uint32_t;
// The rows the whole memory needs (at least one).
auto rowsTotal(const View& view) -> uint32_t;
// Rows of offset, two spaces, hex bytes, a space and characters, joined by
// "\r\n"; the text stops after the row that reaches the end of the memory.
auto text(const View& view, const molv::function<uint8_t(uint32_t)>& read) -> molv::string;

// A hex digit typed with the caret at a text position.
struct Typed {
  bool handled = false;  // the key is used up, even when nothing is written
  bool write = false;
  uint32_t offset = 0;   // the byte written
  bool high = false;     // the high nibble
  uint32_t caret = 0;    // where the caret goes after the write
};
auto type(const View& view, uint32_t caret) -> Typed;
// The byte after writing the nibble.
auto nibble(uint8_t old, uint8_t digit, bool high) -> uint8_t;
// The digit of a virtual key '0'-'9' or 'A'-'F', -1 for any other key.
auto digit(uint32_t key) -> int32_t;

}
