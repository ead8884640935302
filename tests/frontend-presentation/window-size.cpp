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

// A kept position is used as far as the frame stays in the work area;
// anything else centres it, as a first start does.
TEST(WindowSize, TheKeptPositionInsideTheWorkArea) {
  struct Case {
    const char* kept;
    int32_t x, y;
  };
  const WindowSize::Area work{0, 30, 1280, 994};  // a task bar above
  const Case cases[] = {
    {"100,200", 100, 200},
    {"-50,500", 0, 500},        // off the left edge
    {"1000,900", 680, 614},     // past the right and bottom edges
    {"5000,-5000", 680, 30},
    {"", 340, 322},             // never kept: centred
    {"100", 340, 322},
    {"x,200", 340, 322},
    {"100,200,3", 340, 322},
    {"99999999999,1", 340, 322},
    {"-,1", 340, 322},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.kept);
    auto place = WindowSize::framePosition(item.kept, {600, 410}, work);
    EXPECT_EQ(place.x, item.x);
    EXPECT_EQ(place.y, item.y);
  }
  // Larger than the work area: its top left corner stays on screen.
  auto place = WindowSize::framePosition("300,300", {1400, 1100}, {-1280, 0, 1280, 1024});
  EXPECT_EQ(place.x, -1280);
  EXPECT_EQ(place.y, 0);
  EXPECT_EQ(WindowSize::positionText(-1280, 44), "-1280,44");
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
