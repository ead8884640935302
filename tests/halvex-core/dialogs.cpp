/*
 * Checks parts of the dialogs that work with no backend installed: a browser dialog's defaults,
 * its file tests against a real temporary folder, and the blending of an about dialog's logo,
 * whose pixels are 32-bit words with alpha in the top byte.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "fake-backend.hpp"

using namespace halvex;

TEST(HalvexBrowserDialog, StartsWithOneCatchAllFilter) {
  BrowserDialog dialog;
  ASSERT_EQ(dialog.filters().size(), 1u);
  EXPECT_EQ(dialog.filters()[0], "*");
  EXPECT_EQ(dialog.alignment(), Alignment::Center);
  EXPECT_TRUE(dialog.option().size() == 0);
  EXPECT_TRUE(dialog.selected().empty());
  // An empty list stays empty; the catch-all is not put back.
  dialog.setFilters({});
  EXPECT_TRUE(dialog.filters().empty());
}

TEST(HalvexBrowserDialog, FileTestsJoinFolderAndNameAsGiven) {
  auto root = std::filesystem::path(::testing::TempDir()) / "halvex-browser-dialog-files";
  // A run cut short leaves its folder behind, and create_directories would keep the old contents.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "folder");
  { std::FILE* f = std::fopen((root / "file.txt").string().c_str(), "wb"); std::fclose(f); }
  // The slash matters: folder and name are joined as they are, so without it the two would run
  // together into one name.
  molv::string folder = (root.string() + "/").c_str();

  EXPECT_TRUE(BrowserDialogFiles::exists(folder, "folder"));
  EXPECT_FALSE(BrowserDialogFiles::isFile(folder, "folder"));
  EXPECT_TRUE(BrowserDialogFiles::isFolder(folder, "folder"));
  EXPECT_TRUE(BrowserDialogFiles::isFile(folder, "file.txt"));
  EXPECT_FALSE(BrowserDialogFiles::isFolder(folder, "file.txt"));
  EXPECT_FALSE(BrowserDialogFiles::exists(folder, "missing"));
  // No separator is added.
  EXPECT_FALSE(BrowserDialogFiles::exists(molv::string(root.string().c_str()), "file.txt"));
  std::filesystem::remove_all(root);
}

TEST(HalvexAboutDialog, LogoIsBlendedOntoTheBoxBackground) {
  molv::image logo;
  logo.allocate(3, 1);
  auto pixels = (uint32_t*)logo.data();
  pixels[0] = 0x00123456;  // fully transparent
  pixels[1] = 0xff123456;  // opaque
  pixels[2] = 0x80000000;  // half-transparent black
  AboutDialog about;
  about.setLogo(logo);
  // The box background is 0xfffff0, so in the half-transparent pixel blue ends lower than red and
  // green: 119 (0x77) against 127 (0x7f).
  auto result = (const uint32_t*)about.state.logo.data();
  EXPECT_EQ(result[0], 0xfffffff0u);
  EXPECT_EQ(result[1], 0xff123456u);
  // 255 * (1 - 128 / 255) = 127 and 240 * (1 - 128 / 255) = 119.5, truncated.
  EXPECT_EQ(result[2], 0xff7f7f77u);
}
