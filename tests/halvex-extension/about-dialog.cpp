#include <gtest/gtest.h>

#include <shellkit/localisation.hpp>

#include <halvex/extension/about-dialog.hpp>

#include "../halvex-core/fake-backend.hpp"

using namespace halvex;

TEST(HalvexAboutDialog, LogoIsBlendedOntoTheBoxBackground) {
  molv::image logo;
  logo.allocate(3, 1);
  auto pixels = (uint32_t*)logo.data();
  pixels[0] = 0x00123456;  // fully transparent
  pixels[1] = 0xff123456;  // opaque
  pixels[2] = 0x80000000;  // half-transparent black
  AboutDialog about;
  about.setLogo(logo);
  auto result = (const uint32_t*)about.state.logo.data();
  EXPECT_EQ(result[0], 0xfffffff0u);
  EXPECT_EQ(result[1], 0xff123456u);
  // 255 * (1 - 128 / 255) = 127 and 240 * (1 - 128 / 255) = 119.5, truncated.
  EXPECT_EQ(result[2], 0xff7f7f77u);
}
