#include <gtest/gtest.h>

#include <string>

#include <frontend/settings/core-options.hpp>
#include <superfamicom/system/configuration.hpp>

namespace {

// Every row against the console's own record: the same default, a value of
// the row's type taken, and the settings file's key beside it.
TEST(CoreOptions, EachRowMatchesTheConsoleAndTheSettings) {
  const std::pair<const char*, const char*> names[] = {
    {"System/Serialization/Method", "Emulator/Serialization/Method"},
    {"Hacks/Hotfixes", "Emulator/Hack/Hotfixes"},
    {"Hacks/PPU/Mode7/Scale", "Emulator/Hack/PPU/Mode7/Scale"},
    {"Hacks/SuperFX/Overclock", "Emulator/Hack/SuperFX/Overclock"},
  };
  for(auto& [key, setting] : names) {
    bool found = false;
    for(auto& option : CoreOptions::table) {
      if(std::string(option.key) != key) continue;
      found = true;
      EXPECT_EQ(option.setting(), setting);
    }
    EXPECT_TRUE(found) << key;
  }

  Settings defaults;
  for(auto& option : CoreOptions::table) {
    SCOPED_TRACE(option.key);
    SuperFamicom::Configuration console;
    EXPECT_EQ(console.read(option.key), option.fallback);
    EXPECT_EQ(option.value(defaults.emulator), option.fallback);
    EXPECT_EQ(int(option.boolean != nullptr) + int(option.natural != nullptr) + int(option.text != nullptr), 1);
    // A value of the row's own type goes through the console and back.
    const char* other = option.boolean ? (std::string(option.fallback) == "true" ? "false" : "true")
                      : option.natural ? "3"
                                       : option.key == std::string("Hacks/Entropy") ? "High" : "Strict";
    ASSERT_TRUE(console.write(option.key, other, false));
    EXPECT_EQ(console.read(option.key), other);
    Settings changed;
    option.assign(changed.emulator, other);
    EXPECT_EQ(option.value(changed.emulator), other);
  }
}

}
