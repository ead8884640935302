#pragma once

// ManifestHeuristics::SuperFamicom: describes a Super Famicom cartridge from
// its image alone. The constructor drops a copier header from the caller's
// image and picks the internal header among four candidates by score; every
// answer is then worked out afresh from the image's current bytes, and every
// read is bounds-checked, so an image that changes or shrinks afterwards still
// gives answers (read as zero bytes) rather than reads outside it.

#include <cstdint>

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace ManifestHeuristics {

struct SuperFamicom {
  // The smallest image that can hold the first header candidate.
  static constexpr uint32_t MinimumSize = 0x8000;

  // The candidate places, 0x10 bytes before each header proper.
  static constexpr uint32_t LoROM = 0x7fb0;
  static constexpr uint32_t HiROM = 0xffb0;
  static constexpr uint32_t ExLoROM = 0x407fb0;
  static constexpr uint32_t ExHiROM = 0x40ffb0;

  // data must outlive the object; it loses a copier header here.
  SuperFamicom(molv::vector<uint8_t>& data, molv::string location);

  // A header was accepted: true for every image of at least MinimumSize bytes.
  explicit operator bool() const { return headerAddress != 0; }

  // The manifest text, empty for an invalid object.
  auto manifest() const -> molv::string;

  // Plausibility of a header candidate; 0 when it does not fit the image.
  auto headerScore(uint32_t address) const -> uint32_t;

  auto title() const -> molv::string;     // UTF-8, half-width katakana widened
  auto region() const -> molv::string;    // "NTSC" or "PAL"
  auto revision() const -> molv::string;  // "SNS-ABCE-2" or "1.2"
  auto serial() const -> molv::string;    // the 4-character game code, or empty
  auto board() const -> molv::string;     // generic board identifier

  auto ramSize() const -> uint32_t;
  auto expansionRamSize() const -> uint32_t;

  // How the image splits: romSize + firmwareSize bytes in all, the ROM being
  // programSize + dataSize + expansionSize bytes. The sizes follow the header,
  // so for a malformed image they can add up to more than the image holds.
  auto romSize() const -> uint32_t;
  auto firmwareSize() const -> uint32_t;
  auto programSize() const -> uint32_t;
  auto dataSize() const -> uint32_t;
  auto expansionSize() const -> uint32_t;

  // Coprocessor firmware names chosen by title.
  auto dspIdentifier() const -> molv::string;
  auto upd96050Identifier() const -> molv::string;
  auto superGameBoyIdentifier() const -> molv::string;

  molv::vector<uint8_t>& data;
  molv::string location;
  uint32_t headerAddress = 0;  // 0: no header accepted
  molv::string digest;         // the image's SHA-256 when the caller has it

private:
  // A byte of the image, 0 outside it.
  auto byte(uint64_t address) const -> uint8_t { return address < data.size() ? data[address] : 0; }
  auto word(uint64_t address) const -> uint32_t { return byte(address) | byte(address + 1) << 8; }
  // A field of the chosen header.
  auto field(uint32_t offset) const -> uint8_t { return byte(uint64_t(headerAddress) + offset); }
  auto size() const -> uint32_t { return uint32_t(data.size()); }

  auto extendedHeader() const -> bool;  // developer code 0x33 with a valid game code
};

}
