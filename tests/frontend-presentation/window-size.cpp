#include <gtest/gtest.h>

#include <frontend/presentation/window-size.hpp>

TEST(WindowSize, MultipliersFollowTheTallestWorkArea) {
  struct Case {
    uint32_t height, count;
  };
  for(auto item : {Case{1040, 4}, Case{2120, 8}, Case{479, 1}, Case{0, 1}, Case{239, 1}, Case{480, 2}}) {
    EXPECT_EQ(WindowSize::multiplierCount(item.height), item.count) << item.height;
  }
  EXPECT_EQ(WindowSize::multiplierLabel(2), "2x (480p)");
  EXPECT_EQ(WindowSize::multiplierLabel(1), "1x (240p)");
}

TEST(WindowSize, SizesFromTheMultiplier) {
  auto min = WindowSize::minimum(true, false, 24);
  auto size = WindowSize::window(true, false, 24, 2);
  EXPECT_EQ(min.width, 299u);
  EXPECT_EQ(min.height, 248u);
  EXPECT_EQ(size.width, 598u);
  EXPECT_EQ(size.height, 472u);
  min = WindowSize::minimum(false, true, 0);
  size = WindowSize::window(false, true, 0, 3);
  EXPECT_EQ(min.width, 256u);
  EXPECT_EQ(min.height, 240u);
  EXPECT_EQ(size.width, 768u);
  EXPECT_EQ(size.height, 720u);
  size = WindowSize::window(true, false, 0, 0);  // 0 sizes as 1
  EXPECT_EQ(size.width, 299u);
  EXPECT_EQ(size.height, 224u);
  // The status row at 1.5x scaling adds its scaled height, not 24.
  EXPECT_EQ(WindowSize::window(true, false, 36, 1).height, 260u);
}

TEST(ShaderList, FoldersInByteOrderAndTheCheckedItem) {
  auto entries = ShaderList::entries({"b.shader", "a.shader", "C.shader", "CRT.SHADER", "notes", "None.shader"});
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0], "C.shader/");
  EXPECT_EQ(entries[1], "None.shader/");
  EXPECT_EQ(entries[2], "a.shader/");
  EXPECT_EQ(entries[3], "b.shader/");
  EXPECT_EQ(ShaderList::label(entries[2]), "a");
  const molv::string location = "C:/tarquil/Shaders/";
  EXPECT_EQ(ShaderList::selection("None", location, entries), 0u);
  EXPECT_EQ(ShaderList::selection("Blur", location, entries), 1u);
  EXPECT_EQ(ShaderList::selection("C:/tarquil/Shaders/a.shader/", location, entries), 4u);
  EXPECT_EQ(ShaderList::selection("D:/elsewhere/a.shader/", location, entries), 0u);
  EXPECT_EQ(ShaderList::selection("C:/tarquil/Shaders/gone.shader/", location, entries), 0u);
}
