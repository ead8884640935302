// The manifest text of a Super Famicom image: identity lines, the board, and
// under it the ROM, battery RAM, coprocessor and clock memories.

#include <frontend/program/heuristics-super-famicom.hpp>

#include <frontend/program/heuristics.hpp>
#include <molv/location.hpp>

namespace ManifestHeuristics {

namespace {

// A coprocessor's memories on its board, written after the cartridge's own.
auto coprocessor(const SuperFamicom& cartridge, const molv::vector<molv::string>& parts) -> molv::string {
  // A missing part reads as empty, so a board of one word can be tested for a second part.
  auto part = [&](uint32_t n) -> molv::string { return n < parts.size() ? parts[n] : molv::string{}; };
  auto chip = part(0);
  molv::string text;

  // The ROM sizes in a branch add up to the firmware length that firmwareSize recognises for that
  // chip: here 0x20000 + 0x8000 = 0x28000, for NEC 0x1800 + 0x800 = 0x2000. Change both together.
  if(chip == "ARM") {
    text.append(Memory{"ROM", 0x20000, "Program", "SETA", "ARM6", "ST018"}.text());
    text.append(Memory{"ROM", 0x8000, "Data", "SETA", "ARM6", "ST018"}.text());
    text.append(Memory{"RAM", 0x4000, "Data", "SETA", "ARM6", "ST018", true}.text());
    text.append(Oscillator{21'440'000}.text());
  } else if(chip == "BS" && part(1) == "MCC") {
    text.append(Memory{"RAM", 0x80000, "Download"}.text());
  } else if(chip == "EXNEC") {
    auto identifier = cartridge.upd96050Identifier();
    text.append(Memory{"ROM", 0xc000, "Program", "NEC", "uPD96050", identifier}.text());
    text.append(Memory{"ROM", 0x1000, "Data", "NEC", "uPD96050", identifier}.text());
    text.append(Memory{"RAM", 0x1000, "Data", "NEC", "uPD96050", identifier}.text());
    text.append(Oscillator{identifier == "ST010" ? 11'000'000u : 15'000'000u}.text());
  } else if(chip == "GB") {
    auto identifier = cartridge.superGameBoyIdentifier();
    text.append(Memory{"ROM", 0x100, "Boot", "Nintendo", "LR35902", identifier}.text());
    if(identifier == "SGB2") text.append(Oscillator{20'971'520}.text());
  } else if(chip == "GSU") {
    // The chip's work RAM is not listed here, because manifest() has already written it from
    // expansionRamSize.
    text.append(Oscillator{21'440'000}.text());
  } else if(chip == "HITACHI") {
    text.append(Memory{"ROM", 0xc00, "Data", "Hitachi", "HG51BS169", "Cx4"}.text());
    text.append(Memory{"RAM", 0xc00, "Data", "Hitachi", "HG51BS169", "Cx4", true}.text());
    text.append(Oscillator{20'000'000}.text());
  } else if(chip == "NEC") {
    auto identifier = cartridge.dspIdentifier();
    text.append(Memory{"ROM", 0x1800, "Program", "NEC", "uPD7725", identifier}.text());
    text.append(Memory{"ROM", 0x800, "Data", "NEC", "uPD7725", identifier}.text());
    text.append(Memory{"RAM", 0x200, "Data", "NEC", "uPD7725", identifier, true}.text());
    text.append(Oscillator{7'600'000}.text());
  } else if(chip == "SA1" || part(1) == "SA1") {
    // The second part is tested as well because a prefix such as "BS-" can stand before the
    // mapper, as in "BS-SA1-RAM".
    text.append(Memory{"RAM", 0x800, "Internal", {}, {}, {}, true}.text());
  }
  return text;
}

}

auto SuperFamicom::manifest() const -> molv::string {
  if(!*this) return {};

  auto board = this->board();
  auto name = molv::Location::prefix(location);
  molv::string text{"game\n"};
  // A digest already present spares hashing the image. The fallback hashes the data after the
  // constructor has removed any copier header.
  text.append("  sha256:   ", digest.size() ? digest : sha256(data), '\n');
  text.append("  label:    ", name, '\n');
  text.append("  name:     ", name, '\n');
  text.append("  title:    ", title(), '\n');
  text.append("  region:   ", region(), '\n');
  text.append("  revision: ", revision(), '\n');
  text.append("  board:    ", board, '\n');

  // The "#A" variant only changes the memory map, not the memories.
  auto identifier = board;
  // Without this, "LOROM-RAM#A" would split into "LOROM" and "RAM#A", and a clock at the end of
  // the name would not be recognised below.
  identifier.removeSuffix("#A", 1);
  auto parts = identifier.split("-");
  auto chip = parts.size() ? parts[0] : molv::string{};

  // romSize leaves the firmware out, so those bytes appear only in the coprocessor's own entries.
  if(uint32_t rom = romSize()) {
    // A ROM of 0x300000 bytes gives 0x100000 of program and 0x200000 of data. One of exactly
    // 0x100000 has no data part and takes the last branch.
    if(chip == "SPC7110" && rom > 0x100000) {
      text.append(Memory{"ROM", 0x100000, "Program"}.text());
      text.append(Memory{"ROM", rom - 0x100000, "Data"}.text());
    } else if(chip == "EXSPC7110" && rom == 0x700000) {
      // The three parts add up to 0x700000 and must agree with programSize, dataSize and
      // expansionSize.
      text.append(Memory{"ROM", 0x100000, "Program"}.text());
      text.append(Memory{"ROM", 0x500000, "Data"}.text());
      text.append(Memory{"ROM", 0x100000, "Expansion"}.text());
    } else {
      text.append(Memory{"ROM", rom, "Program"}.text());
    }
  }
  // The two RAMs are independent, and a cartridge with both gets two entries.
  if(uint32_t size = ramSize()) text.append(Memory{"RAM", size, "Save"}.text());
  if(uint32_t size = expansionRamSize()) text.append(Memory{"RAM", size, "Save"}.text());

  text.append(coprocessor(*this, parts));

  // board() puts the clock at the end of the name, as in "SPC7110-RAM-EPSONRTC", so the last part
  // is enough to find it.
  auto clock = parts.size() ? parts.last() : molv::string{};
  if(clock == "EPSONRTC") text.append(Memory{"RTC", 0x10, "Time", "Epson"}.text());
  if(clock == "SHARPRTC") text.append(Memory{"RTC", 0x10, "Time", "Sharp"}.text());
  return text;
}

}
