/*
 * Checks how the ShowHidden flag is read from and saved to a settings file on disk. Each test puts
 * a file in place or leaves it out, calls readShowHidden or saveShowHidden on that one path, and
 * compares the raw text afterwards. Layout and neighbouring nodes therefore count as much as the
 * flag itself.
 */
#include <gtest/gtest.h>

#include <halvex/extension/browser-settings.hpp>

#include "browser-fixture.hpp"

using namespace halvex::browser;

struct HalvexBrowserSettings : BrowserTree {
  auto settings() const -> molv::string { return molv::string{path("halvex"), "browser-dialog.qel"}; }
  auto content() const -> std::string { return read("halvex/browser-dialog.qel"); }
};

TEST_F(HalvexBrowserSettings, AMissingFileShowsHiddenAndTheFirstSaveWritesTwoLines) {
  EXPECT_TRUE(readShowHidden(settings()));
  EXPECT_TRUE(saveShowHidden(settings(), false));
  EXPECT_EQ(content(), "BrowserDialog\n  ShowHidden:false\n");
  EXPECT_FALSE(readShowHidden(settings()));
  EXPECT_TRUE(saveShowHidden(settings(), true));
  EXPECT_EQ(content(), "BrowserDialog\n  ShowHidden:true\n");
  EXPECT_TRUE(readShowHidden(settings()));
  // Only the file itself: no temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root / "halvex"), {}), 1);
}

TEST_F(HalvexBrowserSettings, ValuesAreTrimmedAndCompareExactly) {
  struct Case { const char* text; bool shown; };
  // Three rules are at work: without a ShowHidden node below BrowserDialog the answer is true, a
  // node that is there counts as true just for the exact trimmed value "true", and a node below
  // another root is ignored.
  const Case cases[] = {
    {"BrowserDialog\n  ShowHidden: true\n", true},
    {"BrowserDialog\n  ShowHidden:true  \n", true},
    {"BrowserDialog\n  ShowHidden:TRUE\n", false},
    {"BrowserDialog\n  ShowHidden:1\n", false},
    {"BrowserDialog\n  ShowHidden\n", false},
    {"BrowserDialog\n", true},
    {"Other\n  ShowHidden:false\n", true},
    {"", true},
  };
  for(auto& c : cases) {
    file("halvex/browser-dialog.qel", c.text);
    EXPECT_EQ(readShowHidden(settings()), c.shown) << c.text;
  }
}

TEST_F(HalvexBrowserSettings, OtherNodesAreKeptAndAnUnreadableFileIsNotRewritten) {
  file("halvex/browser-dialog.qel", "Other\n  Kept:yes\nBrowserDialog\n  Extra:1\n  ShowHidden:true\n");
  EXPECT_TRUE(saveShowHidden(settings(), false));
  EXPECT_EQ(content(), "Other\n  Kept:yes\nBrowserDialog\n  Extra:1\n  ShowHidden:false\n");

  // The text holds ShowHidden:false, yet the read below gives true: nothing is taken from a file
  // that does not parse, and the save leaves it byte for byte.
  const std::string broken = "BrowserDialog\n    ShowHidden:false\n  Bad name!\n";
  file("halvex/browser-dialog.qel", broken);
  EXPECT_TRUE(readShowHidden(settings()));
  EXPECT_FALSE(saveShowHidden(settings(), false));
  EXPECT_EQ(content(), broken);
}

TEST_F(HalvexBrowserSettings, AFailedWriteIsReportedAndChangesNothing) {
  // The folder's place is taken by a file, so it cannot be made.
  file("halvex", "in the way");
  EXPECT_FALSE(saveShowHidden(settings(), false));
  EXPECT_EQ(read("halvex"), "in the way");
}
