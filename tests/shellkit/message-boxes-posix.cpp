// The boxes without native ones: what each asks for, and how a scripted
// button (or none) answers it.

#include <gtest/gtest.h>

#include <functional>

#include <shellkit/about.hpp>
#include <shellkit/localisation.hpp>
#include <shellkit/message-box.hpp>

namespace {

using namespace shellkit;

struct ShellkitBoxes : ::testing::Test {
  void SetUp() override {
    translations = {{"Common.Error", "Error"}, {"Common.AreYouSure", "Are you sure?"},
                    {"Settings.Drivers.changeConfirm", "Change?"}, {"Settings.Drivers.changeConfirm.title", "Change driver?"},
                    {"Menu.Help.About", "About |"}};
    messageRecord() = {};
  }
  void TearDown() override { translations.clear(), messageRecord() = {}; }
};

TEST_F(ShellkitBoxes, EachBoxAsksWithItsCaptionAndFlagsAndOnlyYesConfirms) {
  struct Case {
    const char* what;
    std::function<int()> show;
    int answer;
    std::string caption, text;
    uint32_t type;
    int result;
  };
  constexpr uint32_t question = box::YesNo | box::IconQuestion | box::DefaultButton2;
  const Case cases[] = {
    {"error with the default caption", [] { showError("It failed", "", nullptr); return 0; }, box::OkPressed, "Error", "It failed",
     box::TopMost | box::IconError, 0},
    {"warning keeps an empty caption", [] { showWarning("Careful", "", nullptr); return 0; }, box::OkPressed, "", "Careful",
     box::TopMost | box::IconWarning, 0},
    {"notice", [] { showInfo("Done", "Info", nullptr); return 0; }, box::OkPressed, "Info", "Done", box::TopMost | box::IconInformation, 0},
    {"question answered yes", [] { return int(askYesNo("Go on?", "", nullptr)); }, box::YesPressed, "Are you sure?", "Go on?", question, 1},
    {"question answered no", [] { return int(askYesNo("Go on?", "Mine", nullptr)); }, box::NoPressed, "Mine", "Go on?", question, 0},
    {"a box that failed is no yes", [] { return int(askYesNo("Go on?", "", nullptr)); }, box::Failed, "Are you sure?", "Go on?", question, 0},
    {"confirmation with its own title", [] { return int(confirm("Settings.Drivers.changeConfirm", nullptr)); }, box::YesPressed,
     "Change driver?", "Change?", question, 1},
    {"confirmation of a missing key", [] { return int(confirm("No.Such.Key", nullptr)); }, box::YesPressed, "Are you sure?", "", question, 1},
  };
  for(auto& c : cases) {
    messageRecord() = {};
    messageRecord().answers = {c.answer};
    EXPECT_EQ(c.show(), c.result) << c.what;
    ASSERT_EQ(messageRecord().shown.size(), 1u) << c.what;
    auto& shown = messageRecord().shown[0];
    EXPECT_EQ(shown.caption, c.caption) << c.what;
    EXPECT_EQ(shown.text, c.text) << c.what;
    EXPECT_EQ(shown.type, c.type) << c.what;
    EXPECT_TRUE(messageRecord().answers.empty()) << c.what;
  }
}

TEST_F(ShellkitBoxes, AnswersGoInOrderAndWithNoneLeftTheBoxFails) {
  int owner = 0;
  messageRecord().answers = {box::NoPressed, box::YesPressed};
  EXPECT_FALSE(askYesNo("One", "", &owner));
  EXPECT_TRUE(askYesNo("Two", "", &owner));
  EXPECT_EQ(messageBox("Three", "", box::Ok, &owner), box::Failed);
  ASSERT_EQ(messageRecord().shown.size(), 3u);
  EXPECT_EQ(messageRecord().shown[2].text, "Three");
  EXPECT_EQ(messageRecord().shown[0].owner, &owner);
}

TEST_F(ShellkitBoxes, TheAboutBoxShowsTheIdentityAndTheTextWithoutLinkMarkup) {
  showAbout(nullptr);
  ASSERT_EQ(messageRecord().shown.size(), 1u);
  auto& shown = messageRecord().shown[0];
  EXPECT_EQ(shown.caption, "About tarquil");
  EXPECT_EQ(shown.type, box::Ok | box::IconInformation);
  EXPECT_EQ(shown.text.rfind("tarquil 1.3.3\n\nImproved version of velkor:\n\n", 0), 0u);
  EXPECT_EQ(shown.text.find('<'), std::string::npos);
  EXPECT_NE(shown.text.find("pixel-perfect integer-ratio scaling;\n"), std::string::npos);
  EXPECT_EQ(shown.text.substr(shown.text.size() - programPageUrl.size()), programPageUrl);
}

}
