/*
 * Turns a manifest text into the record's fields and lists, and looks memories up in them. load
 * parses the text once, reads the identity texts by path and builds one entry per memory or
 * oscillator node of the board. A later query through memory builds its criteria with the same
 * Memory constructor, so both sides are compared in the same form.
 */
#include <emulator/game.hpp>

namespace Emulator {

using molv::Markup::Node;

Game::Memory::Memory(Node node) {
  type = node["type"].text();
  size = (uint64_t)node["size"].natural();
  content = node["content"].text();
  manufacturer = node["manufacturer"].text();
  architecture = node["architecture"].text();
  identifier = node["identifier"].text();
  nonVolatile = !node["volatile"];
}

auto Game::Memory::name() const -> molv::string {
  molv::string result;
  // Without an architecture its dot goes too: "Save" and "RAM" give "save.ram".
  if(architecture.size()) result = molv::string{architecture, ".", content, ".", type};
  else result = molv::string{content, ".", type};
  return result.lowercase();
}

Game::Oscillator::Oscillator(Node node) {
  frequency = (uint64_t)node["frequency"].natural();
}

auto Game::load(molv::string_view text) -> void {
  document = molv::qel::unserialize(molv::string{text}, "");

  sha256 = document["game/sha256"].text();
  label = document["game/label"].text();
  name = document["game/name"].text();
  title = document["game/title"].text();
  region = document["game/region"].text();
  revision = document["game/revision"].text();
  board = document["game/board"].text();

  for(auto& node : document.find("game/board/memory")) memoryList.append(Memory{node});
  for(auto& node : document.find("game/board/oscillator")) oscillatorList.append(Oscillator{node});
}

auto Game::memory(Node node) const -> molv::maybe<Memory> {
  // A node without criteria would otherwise match the first entry.
  if(!node) return molv::nothing;
  // nonVolatile is filled in as well but is not compared below.
  Memory wanted{node};
  for(auto& entry : memoryList) {
    if(wanted.type.size() && wanted.type != entry.type) continue;
    // A size of 0 counts as not given; any other must match exactly.
    if(wanted.size && wanted.size != entry.size) continue;
    if(wanted.content.size() && wanted.content != entry.content) continue;
    if(wanted.manufacturer.size() && wanted.manufacturer != entry.manufacturer) continue;
    if(wanted.architecture.size() && wanted.architecture != entry.architecture) continue;
    if(wanted.identifier.size() && wanted.identifier != entry.identifier) continue;
    return entry;
  }
  return molv::nothing;
}

}
