/*
 * Checks the texts the shell shows in menus, message boxes and its about window, and the split of
 * a time stamp into local fields. The captions and about texts are looked up in a global table of
 * translations and a global language on each call, so the tests change these between calls and
 * expect the new result at once. The fixture fills the table before each test and clears both
 * afterwards. The time test sets the process's time zone and removes the setting again.
 */
#include <gtest/gtest.h>

#include <shellkit/about.hpp>
#include <shellkit/localisation.hpp>
#include <shellkit/message-box.hpp>
#include <shellkit/shell.hpp>

#include <cstdlib>
#include <ctime>

namespace {

using namespace shellkit;

TEST(ShellkitShell, ShortcutSuffix) {
  EXPECT_EQ(shortcutSuffix({}), "");
  EXPECT_EQ(shortcutSuffix({{"Ctrl+W", false}, {"Ctrl+F4", false}}), "");
  // The tab sets the shortcut apart from the menu text; entries marked false are left out.
  EXPECT_EQ(shortcutSuffix({{"Ctrl+W", true}, {"Ctrl+F4", false}}), "\tCtrl+W");
  // Byte order of the texts, not the order of adding.
  std::map<std::string, bool> both;
  both["Ctrl+W"] = true;
  both["Ctrl+F4"] = true;
  EXPECT_EQ(shortcutSuffix(both), "\tCtrl+F4, Ctrl+W");
}

// The table of captions: a question's own ".title" when there is one.
struct ShellkitCaptions : ::testing::Test {
  // Replaces the whole table, so no test sees a key another one has changed.
  void SetUp() override {
    translations = {{"Common.Error", "Fehler"}, {"Common.AreYouSure", "Sicher?"},
                    {"Settings.Drivers.changeConfirm", "Change?"}, {"Settings.Drivers.changeConfirm.title", "Change driver?"},
                    {"Menu.Help.About", "About |"}};
  }
  void TearDown() override { translations.clear(), currentLanguage.clear(); }
};

TEST_F(ShellkitCaptions, Rules) {
  EXPECT_EQ(errorCaption(""), "Fehler");
  EXPECT_EQ(errorCaption(" "), " ");  // a caption of spaces is a caption
  EXPECT_EQ(questionCaption(""), "Sicher?");
  EXPECT_EQ(questionCaption("Mine"), "Mine");
  EXPECT_EQ(confirmCaption("Settings.Drivers.changeConfirm"), "Change driver?");
  // Without a ".title" key the general question is the caption, even if the key itself is unknown.
  EXPECT_EQ(confirmCaption("Tools.CheatEditor.remove.confirm"), "Sicher?");
  EXPECT_EQ(confirmCaption("No.Such.Key"), "Sicher?");
}

TEST_F(ShellkitCaptions, AboutTexts) {
  EXPECT_EQ(aboutTitle(), "About tarquil");
  // Only the first bar gives way to the program's name.
  translations["Menu.Help.About"] = "| | about";
  EXPECT_EQ(aboutTitle(), "tarquil | about");
  translations["Menu.Help.About"] = "Info";
  EXPECT_EQ(aboutTitle(), "Info");
  EXPECT_EQ(aboutInstruction(), "tarquil 1.3.3");

  currentLanguage = "ru";
  EXPECT_EQ(aboutContent(), aboutTextRussian);
  currentLanguage = "de";
  // A language without an about text of its own gets the English one.
  EXPECT_EQ(aboutContent(), aboutTextEnglish);

  // rfind with position 0 can match only at the start, so this tests the beginning of the text.
  EXPECT_EQ(aboutTextEnglish.rfind("Improved version of velkor:\n\n\xe2\x80\xa2 <a href=\"", 0), 0u);
  // The literal is split because the C of "Center" would be read as a further digit of \x9c.
  EXPECT_NE(aboutTextEnglish.find("precise 4:3 in the \xe2\x80\x9c" "Center\xe2\x80\x9d and \xe2\x80\x9cScale\xe2\x80\x9d modes;\n"), std::string::npos);
  EXPECT_NE(aboutTextEnglish.find("/en/articles/integer-scaling/\">pixel-perfect integer-ratio scaling</a>;\n"), std::string::npos);
  auto pageLink = "<a href=\"" + programPageUrl + "\">" + programPageUrl + "</a>";
  EXPECT_EQ(aboutTextEnglish.substr(aboutTextEnglish.size() - pageLink.size()), pageLink);
  EXPECT_NE(aboutTextRussian.find("\xc2\xab" "Center\xc2\xbb"), std::string::npos);
  EXPECT_EQ(aboutTextRussian.find("/en/"), std::string::npos);
  EXPECT_EQ(programPageUrl, siteAddress + "/en/projects/tarquil/");
}

}

namespace {

TEST(ShellkitShell, LocalTimeFields) {
  // 2021-03-05 00:07:03.250 UTC is 09:07:03.250 in Japan.
#if defined(_WIN32)
  _putenv_s("TZ", "JST-9");
  _tzset();
  EXPECT_EQ(shellkit::localTimeAt(1614902823250), (shellkit::LocalTime{2021, 3, 5, 9, 7, 3, 250}));
  _putenv_s("TZ", "");
  _tzset();
#else
  setenv("TZ", "JST-9", 1);
  tzset();
  // Months count from 1, unlike tm_mon, and the milliseconds are carried over from the stamp.
  EXPECT_EQ(shellkit::localTimeAt(1614902823250), (shellkit::LocalTime{2021, 3, 5, 9, 7, 3, 250}));
  unsetenv("TZ");
  tzset();
#endif
  auto now = shellkit::localTime();
  EXPECT_GE(now.year, 2024);
  EXPECT_LE(now.milliseconds, 999);
}

}
