// Keys let go while another program had the keyboard, on tarquil.exe with
// real key events: a modifier and a game key held in the program, another
// program brought to the front and gone, both let go, the program brought
// back. The game reads its buttons released (its backdrop is red while the first
// pad's buttons are held, green otherwise) and a hotkey fires on its first
// press (F2 saves the quick state: the game's .vkz appears).

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <thread>

#include "screen-session.hpp"

namespace {

using namespace screen;

constexpr WORD Z = 0x2c, F2 = 0x3c, Control = 0x1d, Alt = 0x38;
// Z and the modifiers are buttons of the first pad.
const char* bindings =
  "SuperFamicom\n  ControllerPort1\n    Gamepad\n"
  "      B: 0x1/0/60\n      Y: 0x1/0/97\n      X: 0x1/0/95\n      L: 0x1/0/99\n";
constexpr uint16_t Held = 0x001f, Released = 0x03e0;  // red, green

// The backdrop shows whether any button of the first pad is held.
auto padGame() -> std::string {
  Headless::LoROMBuilder rom;
  Headless::putCounterStart(rom);
  rom.put(Headless::NmiBody, {
    0x9c, 0x21, 0x21,              // stz $2121
    0xa5, 0x12, 0x05, 0x13,        // lda $12; ora $13
    0xf0, 0x0c,                    // beq released
    0xa9, uint8_t(Held), 0x8d, 0x22, 0x21, 0xa9, uint8_t(Held >> 8), 0x8d, 0x22, 0x21,
    0x80, 0x0a,                    // bra done
    0xa9, uint8_t(Released), 0x8d, 0x22, 0x21, 0xa9, uint8_t(Released >> 8), 0x8d, 0x22, 0x21,
    0xc2, 0x20, 0x68, 0x40,        // done: rep #$20; pla; rti
  });
  auto built = rom.build(0x8000, 0x8100);
  return std::string((const char*)built.data(), built.size());
}

struct KeysElsewhere : OnScreen {
  KeysElsewhere() {
    driver = {"GDI", "None"};
    image = padGame();
  }
  auto shows(uint16_t colour) -> bool {
    return waitFor([&] { return inViewport().colour == onScreen(colour, false); }, 10000);
  }
  auto states() -> std::string { return scratch + "/colours.vkz"; }
  auto saved() -> bool {
    return waitFor([&] { return GetFileAttributesA(states().c_str()) != INVALID_FILE_ATTRIBUTES; }, 10000);
  }
};

TEST_F(KeysElsewhere, KeysLetGoInAnotherProgramReadReleasedWhenTheProgramComesBack) {
  for(WORD modifier : {Alt, Control, WindowsKey}) {
    SCOPED_TRACE(modifier);
    std::remove(states().c_str());
    ASSERT_NO_FATAL_FAILURE(play(bindings));
    ASSERT_TRUE(shows(Released));
    scanKey(modifier, false);
    scanKey(Z, false);
    EXPECT_TRUE(shows(Held)) << "the game sees its button";
    // Another program's window takes the keyboard and goes, as a file
    // window closed with Alt+F4 does: its thread ends, and no window is in
    // front as the keys are let go. Raw input hears nothing of these
    // releases; the system's key state has them.
    std::thread([&] { otherInFront(); }).join();
    ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == nullptr; }, 5000));
    scanKey(Z, true);
    scanKey(modifier, true);
    foreground();
    EXPECT_TRUE(shows(Released)) << "the button let go elsewhere still held";
    scanKey(F2, false);
    scanKey(F2, true);
    EXPECT_TRUE(saved()) << "F2 saved no state";
    quit();
  }
}

}
