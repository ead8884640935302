// BMP pictures.

#include "../target.hpp"

#include <molv/decode/bmp.hpp>

TARQUIL_FUZZ_TARGET("bmp") {
  molv::Decode::BMP bmp;
  if(bmp.load(data, uint32_t(size)) && bmp.width && bmp.height) {
    // Every pixel is there to be read.
    volatile uint32_t last = bmp.data[uint64_t(bmp.width) * bmp.height - 1];
    (void)last;
  }
}
