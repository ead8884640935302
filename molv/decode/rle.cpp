#include "molv/decode/rle.hpp"

#include <algorithm>
#include <cstring>

namespace molv::Decode {

template<uint32_t Unit>
auto RLE(array_view<uint8_t> input) -> vector<uint8_t> {
  static_assert(Unit == 1 || Unit == 2);
  constexpr uint32_t ShortestRepeat = Unit == 1 ? 4 : 2;

  vector<uint8_t> output;
  const uint8_t* data = input.data();
  const uint64_t size = input.size();
  if(!data || !size) return output;

  // Bytes missing at the end of the input read as zero, the length included.
  uint64_t in = 0;
  auto next = [&]() -> uint8_t { return in < size ? data[in++] : 0; };
  uint64_t length = 0;
  for(uint32_t n = 0; n < 8; n++) length |= uint64_t(next()) << n * 8;
  if(!length || length > RLEMaxLength) return output;

  output.resize(length, 0);
  uint8_t* out = output.data();
  uint64_t written = 0;
  // The output starts zeroed, so a literal cut short by the input's end
  // leaves zeros with nothing written. A packet is copied or filled whole:
  // a few bytes of input make megabytes here.
  while(written < length && in < size) {
    uint8_t header = next();
    if(header < 0x80) {
      uint64_t count = std::min<uint64_t>((header + 1ull) * Unit, length - written);
      uint64_t held = std::min<uint64_t>(count, size - in);
      memcpy(out + written, data + in, size_t(held));
      in += held;
      written += count;
    } else {
      uint8_t unit[Unit];
      for(uint32_t b = 0; b < Unit; b++) unit[b] = next();
      uint64_t count = std::min<uint64_t>(((header & 0x7F) + ShortestRepeat) * Unit, length - written);
      if constexpr(Unit == 1) {
        memset(out + written, unit[0], size_t(count));
      } else {
        // One unit, then the filled part doubled: its length stays even.
        uint8_t* run = out + written;
        run[0] = unit[0];
        if(count > 1) run[1] = unit[1];
        for(uint64_t done = 2; done < count;) {
          uint64_t more = std::min<uint64_t>(done, count - done);
          memcpy(run + done, run, size_t(more));
          done += more;
        }
      }
      written += count;
    }
  }
  return output;
}

template auto RLE<1>(array_view<uint8_t>) -> vector<uint8_t>;
template auto RLE<2>(array_view<uint8_t>) -> vector<uint8_t>;

}
