// The keyboard layout of a new settings file: every default names a real
// mapping or hotkey and a key of its own, clear of the built-in keys; a new
// file gets them, a file the user has keeps its own.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include <frontend/input/hotkeys.hpp>
#include <frontend/settings/default-bindings.hpp>
#include <frontend/settings/settings.hpp>
#include <superfamicom/interface/interface.hpp>

#include "../molv/scratch-folder.hpp"

namespace {

using molv::string;

TEST(DefaultBindings, EachNamesAMappingOrHotkeyAndAKeyOfItsOwn) {
  SuperFamicom::Interface console;
  std::set<std::string> paths;
  string system = console.information().name;
  for(auto& port : console.ports()) {
    for(auto& device : console.devices(port.id)) {
      for(auto& input : console.inputs(device.id)) {
        paths.insert(string{system, "/", port.name, "/", device.name, "/", input.name}.replace(" ", "").data());
      }
    }
  }
  for(auto& row : hotkeyTable()) paths.insert(string{"Hotkey/", row.name}.replace(" ", "").data());

  // The built-in keys act on their own: a hotkey there would act twice.
  const std::set<std::string> builtin = {"F5", "F9", "F11", "Escape", "PrintScreen"};
  std::set<std::string> keys, assignments;
  uint32_t gamepad = 0;
  for(uint32_t n = 0; n < DefaultBindings::count(); n++) {
    auto& binding = DefaultBindings::list()[n];
    SCOPED_TRACE(binding.path);
    EXPECT_EQ(paths.count(binding.path), 1u);
    EXPECT_TRUE(keys.insert(binding.key).second);
    EXPECT_TRUE(assignments.insert(binding.assignment).second);
    EXPECT_EQ(builtin.count(binding.key), 0u);
    EXPECT_EQ(std::string(binding.assignment).rfind("0x1/0/", 0), 0u);
    gamepad += std::string(binding.path).rfind("SuperFamicom/ControllerPort1/Gamepad/", 0) == 0;
  }
  // The whole pad: four directions, eight buttons.
  EXPECT_EQ(gamepad, 12u);
}

class DefaultBindingsFile : public tarquil::test::ScratchFolder {
protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    settings = Settings{};
    settings.location = at("tarquil-settings.qel");
  }
  auto value(const char* path) -> std::string {
    auto node = settings.document[path];
    return node ? node.text().data() : "(none)";
  }
};

TEST_F(DefaultBindingsFile, ANewFileGetsThemAndKeepsThemOnTheNextStart) {
  settings.load();
  for(uint32_t n = 0; n < DefaultBindings::count(); n++) {
    auto& binding = DefaultBindings::list()[n];
    EXPECT_EQ(value(binding.path), binding.assignment) << binding.path;
  }
  auto text = contents("tarquil-settings.qel");
  EXPECT_EQ(text.rfind("Video\n", 0), 0u);  // the bound keys come first
  EXPECT_NE(text.find("SuperFamicom\n  ControllerPort1\n    Gamepad\n      Up: 0x1/0/86\n"), std::string::npos);
  EXPECT_NE(text.find("Hotkey\n  SaveState: 0x1/0/2\n"), std::string::npos);

  // A binding the user cleared stays cleared.
  settings.document("SuperFamicom/ControllerPort1/Gamepad/Up")->value = "";
  settings.save();
  settings = Settings{};
  settings.location = at("tarquil-settings.qel");
  settings.load();
  EXPECT_EQ(value("SuperFamicom/ControllerPort1/Gamepad/Up"), "");
  EXPECT_EQ(value("SuperFamicom/ControllerPort1/Gamepad/B"), "0x1/0/60");
}

TEST_F(DefaultBindingsFile, AFileTheUserHasKeepsItsOwnBindingsOnly) {
  struct Case {
    const char* what;
    const char* text;
    const char* up;        // Up of port 1's gamepad after the load
    const char* saveState;
  };
  const Case cases[] = {
    {"an empty binding", "SuperFamicom\n  ControllerPort1\n    Gamepad\n      Up:\n", "", "(none)"},
    {"a binding of its own", "Hotkey\n  SaveState: 0x1/0/9\n", "(none)", "0x1/0/9"},
    {"an empty file", "", "(none)", "(none)"},
    {"no bindings at all", "Video\n  Driver: GDI\n", "(none)", "(none)"},
    // Kept aside as it was; the new file in its place starts like a first one.
    {"a file that does not parse", "Video\n  Driver: GDI\nBad!Name: 1\n", "0x1/0/86", "0x1/0/2"},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.what);
    settings = Settings{};
    settings.location = at("tarquil-settings.qel");
    put("tarquil-settings.qel", item.text);
    settings.load();
    EXPECT_EQ(value("SuperFamicom/ControllerPort1/Gamepad/Up"), item.up);
    EXPECT_EQ(value("Hotkey/SaveState"), item.saveState);
  }
}

}
