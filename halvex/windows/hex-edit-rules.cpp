#include <halvex/windows/hex-edit-rules.hpp>

#include <string>

namespace halvex::hexedit {

auto lineLength(uint32_t columns) -> uint32_t { return 4 * columns + 13; }

auto rowsTotal(const View& view) -> uint32_t {
  if(!view.columns) return 1;
  uint64_t length = view.length ? view.length : 1;
  return uint32_t((length + view.columns - 1) / view.columns);
}

auto text(const View& view, const molv::function<uint8_t(uint32_t)>& read) -> molv::string {
  static const char hex[] = "0123456789abcdef";
  molv::string result;
  if(!view.columns) return result;
  uint64_t address = view.address;
  std::string line;
  for(uint32_t row = 0; row < view.rows; row++) {
    line.clear();
    for(int shift = 28; shift >= 0; shift -= 4) line += hex[address >> shift & 15];
    line += "  ";
    std::string characters;
    for(uint32_t column = 0; column < view.columns; column++) {
      uint64_t offset = address + column;
      if(offset < view.length) {
        uint8_t byte = read ? read(uint32_t(offset)) : 0;
        line += hex[byte >> 4];
        line += hex[byte & 15];
        line += ' ';
        characters += byte >= 32 && byte <= 126 ? char(byte) : '.';
      } else {
        line += "   ";
        characters += ' ';
      }
    }
    line += ' ';
    line += characters;
    result.append(line.c_str());
    address += view.columns;
    if(address >= view.length) break;
    if(row + 1 < view.rows) result.append("\r\n");
  }
  return result;
}

auto type(const View& view, uint32_t caret) -> Typed {
  Typed typed;
  if(!view.columns) return typed;
  uint32_t c = lineLength(view.columns);
  uint32_t line = caret / c, position = caret % c;
  typed.handled = true;
  if(position <= 9) return typed;
  uint32_t field = position - 10;
  if(field % 3 == 2 || field / 3 >= view.columns) return typed;
  uint64_t offset = uint64_t(line) * view.columns + view.address + field / 3;
  if(offset >= view.length) {
    typed.handled = false;
    return typed;
  }
  typed.write = true;
  typed.offset = uint32_t(offset);
  typed.high = field % 3 == 0;
  typed.caret = caret + 1;
  // After a low digit the caret skips the space, except on a row's last byte.
  if(!typed.high && field / 3 + 1 != view.columns) typed.caret++;
  return typed;
}

auto nibble(uint8_t old, uint8_t digit, bool high) -> uint8_t {
  return high ? uint8_t(digit << 4 | (old & 0x0f)) : uint8_t((old & 0xf0) | digit);
}

auto digit(uint32_t key) -> int32_t {
  if(key >= '0' && key <= '9') return int32_t(key - '0');
  if(key >= 'A' && key <= 'F') return int32_t(key - 'A' + 10);
  return -1;
}

}
