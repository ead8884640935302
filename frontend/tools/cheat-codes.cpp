/*
 * Recognises a typed cheat code by its length and the place of its separators, then checks the
 * digits and, for a device form, rewrites the code as plain address and data. normalizeField
 * splits a whole field into codes, passes each to the normaliser of its medium and joins the
 * results. The plain forms come through unchanged.
 */
#include <frontend/tools/cheat-codes.hpp>

#include <molv/string/number.hpp>
#include <molv/vector.hpp>

namespace CheatCodes {

using molv::string;

const char* const SuperFamicomForms =
  ":\n\nGame Genie (eeee-eeee)\nPro Action Replay (aaaaaadd)\nmorvask (aaaaaa=dd)\nmorvask (aaaaaa=cc?dd)";
const char* const GameBoyForms =
  ":\n\nGame Genie (eee-eee)\nGame Genie (eee-eee-eee)\nGameShark (01ddaaaa)\nmorvask (aaaa=dd)\n"
  "morvask (aaaa=cc?dd)";

namespace {

auto isHex(char c) -> bool { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
// Holds only for characters that isHex accepts, so each caller checks the digits first.
auto value(char c) -> uint32_t { return c <= '9' ? c - '0' : c - 'a' + 10; }

// Positions from to to, both included, hold hex digits.
auto hexAt(const string& code, uint32_t from, uint32_t to) -> bool {
  for(uint32_t n = from; n <= to; n++) {
    if(!isHex(code[n])) return false;
  }
  return true;
}
// The code must not be empty, as size() - 1 would wrap round; the callers have fixed the length
// before they come here.
auto allHex(const string& code) -> bool { return hexAt(code, 0, code.size() - 1); }

auto plain(uint32_t address, uint32_t addressDigits, uint32_t data) -> string {
  return {molv::hex(address, addressDigits), "=", molv::hex(data, 2)};
}

auto decodeSuperFamicomGameGenie(string& code) -> bool {
  // Leaves out the dash at position 4, which makes eight digits of the nine characters.
  code = {molv::slice(code, 0, 4), molv::slice(code, 5, 4)};
  // Has to come before the table search below, which ends only when it finds the character; each
  // hex digit is in the table.
  if(!allHex(code)) return false;
  // The letter at position i of the table stands for the value i.
  static const char letters[] = "df4709156bc8a23e";
  uint32_t r = 0;
  for(char c : code) {
    uint32_t digit = 0;
    while(letters[digit] != c) digit++;
    r = r << 4 | digit;
  }
  uint32_t data = r >> 24;
  // The lower 24 bits of r hold the address in shuffled groups, and each term moves one group to
  // its place. For r = 0x01234567 the data is 0x01 and the address 0x192d35.
  uint32_t address = (r >> 10 & 0xf) << 20 | (r >> 2 & 0xf) << 16 | (r >> 20 & 0xf) << 12
                   | (r & 3) << 10 | (r >> 14 & 3) << 8 | (r >> 16 & 0xf) << 4 | (r >> 6 & 0xf);
  code = plain(address, 6, data);
  return true;
}

auto decodeGameBoyGameGenie(string& code) -> bool {
  string digits;
  for(uint32_t n = 0; n < code.size(); n++) {
    // Positions 3, 7 and so on are the dashes, so 7 characters leave 6 digits and 11 leave 9.
    if(n % 4 != 3) digits.append(code[n]);
  }
  code = digits;
  if(!allHex(code)) return false;
  uint32_t d[9] = {};
  for(uint32_t n = 0; n < code.size(); n++) d[n] = value(code[n]);
  uint32_t data = d[0] << 4 | d[1];
  // The sixth digit is the top one of the address, stored with its bits inverted; the third to
  // fifth follow in order.
  uint32_t address = (d[5] ^ 0xf) << 12 | d[2] << 8 | d[3] << 4 | d[4];
  if(code.size() == 6) {
    code = plain(address, 4, data);
    return true;
  }
  // The compare byte comes from the seventh and ninth digits; the eighth must be a hex digit but
  // has no effect on the result.
  uint32_t x = d[6] << 4 | d[8];
  // Rotates x right by two within eight bits, then flips the bits of 0xba: x = 0x01 turns into
  // 0x40 and then 0xfa.
  uint32_t compare = ((x >> 2 | x << 6) & 0xff) ^ 0xba;
  code = {molv::hex(address, 4), "=", molv::hex(compare, 2), "?", molv::hex(data, 2)};
  return true;
}

}

auto normalizeSuperFamicomCode(string& code) -> bool {
  uint32_t size = code.size();
  // Two forms have nine characters, so the separator's place tells them apart.
  if(size == 9 && code[4] == '-') return decodeSuperFamicomGameGenie(code);
  if(size == 9 && code[6] == '=') return hexAt(code, 0, 5) && hexAt(code, 7, 8);
  if(size == 8) {
    if(!allHex(code)) return false;
    uint32_t v = uint32_t(molv::hexToNatural(code));
    // The last two digits are the data: "7e0dbe09" becomes address 7e0dbe with data 09.
    code = plain(v >> 8, 6, v & 0xff);
    return true;
  }
  if(size == 12 && code[6] == '=' && code[9] == '?') {
    return hexAt(code, 0, 5) && hexAt(code, 7, 8) && hexAt(code, 10, 11);
  }
  return false;
}

auto normalizeGameBoyCode(string& code) -> bool {
  uint32_t size = code.size();
  if(size == 7 && code[3] == '-') return decodeGameBoyGameGenie(code);
  if(size == 7 && code[4] == '=') return hexAt(code, 0, 3) && hexAt(code, 5, 6);
  if(size == 11 && code[3] == '-' && code[7] == '-') return decodeGameBoyGameGenie(code);
  if(size == 8) {
    if(!allHex(code) || code[0] != '0' || code[1] != '1') return false;
    // The address is stored low byte first.
    uint32_t w = uint32_t(molv::hexToNatural(molv::slice(code, 4, 4)));
    // For "01ff34c1" the data is ff and w is 0x34c1, whose swapped bytes give the address c134.
    code = plain((w & 0xff) << 8 | w >> 8, 4, uint32_t(molv::hexToNatural(molv::slice(code, 2, 2))));
    return true;
  }
  if(size == 10 && code[4] == '=' && code[7] == '?') {
    return hexAt(code, 0, 3) && hexAt(code, 5, 6) && hexAt(code, 8, 9);
  }
  return false;
}

auto normalizeField(const string& field, bool gameBoy, string& codes) -> bool {
  string text = field;
  text.lowercase().replace("+", "\n");
  molv::vector<string> list;
  for(auto& code : text.split("\n")) {
    // Works on a copy, since the normaliser rewrites its argument. An empty piece matches no form
    // and so refuses the whole field.
    string piece = code;
    piece.strip();
    if(!(gameBoy ? normalizeGameBoyCode(piece) : normalizeSuperFamicomCode(piece))) return false;
    list.append(piece);
  }
  string joined;
  for(uint32_t n = 0; n < list.size(); n++) joined.append(n ? "+" : "", list[n]);
  // Assigned only once every code has passed, which keeps codes untouched on a refusal.
  codes = joined;
  return true;
}

}
