// Reading the Super Famicom internal header: choice of the header, title,
// region, revision, memory sizes, the board identifier and the image split.

#include <frontend/program/heuristics-super-famicom.hpp>

namespace ManifestHeuristics {

namespace {

// Header fields, as offsets from the candidate address.
enum Field : uint32_t {
  GameCode = 0x02,
  ExpansionRamSize = 0x0d,
  ChipSubtype = 0x0f,
  Title = 0x10,
  MapMode = 0x25,
  CartridgeType = 0x26,
  RamSize = 0x28,
  Destination = 0x29,
  DeveloperCode = 0x2a,
  Version = 0x2b,
  Complement = 0x2c,
  Checksum = 0x2e,
  ResetVector = 0x4c,
};

// The title fills 0x10 to 0x24 and ends right before the map mode at 0x25.
constexpr uint32_t TitleLength = 21;

// Full-width forms of the JIS X 0201 half-width katakana 0xA1-0xDD, which
// are U+FF61 + (byte - 0xA1), as Unicode's compatibility mapping widens them.
constexpr uint16_t fullWidth[0xdd - 0xa1 + 1] = {
  0x3002, 0x300c, 0x300d, 0x3001, 0x30fb, 0x30f2, 0x30a1, 0x30a3,  // A1-A8
  0x30a5, 0x30a7, 0x30a9, 0x30e3, 0x30e5, 0x30e7, 0x30c3, 0x30fc,  // A9-B0
  0x30a2, 0x30a4, 0x30a6, 0x30a8, 0x30aa, 0x30ab, 0x30ad, 0x30af,  // B1-B8
  0x30b1, 0x30b3, 0x30b5, 0x30b7, 0x30b9, 0x30bb, 0x30bd, 0x30bf,  // B9-C0
  0x30c1, 0x30c4, 0x30c6, 0x30c8, 0x30ca, 0x30cb, 0x30cc, 0x30cd,  // C1-C8
  0x30ce, 0x30cf, 0x30d2, 0x30d5, 0x30d8, 0x30db, 0x30de, 0x30df,  // C9-D0
  0x30e0, 0x30e1, 0x30e2, 0x30e4, 0x30e6, 0x30e8, 0x30e9, 0x30ea,  // D1-D8
  0x30eb, 0x30ec, 0x30ed, 0x30ef, 0x30f3,                          // D9-DD
};

// Both marks lie just past the table's last byte, 0xdd, so they need handling of their own and
// must not index it.
constexpr uint8_t VoicedMark = 0xde;
constexpr uint8_t SemiVoicedMark = 0xdf;

// Three bytes are the longest form, which covers codes up to 0xffff: 0x30a2 becomes E3 82 A2.
auto appendUTF8(molv::string& text, uint32_t code) -> void {
  if(code < 0x80) {
    text.append(char(code));
  } else if(code < 0x800) {
    text.append(char(0xc0 | code >> 6), char(0x80 | (code & 0x3f)));
  } else {
    text.append(char(0xe0 | code >> 12), char(0x80 | (code >> 6 & 0x3f)), char(0x80 | (code & 0x3f)));
  }
}

// The full-width kana of byte with the mark that follows it, or 0 when the
// two do not combine. In the full-width block the voiced form of a kana is
// the next code point and the semi-voiced form the one after.
auto voiced(uint8_t byte, uint8_t mark) -> uint32_t {
  if(mark == VoicedMark) {
    // The rule of the next code point fails for this kana: 0x30a6 + 1 is a small letter, not its
    // voiced form.
    if(byte == 0xb3) return 0x30f4;  // ヴ
    // Byte 0xb6 is 0x30ab, and with the mark it becomes 0x30ac.
    if((byte >= 0xb6 && byte <= 0xc4) || (byte >= 0xca && byte <= 0xce)) return fullWidth[byte - 0xa1] + 1u;
  }
  if(mark == SemiVoicedMark && byte >= 0xca && byte <= 0xce) return fullWidth[byte - 0xa1] + 2u;
  return 0;
}

auto isCodeCharacter(uint8_t c) -> bool {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

// The size doubles with each step: 3 gives 8 KiB, 5 gives 32 KiB and 8 gives 256 KiB, which is
// also the limit for larger values.
auto memorySize(uint32_t nibble) -> uint32_t {
  if(nibble == 0) return 0;
  return nibble > 8 ? 0x40000 : 1024u << nibble;
}

}

SuperFamicom::SuperFamicom(molv::vector<uint8_t>& data, molv::string location)
: data(data), location(std::move(location)) {
  // An image of 0x80200 bytes leaves 0x200 here and loses its first 512 bytes. This changes the
  // caller's vector and has to precede the scoring, since all header addresses count from the
  // start of the ROM.
  if((data.size() & 0x7fff) == 0x200) data.removeLeft(0x200);  // copier header
  if(data.size() < MinimumSize) return;

  uint32_t a = headerScore(LoROM);
  uint32_t b = headerScore(HiROM);
  uint32_t c = headerScore(ExLoROM);
  uint32_t d = headerScore(ExHiROM);
  // A plausible header at an extended address beats an equal score at a lower one. A score of 0
  // gets no bonus, so an address outside the image cannot win by it.
  if(c) c += 4;
  if(d) d += 4;

  // Ties go to the earlier mapping, and an image where every score is 0 is read as LoROM.
  if(a >= b && a >= c && a >= d) headerAddress = LoROM;
  else if(b >= c && b >= d) headerAddress = HiROM;
  else if(c >= d) headerAddress = ExLoROM;
  else headerAddress = ExHiROM;
}

auto SuperFamicom::headerScore(uint32_t address) const -> uint32_t {
  // The sum is made in 64 bits so that it cannot wrap around.
  if(uint64_t(address) + 0x50 > data.size()) return 0;
  uint32_t reset = word(address + ResetVector);
  // The processor starts in bank 0, where the cartridge ROM is seen from 0x8000 up, so a lower
  // reset vector cannot point to the program.
  if(reset < 0x8000) return 0;

  int32_t score = 0;
  // Judges the first instruction the game would run, taken from the header's own 32 KiB block:
  // with a header in the first block, a reset vector of 0x8123 reads byte 0x0123. Typical start-up
  // opcodes such as SEI (0x78) raise the score.
  switch(byte((address & ~0x7fffu) | (reset & 0x7fff))) {
  case 0x78: case 0x18: case 0x38: case 0x9c: case 0x4c: case 0x5c:
    score += 8; break;
  case 0xc2: case 0xe2: case 0xad: case 0xae: case 0xac: case 0xaf:
  case 0xa9: case 0xa2: case 0xa0: case 0x20: case 0x22:
    score += 4; break;
  case 0x40: case 0x60: case 0x6b: case 0xcd: case 0xec: case 0xcc:
    // Returns and compares make little sense as a first instruction.
    score -= 4; break;
  case 0x00: case 0x02: case 0xdb: case 0x42: case 0xff:
    // BRK, COP, STP and WDM, or a fill byte of 0xff, suggest that this is no code at all.
    score -= 8; break;
  }

  // The two words are bitwise complements in an intact header: 0x1234 + 0xedcb = 0xffff.
  if(word(address + Checksum) + word(address + Complement) == 0xffff) score += 4;

  // Bit 4 only tells the ROM speed, so 0x30 counts as 0x20 here.
  uint8_t map = byte(address + MapMode) & 0xef;
  if(address == LoROM && map == 0x20) score += 2;
  if(address == HiROM && map == 0x21) score += 2;

  // A negative score becomes 0 and so ranks no lower than an address that was ruled out.
  return score < 0 ? 0 : uint32_t(score);
}

// Decodes the title to UTF-8, which the title comparisons in this program rely on. The bytes CF B0
// B3 DE AA D7 BD give マーヴェラス, six characters from seven bytes, because B3 and DE combine. Bytes
// 0x00 and 0xff are skipped.
auto SuperFamicom::title() const -> molv::string {
  molv::string text;
  for(uint32_t n = 0; n < TitleLength; n++) {
    uint8_t c = field(Title + n);
    // The last title byte has no successor, so the map mode after it is not mistaken for a mark.
    uint8_t next = n + 1 < TitleLength ? field(Title + n + 1) : 0;
    if(c >= 0x20 && c <= 0x7e) {
      text.append(char(c));
    } else if(c == 0x00 || c == 0xff) {
    } else if(uint32_t code = voiced(c, next)) {
      appendUTF8(text, code);
      n++;  // the mark is part of this character
    } else if(c >= 0xa1 && c <= 0xdd) {
      appendUTF8(text, fullWidth[c - 0xa1]);
    } else if(c == VoicedMark || c == SemiVoicedMark) {
      appendUTF8(text, 0xff9e + (c - VoicedMark));  // a lone mark stays half-width
    } else {
      text.append('?');
    }
  }
  return text.strip();
}

// The game code counts only when the developer code is 0x33 and all four of its characters are
// digits or capitals.
auto SuperFamicom::extendedHeader() const -> bool {
  if(field(DeveloperCode) != 0x33) return false;
  for(uint32_t n = 0; n < 4; n++) {
    if(!isCodeCharacter(field(GameCode + n))) return false;
  }
  return true;
}

// Without an extended header the result is empty, so comparisons with a known code simply fail.
auto SuperFamicom::serial() const -> molv::string {
  if(!extendedHeader()) return {};
  molv::string code;
  for(uint32_t n = 0; n < 4; n++) code.append(char(field(GameCode + n)));
  return code;
}

auto SuperFamicom::revision() const -> molv::string {
  uint32_t version = field(Version);
  if(extendedHeader()) {
    const char* prefix = nullptr;
    // The last letter of the game code picks the prefix: version 1 of a code "ABCE" gives
    // "SNS-ABCE-1". A letter without a case falls back to "1.1".
    switch(field(GameCode + 3)) {
    case 'B': case 'E': case 'N': prefix = "SNS-"; break;
    case 'C': case 'K': prefix = "SNSN-"; break;
    case 'D': case 'F': case 'H': case 'I': case 'P': case 'S': case 'U': case 'X': prefix = "SNSP-"; break;
    case 'J': prefix = "SHVC-"; break;
    }
    if(prefix) return {prefix, serial(), '-', version};
  }
  return {"1.", version};
}

auto SuperFamicom::region() const -> molv::string {
  switch(field(Destination)) {
  case 0x00: case 0x01: case 0x0b: case 0x0d: case 0x0f: case 0x10: return "NTSC";
  }
  // Every destination code not listed above counts as PAL.
  return "PAL";
}

auto SuperFamicom::ramSize() const -> uint32_t {
  return memorySize(field(RamSize) & 0x0f);
}

auto SuperFamicom::expansionRamSize() const -> uint32_t {
  if(field(DeveloperCode) == 0x33) {
    // A size stated in the extended header wins, and a 0 there falls through to the rule by
    // cartridge type.
    if(uint32_t nibble = field(ExpansionRamSize) & 0x0f) return memorySize(nibble);
  }
  return field(CartridgeType) >> 4 == 0x1 ? 0x8000 : 0;  // the Super FX's own work RAM
}

// Firmware behind the ROM shows only as a remainder of the image size. A cartridge type of 0x03
// with 0x102000 bytes leaves 0x2000 and has firmware; with 0x100000 bytes it leaves 0 and has
// none.
auto SuperFamicom::firmwareSize() const -> uint32_t {
  uint8_t type = field(CartridgeType);
  uint8_t lo = type & 0x0f, hi = type >> 4, sub = field(ChipSubtype);
  uint32_t size = this->size();

  if(serial() == "042J" || type == 0xe3) return (size & 0x7fff) == 0x100 ? 0x100 : 0;
  if(hi == 0xf && lo > 2) {
    if(sub == 0x10 && (size & 0x7fff) == 0xc00) return 0xc00;
    // This firmware is longer than 32 KiB, so the remainder is taken from 64 KiB, and from 256 KiB
    // for the next one.
    if(sub == 0x01 && (size & 0xffff) == 0xd000) return 0xd000;
    if(sub == 0x02 && (size & 0x3ffff) == 0x28000) return 0x28000;
    return 0;
  }
  if(hi == 0x0 && lo > 2) return (size & 0x7fff) == 0x2000 ? 0x2000 : 0;
  return 0;
}

auto SuperFamicom::romSize() const -> uint32_t {
  // This cannot drop below 0, because a firmware size is reported only when it is part of the
  // image size.
  return size() - firmwareSize();
}

auto SuperFamicom::programSize() const -> uint32_t {
  auto board = this->board();
  if(board.beginsWith("SPC7110-") || board.beginsWith("EXSPC7110-")) return 0x100000;
  return romSize();
}

auto SuperFamicom::dataSize() const -> uint32_t {
  auto board = this->board();
  if(board.beginsWith("SPC7110-")) {
    uint32_t rom = romSize();
    return rom > 0x100000 ? rom - 0x100000 : 0;  // no data ROM behind a short program ROM
  }
  // board() adds the "EX" only to an image of 0x700000 bytes, which this size completes: 0x100000
  // + 0x500000 + 0x100000.
  if(board.beginsWith("EXSPC7110-")) return 0x500000;
  return 0;
}

auto SuperFamicom::expansionSize() const -> uint32_t {
  return board().beginsWith("EXSPC7110-") ? 0x100000 : 0;
}

// Builds the name from left to right: chip, mapper, RAM, clock, then "#A" or a leading "EX". It
// may use romSize, but not programSize, dataSize or expansionSize, which call board() themselves.
auto SuperFamicom::board() const -> molv::string {
  uint8_t type = field(CartridgeType);
  uint8_t lo = type & 0x0f, hi = type >> 4, sub = field(ChipSubtype);

  molv::string mapper;
  switch(field(MapMode) & 0xef) {
  case 0x20: mapper = "LOROM-"; break;
  case 0x21: mapper = "HIROM-"; break;
  case 0x22: mapper = "SDD1-"; break;
  case 0x23: mapper = "SA1-"; break;
  case 0x25: mapper = "EXHIROM-"; break;
  case 0x2a: mapper = "SPC7110-"; break;
  default:
    // With an unknown map mode, the place where the header was found decides.
    switch(headerAddress) {
    case LoROM: mapper = "LOROM-"; break;
    case HiROM: mapper = "HIROM-"; break;
    case ExLoROM: mapper = "EXLOROM-"; break;
    case ExHiROM: mapper = "EXHIROM-"; break;
    }
  }
  // This title is taken as LoROM whatever its header says.
  if(title() == "YUYU NO QUIZ DE GO!GO") mapper = "LOROM-";
  if(mapper == "LOROM-" && headerAddress == ExLoROM) mapper = "EXLOROM-";

  bool epsonRTC = false, sharpRTC = false;
  molv::string id;
  auto code = serial();
  if(code == "A9PJ") {
    id = {"ST-", mapper};
  } else if(code == "ZBSJ") {
    id = "BS-MCC-";
  } else if(code == "042J") {
    id = {"GB-", mapper};
  } else if(code.match("Z??J")) {
    id = {"BS-", mapper};
  } else if(lo > 2) {
    // Low digits up to 2 mean no coprocessor, so only higher ones reach this choice by the upper
    // digit.
    switch(hi) {
    case 0x0: id = {"NEC-", mapper}; break;
    case 0x1: id = "GSU-"; break;
    case 0x2: id = {"OBC1-", mapper}; break;
    case 0x3: id = "SA1-"; break;
    case 0x4: id = "SDD1-"; break;
    case 0x5: id = mapper; sharpRTC = true; break;
    case 0xe: if(lo == 3) id = {"GB-", mapper}; break;
    case 0xf:
      if(sub == 0x00 && lo == 5) id = "SPC7110-";
      else if(sub == 0x00 && lo == 9) { id = "SPC7110-"; epsonRTC = true; }
      else if(sub == 0x01) id = {"EXNEC-", mapper};
      else if(sub == 0x02) id = {"ARM-", mapper};
      else if(sub == 0x10) id = {"HITACHI-", mapper};
      break;
    }
  }
  // Plain cartridges and chip types without a name above are called by their mapper alone.
  if(!id.size()) id = mapper;

  // RAM goes in before the clock, because the manifest looks for the clock in the last part.
  if((field(RamSize) & 0x0f) || expansionRamSize()) id.append("RAM-");
  if(epsonRTC) id.append("EPSONRTC-");
  if(sharpRTC) id.append("SHARPRTC-");
  id.removeSuffix("-", 1);

  // Runs after the trailing hyphen is gone. A LoROM board with RAM and 1 MiB of ROM becomes
  // "LOROM-RAM#A"; with 4 MiB it keeps the plain name.
  if(id.beginsWith("LOROM-RAM") && romSize() <= 0x200000) id.append("#A");
  if(id.beginsWith("NEC-LOROM-RAM") && romSize() <= 0x100000) id.append("#A");
  if(id.beginsWith("SPC7110-") && data.size() == 0x700000) id = {"EX", id};
  return id;
}

// A title not listed here gets "DSP1B". The katakana title matches because title() widens the
// header's half-width bytes.
auto SuperFamicom::dspIdentifier() const -> molv::string {
  auto title = this->title();
  if(title == "PILOTWINGS") return "DSP1";
  if(title == "DUNGEON MASTER") return "DSP2";
  if(title == "SDガンダムGX") return "DSP3";
  if(title == "PLANETS CHAMP TG3000" || title == "TOP GEAR 3000") return "DSP4";
  return "DSP1B";
}

auto SuperFamicom::upd96050Identifier() const -> molv::string {
  auto title = this->title();
  if(title == "EXHAUST HEAT2" || title == "F1 ROC II") return "ST010";
  if(title == "2DAN MORITA SHOUGI") return "ST011";
  // An unknown title gets the same answer as the first pair, which also sets its oscillator to 11
  // MHz in the manifest.
  return "ST010";
}

auto SuperFamicom::superGameBoyIdentifier() const -> molv::string {
  auto title = this->title();
  if(title == "Super GAMEBOY") return "SGB1";
  if(title == "Super GAMEBOY2") return "SGB2";
  return "SGB1";
}

}
