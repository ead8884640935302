#pragma once

// The image every patch target applies its input to; the seeds are made
// against the same bytes, so their checksums match and the fuzzer starts
// from patches that apply.

#include <molv/vector.hpp>

namespace Fuzz {

inline auto patchSource() -> molv::vector<uint8_t> {
  molv::vector<uint8_t> image;
  image.resize(0x8000);
  for(uint32_t n = 0; n < 0x8000; n++) image[n] = uint8_t(n * 7 + (n >> 8));
  return image;
}

}
