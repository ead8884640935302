// Naming and ordering of the desktop's monitors, and the choice of one by name.

#include <gtest/gtest.h>

#include <kestrin/video.hpp>

using namespace kestrin;

TEST(Monitors, NumberedInDesktopOrderVirtualOnesSkippedPrimaryFirst) {
  // The four numbers are the left, top, right and bottom edges: Side Panel runs from x -1920 to 0,
  // which gives the width of 1920 below.
  molv::vector<MonitorRecord> records{
    {"\\\\.\\DISPLAY2", "Side Panel", false, -1920, 0, 0, 1080},
    {"\\\\.\\DISPLAYV1", "Mirror", false, 0, 0, 800, 600},
    {"\\\\.\\DISPLAY1", "Main Panel", true, 0, 0, 2560, 1440},
    {"\\\\.\\DISPLAY3", "Projector", false, 2560, 0, 3840, 720},
    {"\\\\.\\DISPLAYV", "Bare", false, 0, 0, 10, 10},
  };
  // The numbers do not come from the device names: DISPLAY2 becomes 1 and DISPLAY1 becomes 2. The
  // primary monitor moves to the front but keeps its number, and the skipped DISPLAYV entries use
  // none up.
  auto monitors = arrangeMonitors(records);
  ASSERT_EQ(monitors.size(), 3u);
  EXPECT_EQ(monitors[0].name, "2: Main Panel");
  EXPECT_TRUE(monitors[0].primary);
  EXPECT_EQ(monitors[0].width, 2560);
  EXPECT_EQ(monitors[0].height, 1440);
  EXPECT_EQ(monitors[1].name, "1: Side Panel");
  EXPECT_EQ(monitors[1].x, -1920);
  EXPECT_EQ(monitors[1].width, 1920);
  EXPECT_EQ(monitors[2].name, "3: Projector");
  EXPECT_EQ(monitors[2].height, 720);

  EXPECT_EQ(pickMonitor(monitors, "3: Projector").name, "3: Projector");
  EXPECT_EQ(pickMonitor(monitors, "Primary").name, "2: Main Panel");
  // The case must match; a name that is not found falls back to the primary monitor.
  EXPECT_EQ(pickMonitor(monitors, "3: projector").name, "2: Main Panel");
}

TEST(Monitors, StandInWhenNoPrimaryMonitorIsLeft) {
  // Being primary does not save a virtual monitor from being skipped.
  auto none = arrangeMonitors({{"\\\\.\\DISPLAYV2", "Remote", true, 0, 0, 1024, 768}});
  EXPECT_TRUE(none.empty());
  molv::vector<Video::Monitor> secondaryOnly{{"1: Side", false, 5, 5, 100, 100}};
  for(auto& monitor : {pickMonitor(none, "Primary"), pickMonitor(secondaryOnly, "2: Gone")}) {
    EXPECT_EQ(monitor.name, "Primary");
    EXPECT_TRUE(monitor.primary);
    EXPECT_EQ(monitor.x, 0);
    EXPECT_EQ(monitor.y, 0);
    EXPECT_EQ(monitor.width, 640);
    EXPECT_EQ(monitor.height, 480);
  }
  // An exact name is still found in a list that has no primary monitor.
  EXPECT_EQ(pickMonitor(secondaryOnly, "1: Side").name, "1: Side");
}
