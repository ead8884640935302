#pragma once

// A host for cartridge tests: serves files from memory by (path id, name),
// keeps what the cartridge writes, answers the medium request as told and
// records every request and message, so that tests see exactly what the
// cartridge asked for.

#include <gtest/gtest.h>

#include <emulator/platform.hpp>
#include <molv/vfs/memory-file.hpp>
#include <superfamicom/cartridge/boards.hpp>
#include <superfamicom/cartridge/cartridge.hpp>

#include <cstdint>
#include <map>
#include <set>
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

struct Host : Emulator::Platform {
  struct Open {
    uint32_t id;
    std::string name;
    molv::vfs::file::mode mode;
    bool required;
  };

  // A file written by the cartridge: its bytes go straight into the host.
  struct Written : molv::vfs::file {
    Written(Bytes& target, bool failing) : target(target), failing(failing) {}
    auto size() const -> molv::uint128_t override { return target.size(); }
    auto offset() const -> molv::uint128_t override { return position; }
    auto seek(molv::uint128_t to, uint32_t) -> void override { position = uint64_t(to); }
    auto read() -> uint8_t override { return 0; }
    auto write(uint8_t data) -> void override {
      if(position >= target.size()) target.resize(position + 1);
      target[position++] = data;
    }
    auto flush() -> void override {}
    auto failed() const -> bool override { return failing; }
    Bytes& target;
    bool failing;
    uint64_t position = 0;
  };

  // A file that claims far more bytes than any real one holds.
  struct Huge : molv::vfs::file {
    auto size() const -> molv::uint128_t override { return molv::uint128_t(1) << 40; }
    auto offset() const -> molv::uint128_t override { return 0; }
    auto seek(molv::uint128_t, uint32_t) -> void override {}
    auto read() -> uint8_t override { return 0; }
    auto write(uint8_t) -> void override {}
    auto flush() -> void override {}
  };

  Host() {
    auto database = SuperFamicom::boardDatabase();
    files[{0, "boards.qel"}] = Bytes(database.begin(), database.end());
  }

  auto open(uint32_t id, const molv::string& name, molv::vfs::file::mode mode, bool required)
    -> molv::shared_pointer<molv::vfs::file> override {
    std::string key = name.data();
    opens.push_back({id, key, mode, required});
    if(mode == molv::vfs::file::mode::write) {
      if(refuseWrites) return {};
      auto& target = files[{id, key}];
      target.clear();
      return molv::shared_pointer<molv::vfs::file>(new Written(target, failWrites));
    }
    if(huge.count({id, key})) return molv::shared_pointer<molv::vfs::file>(new Huge);
    auto found = files.find({id, key});
    if(found == files.end()) return {};
    return molv::vfs::memory::file::open(found->second.data(), found->second.size());
  }

  auto load(uint32_t id, const molv::string& name, const molv::string& type, const molv::vector<molv::string>& options)
    -> Load override {
    loads.push_back({id, name.data(), type.data()});
    offered.clear();
    for(auto& option : options) offered.push_back(option.data());
    if(auto found = answers.find(id); found != answers.end()) return found->second;
    return answer;
  }

  auto notify(const molv::string& text) -> void override { messages.push_back(text.data()); }

  // The requests of one name, in order.
  auto opened(const std::string& name) const -> std::vector<Open> {
    std::vector<Open> result;
    for(auto& entry : opens) if(entry.name == name) result.push_back(entry);
    return result;
  }

  auto file(uint32_t id, const std::string& name) -> Bytes* {
    auto found = files.find({id, name});
    return found == files.end() ? nullptr : &found->second;
  }

  struct Request { uint32_t id; std::string name, type; };

  std::map<std::pair<uint32_t, std::string>, Bytes> files;
  std::set<std::pair<uint32_t, std::string>> huge;
  std::vector<Open> opens;
  std::vector<Request> loads;
  std::vector<std::string> offered;
  std::vector<std::string> messages;
  Load answer{true, 1, "Auto"};
  // Answers for particular media (the slots), in place of answer.
  std::map<uint32_t, Load> answers;
  bool refuseWrites = false;
  bool failWrites = false;
};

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

// Each test starts from a fresh bus, an empty cartridge and this host.
struct Cartridge : ::testing::Test {
  auto SetUp() -> void override {
    saved = Emulator::platform;
    Emulator::platform = &host;
    SuperFamicom::bus.reset();
    SuperFamicom::Cartridge::translate = {};
  }

  auto TearDown() -> void override {
    SuperFamicom::cartridge.unload();
    SuperFamicom::cartridge.board = {};
    SuperFamicom::Cartridge::translate = {};
    Emulator::platform = saved;
  }

  // Serves a manifest (path id 1) and memory files under the game's path id.
  auto serve(const std::string& text, std::vector<std::pair<std::string, Bytes>> memories = {}) -> void {
    host.files[{1, "manifest.qel"}] = bytes(text);
    for(auto& [name, data] : memories) host.files[{host.answer.pathID, name}] = data;
  }

  auto load() -> bool { return SuperFamicom::cartridge.load(); }

  // The slot and offset the bus resolves an address to.
  static auto slot(uint32_t address) -> uint32_t { return SuperFamicom::bus.slot(address); }
  static auto offset(uint32_t address) -> uint32_t { return SuperFamicom::bus.offset(address); }

  Host host;
  Emulator::Platform* saved = nullptr;
  SuperFamicom::Cartridge& cartridge = SuperFamicom::cartridge;
};

}
