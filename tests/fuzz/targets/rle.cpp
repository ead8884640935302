// Run-length coded data in both unit sizes; what decodes encodes back to
// something that decodes to the same. A few bytes may announce up to 256 MiB
// of output, by design; lengths past 4 MiB take the same paths slower, so
// they are left out.

#include "../target.hpp"

#include <cstdlib>
#include <cstring>

#include <molv/decode/rle.hpp>
#include <molv/encode/rle.hpp>

namespace {
  template<uint32_t Unit>
  auto roundTrip(const uint8_t* data, size_t size) -> void {
    auto decoded = molv::Decode::RLE<Unit>({data, size});
    if(decoded.size() % Unit) return;
    auto encoded = molv::Encode::RLE<Unit>({decoded.data(), decoded.size()});
    auto again = molv::Decode::RLE<Unit>({encoded.data(), encoded.size()});
    if(again.size() != decoded.size()) abort();
    if(decoded.size() && memcmp(again.data(), decoded.data(), decoded.size())) abort();
  }
}

TARQUIL_FUZZ_TARGET("rle") {
  uint64_t length = 0;
  for(uint32_t n = 0; n < 8 && n < size; n++) length |= uint64_t(data[n]) << n * 8;
  if(length > 1 << 22) return;
  roundTrip<1>(data, size);
  roundTrip<2>(data, size);
}
