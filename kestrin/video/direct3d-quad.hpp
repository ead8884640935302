#pragma once

// The arithmetic of the Direct3D 9 driver's frame quad, kept apart from the
// device so that it can be checked anywhere: how the frame texture grows and
// which corner of it the quad shows, centred in the window.

#include <cstdint>

namespace kestrin {

struct Direct3DQuad {
  struct Vertex {
    float x, y, z, rhw, u, v;
  };

  // The side a texture of `current` texels needs for `wanted`: the smallest
  // power of two not below the larger of the two (0 when none fits in 32 bits).
  static auto grow(uint32_t current, uint32_t wanted) -> uint32_t;

  // Top-left, top-right, bottom-left, bottom-right: an output of width by
  // height centred in the window, showing the input corner of the texture.
  // Pixel centres sit half a pixel in, so texels meet pixels one to one.
  static auto build(Vertex quad[4], uint32_t windowWidth, uint32_t windowHeight, uint32_t width, uint32_t height,
                    uint32_t inputWidth, uint32_t inputHeight, uint32_t textureWidth, uint32_t textureHeight) -> void;
};

}
