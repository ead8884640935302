#pragma once

// Software video filters: each turns one finished console picture (16-bit
// pixels holding 15-bit colours, which index the colour table) into the
// 32-bit picture the video driver presents, and may enlarge it.
//
// A filter is a size function, which turns the input size into the output
// size, and a render function, which writes exactly that output rectangle.
// Pitches are in bytes; width and height are always the input's. A render
// function given a picture beyond its filter's input limit draws it through
// "None" instead, as its size function then leaves the size unchanged, so
// no call writes outside the rectangle its size function announced.

#include <cstdint>

#include <molv/string.hpp>

namespace Filter {

using SizeFunction = void (*)(uint32_t& width, uint32_t& height);
using RenderFunction = void (*)(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
                                const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height);

// One row of the Filter menu. The name is both the menu text and the value
// stored in "Video/Filter", compared exactly.
struct Entry {
  const char* name;
  SizeFunction size;
  RenderFunction render;
  uint32_t maximumWidth;   // input limit, both bounds inclusive
  uint32_t maximumHeight;
};

// "None" first, then the fourteen filters in menu order. The Filter menu is
// built from this table: a new filter is one row here.
constexpr uint32_t Count = 15;
extern const Entry list[Count];

// The row named exactly `name`; 0 ("None") for any other text.
auto index(molv::string_view name) -> uint32_t;

// The filter of row `index` when the picture fits its limit, else "None";
// the chosen size function has been applied to width and height.
auto select(uint32_t index, uint32_t& width, uint32_t& height) -> RenderFunction;
auto select(molv::string_view name, uint32_t& width, uint32_t& height) -> RenderFunction;

// Whether a width x height input lies within a limit (inclusive).
constexpr auto fits(uint32_t width, uint32_t height, uint32_t maximumWidth, uint32_t maximumHeight) -> bool {
  return width <= maximumWidth && height <= maximumHeight;
}

// The size rule of the 2x filters: both sides doubled when the input fits.
constexpr auto doubled(uint32_t& width, uint32_t& height, uint32_t maximumWidth, uint32_t maximumHeight) -> void {
  if(!fits(width, height, maximumWidth, maximumHeight)) return;
  width *= 2;
  height *= 2;
}

namespace None {
auto size(uint32_t& width, uint32_t& height) -> void;
// Every pixel through the colour table, nothing else.
auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void;
}

}
