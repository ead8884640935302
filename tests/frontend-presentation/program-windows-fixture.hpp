#pragma once

// The program's windows built natively on the toolkit's recording backend:
// menus read back as the native menu bar would show them, entries picked by
// their objects, message boxes answered from shellkit's script. The
// program, its settings (on a fresh file) and the real console are the
// process's own, as in the program.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "../halvex-core/fake-backend.hpp"

#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>
#include <shellkit/localisation.hpp>
#include <shellkit/message-box.hpp>
#include <superfamicom/interface/interface.hpp>

namespace tarquil::test {

using Texts = std::vector<std::string>;

struct ProgramWindows : fake::Test {
  static auto SetUpTestSuite() -> void {
    shellkit::currentLanguage.clear();
    shellkit::initializeLocalization();
    if(!program.emulator) program.emulator = new SuperFamicom::Interface;
  }
  void SetUp() override {
    auto folder = std::getenv("TMPDIR");
    location = std::string(folder && *folder ? folder : "/tmp") + "/tarquil-native-windows-" + std::to_string(getpid()) + ".qel";
    std::remove(location.c_str());
    settings = Settings{};
    settings.location = location.c_str();
    settings.load();
    shellkit::messageRecord() = {};
  }
  void TearDown() override {
    shellkit::messageRecord() = {};
    std::remove(location.c_str());
  }

  // A menu's entries as shown: "-" a separator, "(x)" checked, "(g)" greyed.
  auto texts(const halvex::Menu& menu) -> Texts { return backend.menus.texts(((halvex::pMenu*)menu->peer())->handle); }
  auto barTexts(const halvex::MenuBar& bar) -> Texts { return backend.menus.texts(((halvex::pMenuBar*)bar->peer())->handle); }
  // The checked entries' texts, without their marks.
  auto checkedTexts(const halvex::Menu& menu) -> Texts {
    Texts found;
    for(auto text : texts(menu)) {
      auto at = text.find("(x)");
      if(at != std::string::npos) found.push_back(text.substr(0, at));
    }
    return found;
  }
  // The user picks the entry whose text starts with the prefix.
  auto pick(const halvex::Menu& menu, const std::string& prefix) -> void {
    for(auto& entry : backend.menus.menus[((halvex::pMenu*)menu->peer())->handle].entries) {
      if(entry.text.rfind(prefix, 0) == 0 && entry.object) {
        EXPECT_TRUE(halvex::activateMenuEntry(*entry.object)) << prefix;
        return;
      }
    }
    ADD_FAILURE() << "no entry " << prefix;
  }
  auto answer(std::initializer_list<int> buttons) -> void { shellkit::messageRecord().answers = buttons; }
  // "<caption>|<text>" of every box shown.
  auto boxes() -> Texts {
    Texts shown;
    for(auto& box : shellkit::messageRecord().shown) shown.push_back(box.caption + "|" + box.text);
    return shown;
  }

  static auto game(const char* name) -> molv::string { return molv::string{TARQUIL_TESTDATA, "/snes/homebrew/", name}; }

  std::string location;
};

}
