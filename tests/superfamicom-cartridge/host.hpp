#pragma once

// Cartridge tests on the headless host: it serves files from memory by
// (path id, name), keeps what the cartridge writes, answers the medium
// request as told and records every request and message, so that tests see
// exactly what the cartridge asked for.

#include <gtest/gtest.h>

#include <headless/host.hpp>
#include <superfamicom/cartridge/boards.hpp>
#include <superfamicom/cartridge/cartridge.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cartridge_test {

using Bytes = std::vector<uint8_t>;

inline auto bytes(std::string_view text) -> Bytes { return Bytes(text.begin(), text.end()); }

// Distinct-looking contents, so that a read through the bus shows its offset.
inline auto pattern(uint32_t size, uint32_t seed = 1) -> Bytes {
  Bytes data(size);
  uint32_t x = seed * 0x9e3779b9u + 1;
  for(auto& byte : data) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    byte = uint8_t(x >> 8);
  }
  return data;
}

using Host = Headless::Host;

// The manifest text of a game: its board id and memories, as the front end
// writes them. |memories| holds whole "    memory" blocks.
inline auto manifest(const std::string& board, const std::string& memories, const std::string& region = "SNS-ABCE-USA",
                     const std::string& label = "Game") -> std::string {
  return "game\n"
         "  sha256:   0123456789abcdef\n"
         "  label:    " + label + "\n"
         "  name:     Game\n"
         "  title:    GAME\n"
         "  region:   " + region + "\n"
         "  revision: 1.0\n"
         "  board:    " + board + "\n" + memories;
}

inline auto memory(const std::string& type, uint64_t size, const std::string& content, const std::string& more = "")
  -> std::string {
  char text[32];
  std::snprintf(text, sizeof(text), "0x%llx", (unsigned long long)size);
  return "    memory\n      type: " + type + "\n      size: " + text + "\n      content: " + content + "\n" + more;
}

// Each test starts from a fresh bus, an empty cartridge and a host that
// grants every medium request the game's own path id.
struct Cartridge : ::testing::Test {
  auto SetUp() -> void override {
    host.answer = Emulator::Platform::Load{true, 1, "Auto"};
    SuperFamicom::bus.reset();
    SuperFamicom::Cartridge::translate = {};
  }

  auto TearDown() -> void override {
    SuperFamicom::cartridge.unload();
    SuperFamicom::cartridge.board = {};
    SuperFamicom::Cartridge::translate = {};
  }

  // Serves a manifest (path id 1) and memory files under the game's path id.
  auto serve(const std::string& text, std::vector<std::pair<std::string, Bytes>> memories = {}) -> void {
    host.files[{1, "manifest.qel"}] = bytes(text);
    for(auto& [name, data] : memories) host.files[{host.answer->pathID, name}] = data;
  }

  auto load() -> bool { return SuperFamicom::cartridge.load(); }

  // The slot and offset the bus resolves an address to.
  static auto slot(uint32_t address) -> uint32_t { return SuperFamicom::bus.slot(address); }
  static auto offset(uint32_t address) -> uint32_t { return SuperFamicom::bus.offset(address); }

  Host host;
  SuperFamicom::Cartridge& cartridge = SuperFamicom::cartridge;
};

}
