/*
 * Holds the table of filters and picks one for a picture. A name becomes a row number, that row's
 * input limit is checked against the picture, and the chosen size function rewrites width and
 * height before the render function is returned. Row 0 is both a filter and the fallback for
 * unknown names, indices out of range and oversized pictures.
 */
#include <frontend/filter/filter.hpp>

#include <cstring>

#include <frontend/filter/hq2x.hpp>
#include <frontend/filter/lq2x.hpp>
#include <frontend/filter/ntsc.hpp>
#include <frontend/filter/pixellate2x.hpp>
#include <frontend/filter/sai.hpp>
#include <frontend/filter/scale2x.hpp>
#include <frontend/filter/scanlines.hpp>

namespace Filter {

const Entry list[Count] = {
  {"None", None::size, None::render, UINT32_MAX, UINT32_MAX},
  {"Scanlines (66%)", Scanlines66::size, Scanlines66::render, 512, 240},
  {"Scanlines (33%)", Scanlines33::size, Scanlines33::render, 512, 240},
  {"Scanlines (0%)", Scanlines0::size, Scanlines0::render, 512, 240},
  {"Pixellate2x", Pixellate2x::size, Pixellate2x::render, 512, 480},
  {"Scale2x", Scale2x::size, Scale2x::render, 256, 240},
  {"2xSaI", SaI2x::size, SaI2x::render, 256, 240},
  {"Super 2xSaI", Super2xSaI::size, Super2xSaI::render, 256, 240},
  {"Super Eagle", SuperEagle::size, SuperEagle::render, 256, 240},
  {"LQ2x", LQ2x::size, LQ2x::render, 256, 240},
  {"HQ2x", HQ2x::size, HQ2x::render, 256, 240},
  {"NTSC (RF)", NTSC_RF::size, NTSC_RF::render, 512, 480},
  {"NTSC (Composite)", NTSC_Composite::size, NTSC_Composite::render, 512, 480},
  {"NTSC (S-Video)", NTSC_SVideo::size, NTSC_SVideo::render, 512, 480},
  {"NTSC (RGB)", NTSC_RGB::size, NTSC_RGB::render, 512, 480},
};

auto index(molv::string_view name) -> uint32_t {
  auto length = size_t(name.size());
  for(uint32_t n = 1; n < Count; n++) {
    // Equal lengths keep memcmp inside both strings and reject a mere prefix such as "Scale2". Row
    // 0 is not searched, since a failed search returns 0 anyway.
    if(std::strlen(list[n].name) == length && std::memcmp(list[n].name, name.data(), length) == 0) return n;
  }
  return 0;
}

auto select(uint32_t index, uint32_t& width, uint32_t& height) -> RenderFunction {
  const Entry* chosen = &list[0];
  // `index < Count` must come first, as it guards the reads of list[index]. A 512 x 240 picture
  // fits Scanlines but not Scale2x, whose limit is 256 columns.
  if(index < Count && fits(width, height, list[index].maximumWidth, list[index].maximumHeight)) chosen = &list[index];
  chosen->size(width, height);
  return chosen->render;
}

auto select(molv::string_view name, uint32_t& width, uint32_t& height) -> RenderFunction {
  return select(index(name), width, height);
}

namespace None {

auto size(uint32_t&, uint32_t&) -> void {}

auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void {
  outputPitch /= 4;
  inputPitch /= 2;
  for(uint32_t y = 0; y < height; y++) {
    // Widened to 64 bits so that the product cannot wrap.
    auto in = input + uint64_t(y) * inputPitch;
    auto out = output + uint64_t(y) * outputPitch;
    for(uint32_t x = 0; x < width; x++) out[x] = palette[in[x] & 0x7fff];
  }
}

}

}
