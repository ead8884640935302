#pragma once

// Synthetic game images for the heuristics: zero-filled images with just the
// header fields a test sets, so that any candidate header the test does not
// fill scores 0.

#include <cstdint>
#include <string>

#include <molv/hash/sha256.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace tarquil::test {

// A test name made of the letters and digits of a text, with the case's index.
inline auto caseName(const std::string& text, size_t index) -> std::string {
  std::string name;
  for(char c : text) {
    if((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) name += c;
  }
  return name + "_" + std::to_string(index);
}

inline auto bytes(const std::string& text) -> molv::vector<uint8_t> {
  molv::vector<uint8_t> data;
  for(char c : text) data.append(uint8_t(c));
  return data;
}

inline auto digest(const molv::vector<uint8_t>& data) -> std::string {
  molv::Hash::SHA256 hash;
  hash.input(data.data(), data.size());
  return hash.digest().data();
}

// A Super Famicom image with one internal header.
struct SuperFamicomImage {
  uint32_t size = 0x8000;
  uint32_t header = 0x7fb0;  // candidate address, 0x10 before the header proper
  std::string title = "TEST";
  uint8_t mapMode = 0x20;
  uint8_t type = 0x00;
  uint8_t ramSize = 0x00;
  uint8_t destination = 0x01;
  uint8_t developer = 0x00;  // 0x33: extended header
  uint8_t version = 0;
  std::string gameCode;      // extended header only
  uint8_t expansionRam = 0;
  uint8_t subtype = 0;
  uint16_t reset = 0x8000;
  uint8_t opcode = 0x78;     // SEI, the likeliest first instruction
  bool checksum = true;      // checksum and complement add up to 0xFFFF
  bool copierHeader = false; // 512 bytes in front

  auto build() const -> molv::vector<uint8_t> {
    molv::vector<uint8_t> data;
    data.resize(size, 0);
    write(data);
    if(copierHeader) {
      molv::vector<uint8_t> headered;
      headered.resize(512, 0);
      headered.append(data);
      return headered;
    }
    return data;
  }

  // Writes this header (and its first opcode) into an image built elsewhere.
  auto write(molv::vector<uint8_t>& data) const -> void {
    auto put = [&](uint32_t offset, uint8_t value) { data[header + offset] = value; };
    for(uint32_t n = 0; n < 21; n++) put(0x10 + n, n < title.size() ? uint8_t(title[n]) : uint8_t(' '));
    for(uint32_t n = 0; n < gameCode.size() && n < 4; n++) put(0x02 + n, uint8_t(gameCode[n]));
    put(0x0d, expansionRam);
    put(0x0f, subtype);
    put(0x25, mapMode);
    put(0x26, type);
    put(0x28, ramSize);
    put(0x29, destination);
    put(0x2a, developer);
    put(0x2b, version);
    if(checksum) {
      put(0x2c, 0x34), put(0x2d, 0x12);  // complement 0x1234
      put(0x2e, 0xcb), put(0x2f, 0xed);  // checksum 0xEDCB
    }
    put(0x4c, uint8_t(reset)), put(0x4d, uint8_t(reset >> 8));
    data[(header & ~0x7fffu) | (reset & 0x7fff)] = opcode;
  }
};

// A Game Boy image with its header at a chosen place.
struct GameBoyImage {
  uint32_t size = 0x8000;
  uint32_t header = 0;
  std::string title = "GAME";
  uint8_t color = 0x00;
  uint8_t type = 0x00;
  uint8_t ramCode = 0x00;

  auto build() const -> molv::vector<uint8_t> {
    molv::vector<uint8_t> data;
    data.resize(size, 0);
    const uint8_t logo[6] = {0xce, 0xed, 0x66, 0x66, 0xcc, 0x0d};
    for(uint32_t n = 0; n < 6; n++) data[header + 0x104 + n] = logo[n];
    for(uint32_t n = 0; n < title.size() && n < 16; n++) data[header + 0x134 + n] = uint8_t(title[n]);
    if(color) data[header + 0x143] = color;
    data[header + 0x147] = type;
    data[header + 0x149] = ramCode;
    return data;
  }
};

}
