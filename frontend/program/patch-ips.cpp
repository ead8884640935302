#include <frontend/program/patch-ips.hpp>

#include <algorithm>
#include <cstring>

namespace Patch {

namespace {

struct Reader {
  const molv::vector<uint8_t>& patch;

  // Bytes past the end of a truncated patch read as 0.
  auto byte(uint64_t at) const -> uint32_t { return at < patch.size() ? patch[at] : 0; }
  auto word(uint64_t at) const -> uint32_t { return byte(at) << 8 | byte(at + 1); }
  auto long24(uint64_t at) const -> uint32_t { return byte(at) << 16 | byte(at + 1) << 8 | byte(at + 2); }
  auto endMark(uint64_t at) const -> bool { return byte(at) == 'E' && byte(at + 1) == 'O' && byte(at + 2) == 'F'; }
};

// The portion of a record's range [offset, offset + length) that lies at or
// above position 0, after the image has grown with zero bytes to hold it.
// Bytes below 0 were meant for the copier header that a headered patch assumes.
struct Span { uint64_t skipped, start, length; };
auto reach(molv::vector<uint8_t>& image, int64_t offset, uint32_t length) -> Span {
  int64_t end = offset + length;
  if(end <= 0) return {length, 0, 0};
  if(uint64_t(end) > image.size()) image.resize(uint64_t(end), 0);
  uint64_t skipped = offset < 0 ? uint64_t(-offset) : 0;
  return {skipped, uint64_t(offset + int64_t(skipped)), length - skipped};
}

}

auto applyIPS(molv::vector<uint8_t>& image, const molv::vector<uint8_t>& patch, bool headered,
              uint64_t minimumSize) -> Result {
  uint64_t size = patch.size();
  if(size <= 7 || std::memcmp(patch.data(), "PATCH", 5) != 0) return {};

  // Offsets are at most 24 bits and lengths 16, so the result stays far
  // below MaximumSize; it is built apart so that a refused patch changes nothing.
  Reader in{patch};
  auto target = image;
  int64_t bias = headered ? -512 : 0;
  for(uint64_t at = 5;;) {
    if(at == size - 6 && in.endMark(at)) {
      target.resize(in.long24(at + 3), 0);  // the new size, also for a headered patch
      break;
    }
    if(at == size - 3 && in.endMark(at)) break;
    if(at >= size) break;

    int64_t offset = int64_t(in.long24(at)) + bias;
    uint32_t length = in.word(at + 3);
    if(length) {
      auto span = reach(target, offset, length);
      uint64_t from = at + 5 + span.skipped;  // the record's bytes that the patch holds
      uint64_t held = from < size ? std::min<uint64_t>(size - from, span.length) : 0;
      if(held) std::memcpy(target.data() + span.start, patch.data() + from, held);
      if(held < span.length) std::memset(target.data() + span.start + held, 0, span.length - held);
      at += 5 + length;
    } else {
      uint32_t run = in.word(at + 5);
      uint8_t value = uint8_t(in.byte(at + 7));
      auto span = reach(target, offset, run);
      if(span.length) std::memset(target.data() + span.start, value, span.length);
      at += 8;
    }
  }

  if(target.size() < minimumSize) return {false, "error: target size invalid"};
  image = std::move(target);
  return {true, {}};
}

}
