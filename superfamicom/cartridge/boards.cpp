#include <superfamicom/cartridge/boards.hpp>
#include <superfamicom/cartridge/cartridge.hpp>

#include <emulator/platform.hpp>

namespace SuperFamicom {

// Generated at build time from boards.qel.
extern const unsigned char boardsText[];
extern const unsigned int boardsTextSize;

auto boardDatabase() -> std::string_view {
  return {(const char*)boardsText, boardsTextSize};
}

namespace {
  // Whether a database id names |id|: exactly, or through one group of
  // revision alternatives such as "SHVC-1A3M-(10,20,21,30)". Text after a
  // second group is never part of a candidate.
  auto matches(const molv::string& entry, const molv::string& id) -> bool {
    if(entry == id) return true;
    if(!entry.match("*(*)*")) return false;
    molv::string marked = entry;
    marked.replace("(", "|").replace(")", "|");
    auto parts = marked.split("|");
    auto part = [&](uint64_t index) -> molv::string { return index < parts.size() ? parts[index] : molv::string{}; };
    auto prefix = part(0), suffix = part(2);
    for(auto& alternative : part(1).split(",")) {
      if(molv::string{prefix, alternative, suffix} == id) return true;
    }
    return false;
  }
}

auto Cartridge::loadBoard(molv::string id) -> Node {
  // Boards made for other markets carry the Japanese board's layout.
  for(auto prefix : {"SNSP-", "MAXI-", "MJSC-", "EA-", "WEI-"}) {
    if(id.beginsWith(prefix)) id.replace(prefix, "SHVC-", 1);
  }

  auto file = Emulator::platform->open(Emulator::Medium::System, "boards.qel", molv::vfs::file::mode::read, true);
  if(!file || file->size() > MaximumManifestSize) return {};
  // The boards found are only read, never changed: they may stay shared.
  auto text = file->readString();
  if(!boards || text != boardsText) {
    boards = molv::qel::unserialize(text, "");
    boardsText = std::move(text);
  }
  for(auto& node : boards.find("board")) {
    if(matches(node.text(), id)) return node;
  }
  return {};
}

}
