#include <gtest/gtest.h>

#include <string>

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

// Each size of the Size menu chosen with the window near each corner of a
// 1280x1024 screen whose task bar takes its top 30 rows: the frame stays
// where it was while it fits, else moves only to the edge it crossed; one
// larger than the work area goes to the area's top left corner.
TEST(WindowSize, ASizeChangeKeepsTheFrameInsideTheWorkArea) {
  const WindowSize::Area work{0, 30, 1280, 994};
  // The frames of 1x to 5x: client 299m by 224m + 24, frame margins 16 by 59.
  const WindowSize::Size frames[] = {{315, 307}, {614, 531}, {913, 755}, {1212, 979}, {1511, 1203}};
  struct Corner {
    const char* name;
    int32_t x, y;  // where the 1x frame stood
    int32_t placed[5][2];
  };
  const Corner corners[] = {
    {"top left", 4, 34, {{4, 34}, {4, 34}, {4, 34}, {4, 34}, {0, 30}}},
    {"top right", 961, 34, {{961, 34}, {666, 34}, {367, 34}, {68, 34}, {0, 30}}},
    {"bottom left", 4, 713, {{4, 713}, {4, 493}, {4, 269}, {4, 45}, {0, 30}}},
    {"bottom right", 961, 713, {{961, 713}, {666, 493}, {367, 269}, {68, 45}, {0, 30}}},
  };
  for(auto& corner : corners) {
    for(uint32_t m = 0; m < 5; m++) {
      SCOPED_TRACE(std::string(corner.name) + ", " + std::to_string(m + 1) + "x");
      auto placed = WindowSize::keptInside({corner.x, corner.y, frames[m].width, frames[m].height}, work);
      EXPECT_EQ(placed.x, corner.placed[m][0]);
      EXPECT_EQ(placed.y, corner.placed[m][1]);
      EXPECT_EQ(placed.width, frames[m].width);
      EXPECT_EQ(placed.height, frames[m].height);
    }
  }
  struct Case {
    const char* name;
    WindowSize::Area frame, work;
    int32_t x, y;
  };
  const Case cases[] = {
    {"partly above and left of the area", {-50, 10, 614, 531}, work, 0, 30},
    {"exactly as large as the area", {100, 100, 1280, 994}, work, 0, 30},
    {"wider only: left edge, height kept in place", {200, 100, 1300, 500}, work, 0, 100},
    {"on a monitor left of the primary one", {-700, 600, 913, 755}, {-1280, 0, 1280, 1024}, -913, 269},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.name);
    auto placed = WindowSize::keptInside(item.frame, item.work);
    EXPECT_EQ(placed.x, item.x);
    EXPECT_EQ(placed.y, item.y);
  }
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
