// The per-game state archive from outside, through the program's state
// code on a running game: the states listed, each read with its preview,
// the first one loaded (which saves the undo state into the archive), one
// renamed, one removed and a new one saved. The archive is judged by a
// reader of this target's own (zlib for deflated members): one that
// disagrees with itself must be kept byte for byte beside the new archive
// the save starts; in a whole one every state the operations did not name
// must still be there, unchanged.

#include "../program-game.hpp"
#include "../target.hpp"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>


namespace {

using Bytes = std::vector<uint8_t>;

struct Listing {
  bool whole = false;
  std::map<std::string, Bytes> members;  // by name, with their bytes
};

auto le16(const Bytes& b, uint64_t at) -> uint32_t { return b[at] | b[at + 1] << 8; }
auto le32(const Bytes& b, uint64_t at) -> uint32_t { return le16(b, at) | le16(b, at + 2) << 16; }

auto unpack(const uint8_t* data, uint32_t method, uint32_t packed, uint32_t size, Bytes& out) -> bool {
  out.assign(size, 0);
  if(method == 0) {
    if(packed < size) return false;
    if(size) memcpy(out.data(), data, size);
  } else if(method == 8) {
    if(size > (uint64_t(packed) + 1) * 1032) return false;
    z_stream z{};
    if(inflateInit2(&z, -15) != Z_OK) return false;
    z.next_in = const_cast<uint8_t*>(data), z.avail_in = packed;
    z.next_out = out.data(), z.avail_out = size;
    int result = inflate(&z, Z_FINISH);
    bool done = result == Z_STREAM_END && z.total_out == size;
    inflateEnd(&z);
    if(!done) return false;
  } else {
    return false;
  }
  return true;
}

// Damaged: no end record whose comment reaches the end, counts that differ
// from the records there are, a record, member or name outside the file,
// members that overlap, a name twice, a local header that differs from its
// record. A member that does not unpack to its
// CRC leaves the listing whole but unreadable (readable = false).
auto list(const Bytes& b, bool& readable) -> Listing {
  Listing listing;
  readable = true;
  if(b.size() < 22) return listing;
  int64_t end = -1;
  for(int64_t at = int64_t(b.size()) - 22; at >= 0; at--) {
    if(le32(b, at) == 0x06054B50 && at + 22 + le16(b, at + 20) == int64_t(b.size())) {
      end = at;
      break;
    }
  }
  if(end < 0) return listing;
  uint32_t count = le16(b, end + 10);
  if(le16(b, end + 8) != count) return listing;
  uint64_t at = le32(b, end + 16), stop = at + le32(b, end + 12);
  if(stop > uint64_t(end)) return listing;
  std::vector<std::pair<uint64_t, uint64_t>> spans;
  for(uint32_t n = 0; n < count; n++) {
    if(at + 46 > stop || le32(b, at) != 0x02014B50) return listing;
    uint64_t next = at + 46 + le16(b, at + 28) + le16(b, at + 30) + le16(b, at + 32);
    if(next > stop) return listing;
    uint64_t local = le32(b, at + 42);
    if(local + 30 > b.size() || le32(b, local) != 0x04034B50) return listing;
    uint64_t start = local + 30 + le16(b, local + 26) + le16(b, local + 28);
    uint32_t packed = le32(b, at + 20), size = le32(b, at + 24);
    if(start + packed > b.size()) return listing;
    // The local header says what the record says, with a data descriptor's
    // zeros for the CRC-32 and sizes allowed, and a streaming writer's
    // 0xFFFFFFFF sizes that its ZIP64 extra (id 1) holds.
    uint32_t flags = le16(b, at + 8), nameLength = le16(b, at + 28);
    if(le16(b, local + 6) != flags || le16(b, local + 8) != le16(b, at + 10) || le16(b, local + 26) != nameLength ||
       memcmp(b.data() + local + 30, b.data() + at + 46, nameLength) != 0) {
      return listing;
    }
    uint32_t crc = le32(b, local + 14);
    if(crc != le32(b, at + 16) && !(flags & 8 && crc == 0)) return listing;
    uint64_t extra = local + 30 + nameLength, extraEnd = extra + le16(b, local + 28);
    uint64_t wide = 0, wideEnd = 0;
    for(uint64_t field = extra; field + 4 <= extraEnd; field += 4 + le16(b, field + 2)) {
      if(le16(b, field) == 1 && field + 4 + le16(b, field + 2) <= extraEnd) {
        wide = field + 4, wideEnd = wide + le16(b, field + 2);
        break;
      }
    }
    for(uint32_t field : {22u, 18u}) {
      uint32_t said = le32(b, local + field), real = le32(b, at + field + 2);
      if(said == real || (flags & 8 && said == 0)) continue;
      if(said != 0xFFFFFFFF || !wide || wide + 8 > wideEnd || le32(b, wide) != real || le32(b, wide + 4) != 0) {
        return listing;
      }
      wide += 8;
    }
    spans.push_back({local, start + packed});
    std::string name(reinterpret_cast<const char*>(b.data() + at + 46), le16(b, at + 28));
    name = name.substr(0, name.find('\0'));
    if(listing.members.count(name)) return listing;
    Bytes data;
    if(!unpack(b.data() + start, le16(b, at + 10), packed, size, data) ||
       uint32_t(crc32(0, data.data(), uInt(data.size()))) != le32(b, at + 16)) {
      readable = false;
    }
    listing.members[name] = std::move(data);
    at = next;
  }
  if(at != stop) return listing;
  for(size_t n = 0; n < spans.size(); n++) {
    for(size_t m = n + 1; m < spans.size(); m++) {
      if(spans[n].first < spans[m].second && spans[m].first < spans[n].second) return listing;
    }
  }
  listing.whole = true;
  return listing;
}

// The states the operations below name: all others must survive.
const char* const Named[] = {"Quick/Undo.vkt", "Quick/Redo.vkt", "Quick/Slot 9.vkt"};

}

