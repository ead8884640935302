// PNG pictures, straight and through the image loader.

#include "../target.hpp"

#include <molv/decode/png.hpp>
#include <molv/image/image.hpp>

TARQUIL_FUZZ_TARGET("png") {
  molv::Decode::PNG png;
  (void)png.load(data, uint32_t(size));
  molv::image image;
  (void)image.loadPNG(data, uint32_t(size));
}
