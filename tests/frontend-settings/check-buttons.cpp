// The Check All and Uncheck All buttons of the pages with check boxes, on
// the toolkit's portable objects.

#include <gtest/gtest.h>

#include <frontend/settings/settings-utilities.hpp>

TEST(CheckButtons, FollowTheBoxesAndSettingAllRunsEveryHandler) {
  molv::vector<halvex::CheckLabel> boxes;
  halvex::Button checkAll, uncheckAll;
  updateCheckButtons(boxes, checkAll, uncheckAll);
  EXPECT_FALSE(checkAll->enabled());
  EXPECT_FALSE(uncheckAll->enabled());
  int toggles = 0;
  for(int n = 0; n < 3; n++) {
    halvex::CheckLabel box;
    box.setChecked(n == 0);
    box.onToggle([&] {
      toggles++;
      updateCheckButtons(boxes, checkAll, uncheckAll);
    });
    boxes.append(box);
  }
  updateCheckButtons(boxes, checkAll, uncheckAll);
  EXPECT_TRUE(checkAll->enabled());
  EXPECT_TRUE(uncheckAll->enabled());
  setAllBoxes(boxes, true);
  EXPECT_EQ(toggles, 3);  // the box already ticked too
  EXPECT_FALSE(checkAll->enabled());
  EXPECT_TRUE(uncheckAll->enabled());
  setAllBoxes(boxes, false);
  EXPECT_TRUE(checkAll->enabled());
  EXPECT_FALSE(uncheckAll->enabled());
}
