#pragma once

// HQ2x: the high-quality 2x magnification. The eight neighbours of each
// pixel are classed as close to it or not in a YUV-like colour space; the
// resulting pattern picks one of twenty weighting rules for each output
// corner, the pattern turned a quarter for each next corner. The first and
// last column of blocks are black. Inputs up to 256 x 240.

#include <frontend/filter/filter.hpp>

namespace Filter::HQ2x {

auto size(uint32_t& width, uint32_t& height) -> void;
auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void;

// Y at bits 21-28, U at 11-18, V at 0-7 of each 15-bit colour, with room
// between them for the difference test of close (built on first use).
auto yuvTable() -> const uint32_t*;
// A neighbour pattern turned 90 degrees clockwise (built with yuvTable).
auto rotate() -> const uint8_t*;
// The weighting rule of each neighbour pattern.
extern const uint8_t rules[256];

// Y within -64..63, U and V within -7..8 of each other (p's minus q's).
auto close(uint32_t p, uint32_t q) -> bool;
// The top-left output colour by `rule`: E the centre, A the corner
// neighbour, B and D the edge neighbours beside it, F and H those away.
auto blend(uint32_t rule, uint32_t E, uint32_t A, uint32_t B, uint32_t D, uint32_t F, uint32_t H) -> uint32_t;

}
