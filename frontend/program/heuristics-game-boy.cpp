/*
 * Turns a Game Boy cartridge header into manifest text. The constructor settles headerAddress
 * first, because the header fields are read relative to it. The manifest then decodes the
 * cartridge type into a Mapper, splits the title from the serial, works out the memory sizes and
 * writes a line for each memory the mapper carries. A byte read past the end of the image counts
 * as 0.
 */
#include <frontend/program/heuristics-game-boy.hpp>

#include <frontend/program/heuristics.hpp>

#include <initializer_list>

namespace ManifestHeuristics {

namespace {

enum Field : uint32_t {
  Logo = 0x104,
  Title = 0x134,
  ColorFlag = 0x143,
  CartridgeType = 0x147,
  RamSize = 0x149,
};

constexpr uint8_t logoStart[6] = {0xce, 0xed, 0x66, 0x66, 0xcc, 0x0d};

struct Mapper {
  const char* name = "MBC0";
  bool ram = false, battery = false, clock = false, rumble = false;
  bool flash = false, eeprom = false, accelerometer = false;
};

// A type without a case keeps the defaults, so 0x04 is described as MBC0 with no extra memory.
auto mapper(uint8_t type) -> Mapper {
  Mapper m;
  auto set = [&](const char* name, std::initializer_list<bool Mapper::*> features) {
    m.name = name;
    for(auto feature : features) m.*feature = true;
  };
  using M = Mapper;
  switch(type) {
  case 0x00: set("MBC0", {}); break;
  case 0x01: set("MBC1", {}); break;
  case 0x02: set("MBC1", {&M::ram}); break;
  case 0x03: set("MBC1", {&M::ram, &M::battery}); break;
  case 0x05: set("MBC2", {&M::ram}); break;
  case 0x06: set("MBC2", {&M::ram, &M::battery}); break;
  case 0x08: set("MBC0", {&M::ram}); break;
  case 0x09: set("MBC0", {&M::ram, &M::battery}); break;
  case 0x0b: set("MMM01", {}); break;
  case 0x0c: set("MMM01", {&M::ram}); break;
  case 0x0d: set("MMM01", {&M::ram, &M::battery}); break;
  case 0x0f: set("MBC3", {&M::battery, &M::clock}); break;
  case 0x10: set("MBC3", {&M::ram, &M::battery, &M::clock}); break;
  case 0x11: set("MBC3", {}); break;
  case 0x12: set("MBC3", {&M::ram}); break;
  case 0x13: set("MBC3", {&M::ram, &M::battery}); break;
  case 0x19: set("MBC5", {}); break;
  case 0x1a: set("MBC5", {&M::ram}); break;
  case 0x1b: set("MBC5", {&M::ram, &M::battery}); break;
  case 0x1c: set("MBC5", {&M::rumble}); break;
  case 0x1d: set("MBC5", {&M::ram, &M::rumble}); break;
  case 0x1e: set("MBC5", {&M::ram, &M::battery, &M::rumble}); break;
  case 0x20: set("MBC6", {&M::ram, &M::battery, &M::flash}); break;
  case 0x22: set("MBC7", {&M::battery, &M::eeprom, &M::accelerometer, &M::rumble}); break;
  case 0xfc: set("CAMERA", {}); break;
  case 0xfd: set("TAMA", {&M::ram, &M::battery, &M::clock}); break;
  case 0xfe: set("HuC3", {}); break;
  case 0xff: set("HuC1", {&M::ram, &M::battery}); break;
  }
  return m;
}

// MBC7 cartridges whose EEPROM is known by title and serial; others have 0x100 bytes.
struct EEPROM { const char* title; const char* serial; uint32_t size; };
constexpr EEPROM eeproms[] = {
  {"CMASTER", "KCEJ", 0x200},
  {"KIRBY TNT", "KTNE", 0x100},
  {"KORO2 KIRBY", "KKKJ", 0x100},
};

auto isCapital(char c) -> bool { return c >= 'A' && c <= 'Z'; }

}

GameBoy::GameBoy(const molv::vector<uint8_t>& data, molv::string location)
: data(data), location(std::move(location)) {
  // A multi-game image keeps its menu, with the header that names the MMM01
  // mapper, in the last 32 KiB.
  if(data.size() < 0x8000) return;
  // An image of 0x40000 bytes has its last block at 0x38000, so the menu's title would be read at
  // 0x38134.
  uint32_t last = uint32_t(data.size() - 0x8000);
  for(uint32_t n = 0; n < sizeof(logoStart); n++) {
    if(byte(uint64_t(last) + Logo + n) != logoStart[n]) return;
  }
  uint8_t type = byte(uint64_t(last) + CartridgeType);
  // For other types headerAddress stays 0, even when the last block begins with a logo of its own.
  if(type == 0x0b || type == 0x0c || type == 0x0d) headerAddress = last;
}

auto GameBoy::manifest() const -> molv::string {
  if(data.size() < MinimumSize) return {};

  auto m = mapper(field(CartridgeType));
  bool color = field(ColorFlag) & 0x80;

  molv::string title;
  // The sixteenth title byte, 0x134 + 15 = 0x143, is the color flag itself, so a color title ends
  // one byte earlier.
  for(uint32_t n = 0; n < (color ? 15u : 16u); n++) {
    uint8_t c = field(Title + n);
    // Unprintable bytes become spaces instead of being dropped, which keeps the serial in the last
    // four places.
    title.append(c >= 0x20 && c <= 0x7e ? char(c) : ' ');
  }
  molv::string serial;
  if(color) {
    auto tail = molv::slice(title, -4);
    // One digit or space among the four leaves the serial empty and the characters in the title.
    if(isCapital(tail[0]) && isCapital(tail[1]) && isCapital(tail[2]) && isCapital(tail[3])) serial = tail;
  }
  title.removeSuffix(serial, 1);
  title.strip();

  uint32_t ramSize = 0;
  // Other codes leave 0, and then no RAM is listed unless the mapper sets a size below.
  switch(field(RamSize)) {
  case 0x01: ramSize = 0x800; break;
  case 0x02: ramSize = 0x2000; break;
  case 0x03: ramSize = 0x8000; break;
  }
  // These three mappers fix their RAM size themselves, whatever the header says.
  if(m.ram) {
    molv::string name{m.name};
    if(name == "MBC2") ramSize = 0x100;
    if(name == "MBC6") ramSize = 0x8000;
    if(name == "TAMA") ramSize = 0x20;
  }
  uint32_t eepromSize = 0x100;
  // The title is compared without its serial and padding: "CMASTER" with "KCEJ" gives 0x200 bytes.
  for(auto& known : eeproms) {
    if(title == known.title && serial == known.serial) eepromSize = known.size;
  }
  uint32_t clockSize = molv::string{m.name} == "TAMA" ? 0x15 : 0xd;

  auto text = slotHead(data, location);
  text.append("  title:  ", title, '\n');
  if(serial.size()) text.append("  serial: ", serial, '\n');
  text.append("  board:  ", m.name, '\n');
  text.append(Memory{"ROM", data.size(), "Program"}.text());
  // A RAM size in the header counts only when the cartridge type has RAM. The last argument is
  // true for RAM that has no battery.
  if(m.ram && ramSize) text.append(Memory{"RAM", ramSize, "Save", {}, {}, {}, !m.battery}.text());
  if(m.eeprom) text.append(Memory{"EEPROM", eepromSize, "Save"}.text());
  if(m.flash) text.append(Memory{"Flash", 0x100000, "Download"}.text());
  if(m.clock) text.append(Memory{"RTC", clockSize, "Time"}.text());
  if(m.accelerometer) text.append("    accelerometer\n");
  if(m.rumble) text.append("    rumble\n");
  return text;
}

}
