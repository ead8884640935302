#include <gtest/gtest.h>

#include <shellkit/localisation.hpp>

#include <set>

namespace {

using namespace shellkit;

// A small file system, command line and locale for the start-up rules.
struct Machine {
  std::string commandLine = "tarquil.exe";
  std::string locale = "en-US";
  std::string programFolder = "C:/Games/tarquil/";
  std::map<std::string, std::string> files;
  std::set<std::string> folders;
  std::string table = "\xef\xbb\xbf" "Common.Yes = \"Yes\"\nCommon.No = \"No\"\nMenu.Help.About = \"About |\"\n"
                      "Common.AreYouSure = \"Are you sure?\"\n";

  auto install() -> void {
    setLocalisationPlatform({
      [this] { return commandLine; },
      [this] { return locale; },
      [this] { return programFolder; },
      [this](const std::string& path) { return files.count(path) || folders.count(path); },
      [this](const std::string& path, std::string& content) {
        auto file = files.find(path);
        if(file == files.end()) return false;
        content = file->second;
        return true;
      },
      [this](uint16_t name, uint16_t type) { return name == 201 && type == 256 ? table : std::string{}; },
    });
  }
};

struct ShellkitLocalisation : ::testing::Test {
  Machine machine;
  void SetUp() override { machine.install(); }
  void TearDown() override {
    setLocalisationPlatform(systemLocalisationPlatform());
    translations.clear();
    currentLanguage.clear();
  }
  auto start() -> void { initializeLocalization(); }
};

TEST(ShellkitLocalisationParser, Entries) {
  struct Case { const char* what; std::string text; std::map<std::string, std::string> expected; };
  const Case cases[] = {
    {"last entry without a line end", "a = \"1\"\nb = \"2\"", {{"a", "1"}, {"b", "2"}}},
    {"text after the closing quote ends the reading", "a = \"1\" trailing\nb = \"2\"\n", {{"a", "1"}}},
    {"blanks after the closing quote are fine", "a = \"1\" \t\r\nb = \"2\"\n", {{"a", "1"}, {"b", "2"}}},
    {"several lines keep inner breaks, lose outer ones", "tip = \"\n  first\n second \n\"\n", {{"tip", "first\n second"}}},
    {"an empty text changes nothing", "a = \"\"\nb = \" \"\n", {}},
    {"a later entry replaces an earlier one", "a = \"1\"\na = \"2\"\n", {{"a", "2"}}},
    {"a comment line becomes part of the next key", "# note\na = \"1\"\nb = \"2\"\n", {{"# note\na", "1"}, {"b", "2"}}},
    {"text between = and the quote stops", "a = x\"1\"\nb = \"2\"\n", {}},
    {"an unclosed quote stops", "a = \"1\"\nb = \"2\n", {{"a", "1"}}},
    {"an empty key stops", " = \"1\"\n", {}},
    {"= and line breaks inside a text", "a = \"x = y\nz\"\nb = \"2\"\n", {{"a", "x = y\nz"}, {"b", "2"}}},
    {"blank lines between entries", "a = \"1\"\n\n\n  b = \"2\"\n", {{"a", "1"}, {"b", "2"}}},
  };
  for(auto& c : cases) {
    std::map<std::string, std::string> table;
    parseTranslations(c.text, table);
    EXPECT_EQ(table, c.expected) << c.what;
  }
}

TEST_F(ShellkitLocalisation, LanguageChoice) {
  struct Case {
    const char* what;
    std::string commandLine, locale;
    std::vector<std::string> files;
    std::string language, loaded;  // loaded: the file whose text "Common.Yes" shows, or "" for English
  };
  const Case cases[] = {
    {"jp means ja", "tarquil.exe --locale=jp", "en-US", {"ja"}, "ja", "ja"},
    {"en without a file: English, locale not consulted", "tarquil.exe --locale=en", "ru-RU", {"ru"}, "en", ""},
    {"en with a file overlays", "tarquil.exe --locale=en", "ru-RU", {"en", "ru"}, "en", "en"},
    {"pt-br falls back to pt", "tarquil.exe --locale=pt-br", "en-US", {"pt"}, "pt", "pt"},
    {"zh-hans-cn finds zh-hans before zh", "tarquil.exe --locale=zh-hans-cn", "en-US", {"zh", "zh-hans"}, "zh-hans", "zh-hans"},
    {"zh-hans-cn down to zh", "tarquil.exe --locale=zh-hans-cn", "en-US", {"zh"}, "zh", "zh"},
    {"an unknown option value: the locale decides", "tarquil.exe --locale=xx", "ru-RU", {"ru"}, "ru", "ru"},
    {"an empty value is no option", "tarquil.exe --locale= --locale=ja", "de-DE", {"ja"}, "de", ""},
    {"no option, Russian locale", "tarquil.exe game.sfc", "ru-RU", {"ru"}, "ru", "ru"},
    {"no option, no German file", "tarquil.exe", "de-DE", {"ru"}, "de", ""},
    {"the locale name is lowered", "tarquil.exe", "PT-BR", {"pt"}, "pt", "pt"},
    {"no locale at all", "tarquil.exe", "", {"ru"}, "", ""},
    {"quoting is not understood", "tarquil.exe \"--locale=ja\"", "en-US", {"ja"}, "en", ""},
  };
  for(auto& c : cases) {
    machine.commandLine = c.commandLine;
    machine.locale = c.locale;
    machine.files.clear();
    for(auto& tag : c.files) machine.files["translations/" + tag + ".txt"] = "Common.Yes = \"" + tag + "\"\n";
    start();
    EXPECT_EQ(currentLanguage, c.language) << c.what;
    EXPECT_EQ(translate("Common.Yes"), c.loaded.empty() ? "Yes" : c.loaded) << c.what;
    EXPECT_EQ(translate("Common.No"), "No") << c.what;
  }
}

// The language must not depend on the folder the program was started from.
TEST_F(ShellkitLocalisation, FileBesideTheProgramComesFirst) {
  machine.commandLine = "tarquil.exe --locale=ru";
  machine.files["translations/ru.txt"] = "Common.Yes = \"working folder\"\n";
  machine.files["C:/Games/tarquil/translations/ru.txt"] = "Common.Yes = \"program folder\"\n";
  start();
  EXPECT_EQ(translate("Common.Yes"), "program folder");
  machine.files.erase("C:/Games/tarquil/translations/ru.txt");
  start();
  EXPECT_EQ(translate("Common.Yes"), "working folder");
}

TEST_F(ShellkitLocalisation, OverlayAndFileForms) {
  machine.commandLine = "tarquil.exe --locale=ru";
  // Byte-order mark, CR LF line ends, an empty text, a key of its own.
  machine.files["translations/ru.txt"] = "\xef\xbb\xbf" "Common.Yes = \"\xd0\x94\xd0\xb0\"\r\nCommon.No = \"\"\r\nExtra.Key = \"a\r\nb\"\r\n";
  start();
  EXPECT_EQ(translate("Common.Yes"), "\xd0\x94\xd0\xb0");
  EXPECT_EQ(translate("Common.No"), "No");
  EXPECT_EQ(translate("Extra.Key"), "a\nb");
  EXPECT_EQ(currentLanguage, "ru");
}

TEST_F(ShellkitLocalisation, UnreadableFileKeepsEnglishButChoosesTheLanguage) {
  machine.commandLine = "tarquil.exe --locale=ru";
  machine.folders.insert("translations/ru.txt");
  start();
  EXPECT_EQ(currentLanguage, "ru");
  EXPECT_EQ(translate("Common.Yes"), "Yes");
}

TEST_F(ShellkitLocalisation, MissingResourceGivesEmptyTexts) {
  machine.table.clear();
  start();
  EXPECT_EQ(translate("Common.Yes"), "");
  EXPECT_FALSE(hasTranslation("Common.Yes"));
}

TEST_F(ShellkitLocalisation, Lookups) {
  start();
  EXPECT_EQ(translate("Common.Yes"), "Yes");  // the byte-order mark is not part of the first key
  EXPECT_EQ(translate(""), "");
  EXPECT_EQ(translate("common.yes"), "");
  EXPECT_EQ(translate("Common.Nope"), "");
  EXPECT_TRUE(hasTranslation("Common.No"));

  std::map<std::string, std::string> about = {{"en", "English"}, {"ru", "Russian"}};
  currentLanguage = "ru";
  EXPECT_EQ(localizedText(about), "Russian");
  currentLanguage = "de";
  EXPECT_EQ(localizedText(about), "English");
  EXPECT_EQ(localizedText({{"ru", "Russian"}}), "");
}

TEST_F(ShellkitLocalisation, DeviceNames) {
  machine.commandLine = "tarquil.exe --locale=de";
  machine.files["translations/de.txt"] = "Devices.SuperScope = \"Superzielfernrohr\"\n";
  machine.table += "Devices.Gamepad = \"Gamepad\"\n";
  start();
  EXPECT_EQ(translateDeviceName("Super Scope"), "Superzielfernrohr");
  EXPECT_EQ(translateDeviceName("Justifier"), "Justifier");  // the key has no text
  EXPECT_EQ(translateDeviceName("Gamepad"), "Gamepad");
  EXPECT_EQ(translateDeviceName("Unknown Thing"), "Unknown Thing");
}

}
