// The Direct3D 9 driver's texture growth and frame quad.

#include <gtest/gtest.h>

#include <kestrin/video/direct3d-quad.hpp>

using kestrin::Direct3DQuad;

TEST(Direct3DQuad, TextureGrowsToPowersOfTwoAndNeverShrinks) {
  struct Case { uint32_t current, wanted, side; } cases[] = {
    {256, 224, 256}, {256, 256, 256}, {256, 257, 512}, {256, 448, 512}, {512, 224, 512},
    {256, 1000, 1024}, {1, 0, 1}, {256, 0x80000001u, 0},
  };
  for(auto& c : cases) EXPECT_EQ(Direct3DQuad::grow(c.current, c.wanted), c.side) << c.current << " " << c.wanted;
}

TEST(Direct3DQuad, CornerOfTheTextureCentredInTheWindow) {
  Direct3DQuad::Vertex quad[4];
  // 256x224 in the first texture: u to 1.0, v to 0.875.
  Direct3DQuad::build(quad, 256, 224, 256, 224, 256, 224, 256, 256);
  EXPECT_FLOAT_EQ(quad[3].u, 1.0f);
  EXPECT_FLOAT_EQ(quad[3].v, 0.875f);
  EXPECT_FLOAT_EQ(quad[0].x, -0.5f) << "an output the window's size has offset 0";
  EXPECT_FLOAT_EQ(quad[0].y, -0.5f);
  EXPECT_FLOAT_EQ(quad[3].x, 255.5f);
  EXPECT_FLOAT_EQ(quad[3].y, 223.5f);

  // After a 512x448 frame the texture is 512x512: 256x224 shows to 0.5, 0.4375.
  Direct3DQuad::build(quad, 600, 500, 512, 448, 256, 224, 512, 512);
  EXPECT_FLOAT_EQ(quad[1].u, 0.5f);
  EXPECT_FLOAT_EQ(quad[2].v, 0.4375f);
  EXPECT_FLOAT_EQ(quad[0].u, 0.0f);
  EXPECT_FLOAT_EQ(quad[1].v, 0.0f);
  EXPECT_FLOAT_EQ(quad[0].x, 43.5f);
  EXPECT_FLOAT_EQ(quad[0].y, 25.5f);
  EXPECT_FLOAT_EQ(quad[1].x, 555.5f) << "top-right";
  EXPECT_FLOAT_EQ(quad[2].y, 473.5f) << "bottom-left";
  for(auto& vertex : quad) {
    EXPECT_EQ(vertex.z, 0.0f);
    EXPECT_EQ(vertex.rhw, 1.0f);
  }

  // 0 by 0 fills the window; larger than the window goes to negative offsets.
  Direct3DQuad::build(quad, 640, 480, 0, 0, 256, 224, 256, 256);
  EXPECT_FLOAT_EQ(quad[0].x, -0.5f);
  EXPECT_FLOAT_EQ(quad[3].x, 639.5f);
  Direct3DQuad::build(quad, 300, 200, 512, 448, 256, 224, 256, 256);
  EXPECT_FLOAT_EQ(quad[0].x, -106.5f);
  EXPECT_FLOAT_EQ(quad[0].y, -124.5f);
}