TARQUIL_FUZZ_TARGET("state-archive") {
  if(size > (1 << 20)) return;
  static Fuzz::ProgramGame game("Game.vkz");
  auto previous = Emulator::platform;
  std::error_code ignored;
  std::filesystem::remove(game.input.path, ignored);
  std::filesystem::remove(game.input.path + ".tmp", ignored);
  std::filesystem::remove(game.input.path + ".bad", ignored);
  std::filesystem::create_directories(game.input.folder, ignored);
  if(!game.ready()) abort();
  // ScratchFile::write starts from an empty folder: the game stays.
  if(FILE* file = fopen(game.input.path.c_str(), "wb")) {
    if(size) fwrite(data, 1, size, file);
    fclose(file);
  } else {
    abort();
  }
  Bytes before(data, data + size);
  bool readable = false;
  auto listing = list(before, readable);

  std::vector<std::string> touched(std::begin(Named), std::end(Named));
  auto states = program.availableStates("");
  for(auto& state : states) Program::statePreview(program.readState(state.name));
  if(states.size()) {
    program.loadState(states[0].name);
  }
  if(states.size() > 1) {
    touched.push_back(std::string(states[1].name.data()) + ".vkt");
    touched.push_back(std::string(states[1].name.data()) + " renamed.vkt");
    program.renameState(states[1].name, molv::string{states[1].name, " renamed"});
  }
  if(states.size() > 2) {
    touched.push_back(std::string(states[2].name.data()) + ".vkt");
    program.removeState(states[2].name);
  }
  program.saveState("Quick/Slot 9");

  auto after = game.input.read();
  if(!listing.whole || !readable) {
    // The save kept the damaged archive byte for byte beside a new one.
    Bytes kept;
    if(FILE* file = fopen((game.input.path + ".bad").c_str(), "rb")) {
      for(int c; (c = fgetc(file)) != EOF;) kept.push_back(uint8_t(c));
      fclose(file);
    } else {
      abort();
    }
    bool ignore = false;
    if(kept != before || !list(after, ignore).whole) abort();
  } else {
    bool ignore = false;
    auto now = list(after, ignore);
    if(!after.empty() && !now.whole) abort();
    for(auto& [name, bytes] : listing.members) {
      if(name.size() < 4 || name.compare(name.size() - 4, 4, ".vkt") != 0) continue;
      bool named = false;
      for(auto& other : touched) named |= other == name;
      if(named) continue;
      auto found = now.members.find(name);
      if(found == now.members.end() || found->second != bytes) abort();
    }
  }
  Emulator::platform = previous;
}
