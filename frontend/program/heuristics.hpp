#pragma once

// What every manifest builder shares: the memory and oscillator nodes written
// under a board line, and the digest that names an image.

#include <cstdint>
#include <utility>

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace ManifestHeuristics {

struct Memory {
  Memory() = default;
  Memory(molv::string type, uint64_t size, molv::string content, molv::string manufacturer = {},
         molv::string architecture = {}, molv::string identifier = {}, bool isVolatile = false)
  : type(std::move(type)), size(size), content(std::move(content)), manufacturer(std::move(manufacturer)),
    architecture(std::move(architecture)), identifier(std::move(identifier)), isVolatile(isVolatile) {}

  // "    memory" and its attribute lines, each ended by a line feed.
  auto text() const -> molv::string;

  molv::string type;          // "ROM", "RAM", "RTC", "Flash", "EEPROM"
  uint64_t size = 0;          // bytes, written in lower-case hexadecimal
  molv::string content;       // "Program", "Data", "Save", "Time", ...
  molv::string manufacturer;  // the three below are written only when set
  molv::string architecture;
  molv::string identifier;
  bool isVolatile = false;    // contents are not kept in a file
};

struct Oscillator {
  // "    oscillator" and its frequency line.
  auto text() const -> molv::string;

  uint64_t frequency = 0;  // Hz
};

// "game" and the sha256, label and name lines of the slot media, whose labels
// are padded to 10 characters; label and name are the file name of location
// without folder and extension.
auto slotHead(const molv::vector<uint8_t>& data, const molv::string& location) -> molv::string;

// SHA-256 of every byte of the image as 64 lower-case hexadecimal digits.
auto sha256(const molv::vector<uint8_t>& data) -> molv::string;

}
