#pragma once

// The program's windows built natively on the toolkit's recording backend:
// menus read back as the native menu bar would show them, entries picked by
// their objects, message boxes answered from shellkit's script. The program
// runs the real console with a recording shell, its settings on a fresh
// file and its data folders in a scratch folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../frontend-program-core/fixture.hpp"
#include "../halvex-core/fake-backend.hpp"

#include <shellkit/localisation.hpp>
#include <shellkit/message-box.hpp>

namespace tarquil::test {

using Texts = std::vector<std::string>;

struct ProgramWindows : ScratchFolder {
  ProgramWindows() { halvex::setBackend(&backend); }
  ~ProgramWindows() override { halvex::setBackend(nullptr); }

  static auto SetUpTestSuite() -> void {
    shellkit::currentLanguage.clear();
    shellkit::initializeLocalization();
  }
  void SetUp() override {
    ScratchFolder::SetUp();
    settings = Settings{};
    settings.location = at("settings.qel");
    settings.load();
    binding.bind(shell, console, at());
    shellkit::messageRecord() = {};
  }
  void TearDown() override {
    shellkit::messageRecord() = {};
    // The ports are the console's own, whichever interface reaches them:
    // back to the gamepads and the empty expansion port of a first start.
    for(uint32_t port : {0, 1, 2}) console.connect(port, port < 2 ? 1 : 0);
    binding.unbind(console);
    ScratchFolder::TearDown();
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

  fake::Backend backend;
  RecordingShell shell;
  SuperFamicom::Interface console;
  ProgramBinding binding;
};

}
