/*
 * Rebuilds a game image from a BPS patch and swaps it in only when everything matches. The header
 * numbers, then the source and patch checksums, are tested before room for the output is reserved.
 * A loop then decodes one action after another, each appending a run to a separate target, while
 * two cursors keep their place between copy actions. Numbers are read through a reader whose end
 * lies before the checksums, so action data cannot run into them.
 */
#include <frontend/program/patch-bps.hpp>

#include <molv/hash/crc32.hpp>

namespace Patch {

namespace {

// The order is the encoding: these values match the low two bits of an action number.
enum Action : uint32_t { SourceRead, TargetRead, SourceCopy, TargetCopy };

constexpr uint32_t ChecksumsSize = 12;

auto crc32(const uint8_t* data, uint64_t size) -> uint32_t {
  molv::Hash::CRC32 crc;
  crc.input(data, size);
  return crc.value();
}

// Reads the patch up to the checksums, never past them.
struct Reader {
  const molv::vector<uint8_t>& patch;
  uint64_t at;
  uint64_t end;

  // Compares with what is left instead of adding to at, so a huge count cannot wrap; at never
  // passes end.
  auto readable(uint64_t count) const -> bool { return count <= end - at; }

  // A variable-length number: seven bits a byte, the top bit ending it, each
  // further byte offset by the values the shorter forms cover. A number of
  // more than eight bytes, or one cut off by the end, is no number.
  auto number(uint64_t& value) -> bool {
    value = 0;
    uint64_t factor = 1;
    for(uint32_t length = 0; length < 8; length++) {
      if(at >= end) return false;
      uint8_t data = patch[at++];
      value += (data & 0x7f) * factor;
      if(data & 0x80) return true;
      factor <<= 7;
      // 0xff alone is 127, while 0x00 0x80 is 128, because two-byte numbers start where one-byte
      // numbers stop.
      value += factor;
    }
    return false;
  }

  // Does no bounds check: the caller must ensure that four bytes exist from position on.
  auto little32(uint64_t position) const -> uint32_t {
    return patch[position] | patch[position + 1] << 8 | patch[position + 2] << 16 | uint32_t(patch[position + 3]) << 24;
  }
};

auto failure(const char* text) -> Result { return {false, text}; }

// A copy action's cursor move: the distance halved, backwards when odd.
auto moved(int64_t cursor, uint64_t distance) -> int64_t {
  // Distance 4 moves the cursor forward by 2, distance 5 back by 2.
  int64_t step = int64_t(distance >> 1);
  return distance & 1 ? cursor - step : cursor + step;
}

}

auto applyBPS(molv::vector<uint8_t>& image, const molv::vector<uint8_t>& patch, uint64_t minimumSize) -> Result {
  uint64_t size = patch.size();
  // Four signature bytes, three numbers of at least one byte and 12 checksum bytes make 19 the
  // smallest usable size.
  if(size <= 18) return failure("error: vorn size mismatch");
  if(patch[0] != 'B' || patch[1] != 'P' || patch[2] != 'S') return failure("error: vorn header invalid");
  if(patch[3] != '1') return failure("error: vorn version mismatch");

  Reader in{patch, 4, size - ChecksumsSize};
  uint64_t sourceSize, targetSize, metadataSize;
  if(!in.number(sourceSize)) return failure("error: vorn size mismatch");
  if(sourceSize != image.size()) return failure("error: source size mismatch");
  if(!in.number(targetSize)) return failure("error: vorn size mismatch");
  if(targetSize > MaximumSize || targetSize < minimumSize) return failure("error: target size invalid");
  if(!in.number(metadataSize) || !in.readable(metadataSize)) return failure("error: vorn size mismatch");
  in.at += metadataSize;

  uint32_t sourceChecksum = in.little32(size - 12);
  uint32_t targetChecksum = in.little32(size - 8);
  uint32_t patchChecksum = in.little32(size - 4);
  if(crc32(image.data(), image.size()) != sourceChecksum) return failure("warning: source hash mismatch");
  if(crc32(patch.data(), size - 4) != patchChecksum) return failure("warning: vorn hash mismatch");

  const uint8_t* source = image.data();
  molv::vector<uint8_t> target;
  target.reserve(targetSize);
  int64_t sourceCursor = 0, targetCursor = 0;

  while(in.at < in.end) {
    uint64_t action;
    if(!in.number(action)) return failure("error: vorn size mismatch");
    // Action 13 is binary 1101: the low bits give 1, TargetRead, and the rest gives 3 + 1 = 4
    // bytes.
    uint64_t length = (action >> 2) + 1;
    // Keeps target within targetSize, so this subtraction cannot wrap on the next pass.
    if(length > targetSize - target.size()) return failure("warning: target size mismatch");

    switch(action & 3) {
    case SourceRead: {
      uint64_t from = target.size();
      // Reads at the output's own position; testing length first keeps sourceSize - length from
      // wrapping.
      if(length > sourceSize || from > sourceSize - length) return failure("error: source size mismatch");
      for(uint64_t n = 0; n < length; n++) target.append(source[from + n]);
      break;
    }
    case TargetRead: {
      if(!in.readable(length)) return failure("error: vorn size mismatch");
      for(uint64_t n = 0; n < length; n++) target.append(patch[in.at++]);
      break;
    }
    case SourceCopy: {
      uint64_t distance;
      if(!in.number(distance)) return failure("error: vorn size mismatch");
      sourceCursor = moved(sourceCursor, distance);
      if(sourceCursor < 0 || uint64_t(sourceCursor) > sourceSize || length > sourceSize - uint64_t(sourceCursor)) {
        return failure("error: source size mismatch");
      }
      for(uint64_t n = 0; n < length; n++) target.append(source[sourceCursor++]);
      break;
    }
    case TargetCopy: {
      uint64_t distance;
      if(!in.number(distance)) return failure("error: vorn size mismatch");
      targetCursor = moved(targetCursor, distance);
      // The run may overlap the bytes it appends, repeating them.
      if(targetCursor < 0 || uint64_t(targetCursor) >= target.size()) return failure("error: target size mismatch");
      // With AB written, cursor 0 and length 4, this appends ABAB. Cursor and end advance
      // together, so checking the start is enough.
      for(uint64_t n = 0; n < length; n++) target.append(target[targetCursor++]);
      break;
    }
    }
  }

  if(target.size() != targetSize) return failure("warning: target size mismatch");
  if(crc32(target.data(), target.size()) != targetChecksum) return failure("warning: target hash mismatch");
  // source points into image, so the swap must wait until the last copy and check are done.
  image = std::move(target);
  return {true, {}};
}

}
