/*
 * Passes Cross a rule that picks the four corner colours of a pixel from its neighbours.
 */
#include <frontend/filter/scale2x.hpp>
#include <frontend/filter/cross.hpp>

namespace Filter::Scale2x {

auto size(uint32_t& width, uint32_t& height) -> void { Cross::size(width, height); }

auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void {
  Cross::render(palette, output, outputPitch, input, inputPitch, width, height,
                [](uint32_t E, uint32_t B, uint32_t D, uint32_t F, uint32_t H) -> Cross::Block {
                  // B = D = 7, F = H = 3 and E = 5 give 7, 5, 5, 3: only corners with agreeing
                  // neighbours change.
                  return {B == D ? B : E, B == F ? B : E, H == D ? H : E, H == F ? H : E};
                });
}

}
