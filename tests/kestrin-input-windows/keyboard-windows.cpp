// The raw-input keyboard: the key table (order, names, codes), the update
// rule for twin codes, fake shifts, E1 records and extra flag bits, and real
// scancode injection through the raw-input thread.

#include "fixture.hpp"

namespace {

struct KeyRow {
  const char* name;
  uint16_t code;
  bool e0;
};

// Stored bindings number keys by this order.
const KeyRow KeyTable[] = {
  {"Escape", 0x01, 0}, {"F1", 0x3b, 0}, {"F2", 0x3c, 0}, {"F3", 0x3d, 0}, {"F4", 0x3e, 0}, {"F5", 0x3f, 0},
  {"F6", 0x40, 0}, {"F7", 0x41, 0}, {"F8", 0x42, 0}, {"F9", 0x43, 0}, {"F10", 0x44, 0}, {"F11", 0x57, 0},
  {"F12", 0x58, 0}, {"PrintScreen", 0x37, 1}, {"ScrollLock", 0x46, 0}, {"Tilde", 0x29, 0}, {"Num1", 0x02, 0},
  {"Num2", 0x03, 0}, {"Num3", 0x04, 0}, {"Num4", 0x05, 0}, {"Num5", 0x06, 0}, {"Num6", 0x07, 0}, {"Num7", 0x08, 0},
  {"Num8", 0x09, 0}, {"Num9", 0x0a, 0}, {"Num0", 0x0b, 0}, {"Dash", 0x0c, 0}, {"Equal", 0x0d, 0},
  {"Backspace", 0x0e, 0}, {"Insert", 0x52, 1}, {"Delete", 0x53, 1}, {"Home", 0x47, 1}, {"End", 0x4f, 1},
  {"PageUp", 0x49, 1}, {"PageDown", 0x51, 1}, {"A", 0x1e, 0}, {"B", 0x30, 0}, {"C", 0x2e, 0}, {"D", 0x20, 0},
  {"E", 0x12, 0}, {"F", 0x21, 0}, {"G", 0x22, 0}, {"H", 0x23, 0}, {"I", 0x17, 0}, {"J", 0x24, 0}, {"K", 0x25, 0},
  {"L", 0x26, 0}, {"M", 0x32, 0}, {"N", 0x31, 0}, {"O", 0x18, 0}, {"P", 0x19, 0}, {"Q", 0x10, 0}, {"R", 0x13, 0},
  {"S", 0x1f, 0}, {"T", 0x14, 0}, {"U", 0x16, 0}, {"V", 0x2f, 0}, {"W", 0x11, 0}, {"X", 0x2d, 0}, {"Y", 0x15, 0},
  {"Z", 0x2c, 0}, {"LeftBracket", 0x1a, 0}, {"RightBracket", 0x1b, 0}, {"Backslash", 0x2b, 0},
  {"Semicolon", 0x27, 0}, {"Apostrophe", 0x28, 0}, {"Comma", 0x33, 0}, {"Period", 0x34, 0}, {"Slash", 0x35, 0},
  {"Keypad1", 0x4f, 0}, {"Keypad2", 0x50, 0}, {"Keypad3", 0x51, 0}, {"Keypad4", 0x4b, 0}, {"Keypad5", 0x4c, 0},
  {"Keypad6", 0x4d, 0}, {"Keypad7", 0x47, 0}, {"Keypad8", 0x48, 0}, {"Keypad9", 0x49, 0}, {"Keypad0", 0x52, 0},
  {"Point", 0x53, 0}, {"Enter", 0x1c, 1}, {"Add", 0x4e, 0}, {"Subtract", 0x4a, 0}, {"Multiply", 0x37, 0},
  {"Divide", 0x35, 1}, {"CapsLock", 0x3a, 0}, {"Up", 0x48, 1}, {"Down", 0x50, 1}, {"Left", 0x4b, 1},
  {"Right", 0x4d, 1}, {"Tab", 0x0f, 0}, {"Return", 0x1c, 0}, {"Spacebar", 0x39, 0}, {"LeftShift", 0x2a, 0},
  {"RightShift", 0x36, 0}, {"LeftControl", 0x1d, 0}, {"RightControl", 0x1d, 1}, {"LeftAlt", 0x38, 0},
  {"RightAlt", 0x38, 1}, {"LeftSuper", 0x5b, 1}, {"RightSuper", 0x5c, 1}, {"Menu", 0x5d, 1},
};

using Names = std::vector<std::string>;

// The keyboard's clock, as the test sets it.
uint64_t testNow = 1000;
auto testClock() -> uint64_t { return testNow; }

// Records delivered by the test are keys the system never saw: the clock
// moves only as a test moves it, so no while of CheckEvery passes unseen.
struct KeyboardTest : DriverTest {
  auto start() -> void {
    DriverTest::start();
    driver->keyboard.clock = testClock;
  }
};

}

TEST_F(KeyboardTest, EveryKeyOfTheTableReportsItsOwnNameOnly) {
  start();
  auto& buttons = (*driver->keyboard.hid)[0];
  ASSERT_EQ(buttons.size(), std::size(KeyTable));
  EXPECT_EQ(driver->keyboard.hid->id(), 1u) << "vendor 0, product 1, path 0";
  for(uint32_t n = 0; n < std::size(KeyTable); n++) {
    auto& row = KeyTable[n];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(buttons[n].name, row.name);
    uint16_t prefix = row.e0 ? RI_KEY_E0 : 0;
    deliver(keyRecord(row.code, prefix | RI_KEY_MAKE));
    driver->poll();
    EXPECT_EQ(pressedKeys(), Names{row.name});
    deliver(keyRecord(row.code, prefix | RI_KEY_BREAK));
    driver->poll();
    EXPECT_EQ(pressedKeys(), Names{});
  }
}

TEST_F(KeyboardTest, KeyRecordsChangeOnlyTheirOwnKey) {
  struct Step {
    uint16_t code;
    uint16_t flags;
    Names pressed;  // after this record
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
    {"keypad Enter beside a held Return", {{0x1c, 0, {"Return"}}, {0x1c, 2, {"Enter", "Return"}}, {0x1c, 3, {"Return"}}, {0x1c, 1, {}}}},
    {"RightControl beside a held LeftControl", {{0x1d, 0, {"LeftControl"}}, {0x1d, 2, {"LeftControl", "RightControl"}}, {0x1d, 3, {"LeftControl"}}}},
    // With NumLock on, Insert comes wrapped in an E0 Shift release and press.
    {"fake shifts around Insert keep a held Shift", {{0x2a, 0, {"Insert", "LeftShift"}}, {0x2a, 3, {"Insert", "LeftShift"}}, {0x52, 2, {"Insert", "LeftShift"}}, {0x2a, 2, {"Insert", "LeftShift"}}}},
    // Pause is E1 1D then 45; neither is a key of the table.
    {"Pause keeps a held LeftControl", {{0x1d, 0, {"LeftControl"}}, {0x1d, 4, {"LeftControl"}}, {0x45, 0, {"LeftControl"}}, {0x1d, 5, {"LeftControl"}}, {0x45, 1, {"LeftControl"}}}},
    {"terminal-server flag bits are ignored", {{0x1e, 0x08, {"A"}}, {0x1e, 0x09, {}}, {0x1e, 0x10, {"A"}}, {0x1e, 0x11, {}}}},
  };
  start();
  for(auto& test : cases) {
    SCOPED_TRACE(test.what);
    // Every key released between cases; Insert is held through the third.
    for(auto& row : KeyTable) deliver(keyRecord(row.code, (row.e0 ? RI_KEY_E0 : 0) | RI_KEY_BREAK));
    if(test.steps[0].code == 0x2a) deliver(keyRecord(0x52, RI_KEY_E0));
    for(auto& step : test.steps) {
      deliver(keyRecord(step.code, step.flags));
      driver->poll();
      auto pressed = pressedKeys();
      std::sort(pressed.begin(), pressed.end());
      EXPECT_EQ(pressed, step.pressed) << "after code " << std::hex << step.code << " flags " << step.flags;
    }
  }
}

TEST_F(KeyboardTest, KeyChangesAreAnnouncedOncePerPollEdge) {
  start();
  uint32_t a = keyIndex("A");
  driver->poll();
  changes.clear();

  // Pressed and released between two polls: a quick tap still counts, as
  // a press held for TapHold milliseconds from the key going down.
  deliver(keyRecord(0x1e, RI_KEY_MAKE));
  deliver(keyRecord(0x1e, RI_KEY_BREAK));
  driver->poll();
  driver->poll();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].newValue, 1);
  testNow += kestrin::InputKeyboardRawInput::TapHold + 30;
  driver->poll();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].newValue, 0);
  changes.clear();
  // A key a poll saw held is released at the first poll after its release;
  // auto-repeated makes change nothing.
  deliver(keyRecord(0x1e, RI_KEY_MAKE));
  driver->poll();
  deliver(keyRecord(0x1e, RI_KEY_MAKE));
  deliver(keyRecord(0x1e, RI_KEY_BREAK));
  driver->poll();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].newValue, 0);
  changes.clear();

  // Held across polls: one announcement, made before the value is stored.
  deliver(keyRecord(0x1e, RI_KEY_MAKE));
  front.onChange([&](molv::shared_pointer<molv::HID::Device> device, uint32_t group, uint32_t input, int16_t oldValue, int16_t newValue) {
    changes.push_back({device->id(), device->name.data(), group, input, oldValue, newValue});
    EXPECT_EQ((*device)[group][input].value, oldValue) << "the new value is stored after the announcement";
  });
  driver->poll();
  driver->poll();
  driver->poll();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].device, "Keyboard");
  EXPECT_EQ(changes[0].group, 0u);
  EXPECT_EQ(changes[0].input, a);
  EXPECT_EQ(changes[0].oldValue, 0);
  EXPECT_EQ(changes[0].newValue, 1);
}

TEST_F(KeyboardTest, ADriverThatWasEndedDropsRecords) {
  start();
  driver->terminate();
  deliver(keyRecord(0x1e, RI_KEY_MAKE));
  EXPECT_FALSE(driver->keyboard.keys[keyIndex("A")].value);
}

namespace {
auto sendScancode(uint16_t code, bool extended, bool up) -> UINT {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wScan = code;
  input.ki.dwFlags = KEYEVENTF_SCANCODE | (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
  return SendInput(1, &input, sizeof(INPUT));
}
}

TEST_F(KeyboardTest, InjectedScancodesReachTheRawInputThread) {
  struct Case {
    const char* name;
    uint16_t code;
    bool extended;
  };
  const Case cases[] = {{"Return", 0x1c, false}, {"Enter", 0x1c, true}, {"RightControl", 0x1d, true}, {"LeftControl", 0x1d, false}, {"Q", 0x10, false}};
  start();
  for(auto& test : cases) {
    SCOPED_TRACE(test.name);
    ASSERT_EQ(sendScancode(test.code, test.extended, false), 1u);
    EXPECT_TRUE(pollUntil([&] { return key(test.name) == 1; }));
    EXPECT_EQ(pressedKeys(), Names{test.name});
    ASSERT_EQ(sendScancode(test.code, test.extended, true), 1u);
    EXPECT_TRUE(pollUntil([&] { return key(test.name) == 0; }));
    EXPECT_EQ(pressedKeys(), Names{});
  }
}

namespace {
auto sendKey(uint16_t code, WORD virtualKey, bool up) -> UINT {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = code;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return SendInput(1, &input, sizeof(INPUT));
}
}

// Keys whose release raw input never heard (records of presses only, which
// the system's own key state never saw) stay held until the program has the
// keyboard again; then they read released, plain, E0 and keypad keys
// alike, while a key the system holds stays held.
TEST_F(KeyboardTest, KeysTheSystemHasUpReadReleasedOnResynchronizing) {
  const KeyRow missed[] = {
    {"LeftAlt", 0x38, 0}, {"RightControl", 0x1d, 1}, {"LeftSuper", 0x5b, 1}, {"Up", 0x48, 1},
    {"Keypad7", 0x47, 0}, {"Enter", 0x1c, 1}, {"A", 0x1e, 0}, {"LeftShift", 0x2a, 0},
  };
  start();
  for(auto& row : missed) deliver(keyRecord(row.code, row.e0 ? RI_KEY_E0 : RI_KEY_MAKE));
  ASSERT_EQ(sendKey(0x30, 'B', false), 1u);
  ASSERT_TRUE(pollUntil([&] { return key("B") == 1; }));
  Names all{"A", "B", "Enter", "Keypad7", "LeftAlt", "LeftShift", "LeftSuper", "RightControl", "Up"};
  auto sorted = [&] {
    auto names = pressedKeys();
    std::sort(names.begin(), names.end());
    return names;
  };
  driver->poll();
  EXPECT_EQ(sorted(), all) << "released without the program coming back";

  driver->resynchronize();
  driver->poll();
  EXPECT_EQ(sorted(), Names{"B"});
  // Once only: a press heard after it is held again.
  deliver(keyRecord(0x1e, RI_KEY_MAKE));
  driver->poll();
  EXPECT_EQ(sorted(), (Names{"A", "B"}));
  deliver(keyRecord(0x1e, RI_KEY_BREAK));
  ASSERT_EQ(sendKey(0x30, 'B', true), 1u);
  EXPECT_TRUE(pollUntil([&] { return pressedKeys().empty(); }));
}

// A press heard after the program came back, whose release went to a
// window of another program (Alt of an Alt+F4 that closed it), is brought in
// line with the system's state once it has been held a whole while without
// a new press; a key the system holds stays held, and nothing is released
// before the while is over.
TEST_F(KeyboardTest, KeysTheSystemHasUpReadReleasedAfterAWholeWhileHeld) {
  start();
  testNow = 5000;
  driver->poll();
  driver->resynchronize();
  driver->poll();
  deliver(keyRecord(0x38, RI_KEY_MAKE));  // LeftAlt, whose release never comes
  ASSERT_EQ(sendKey(0x30, 'B', false), 1u);
  ASSERT_TRUE(pollUntil([&] { return key("B") == 1; }));
  auto sorted = [&] {
    auto names = pressedKeys();
    std::sort(names.begin(), names.end());
    return names;
  };
  const uint64_t step = kestrin::InputKeyboardRawInput::CheckEvery;
  for(uint64_t at : {step - 1, step, 2 * step - 1}) {
    testNow = 5000 + at;
    driver->poll();
    EXPECT_EQ(sorted(), (Names{"B", "LeftAlt"})) << at << " ms after the press";
  }
  testNow = 5000 + 2 * step;
  driver->poll();
  EXPECT_EQ(sorted(), Names{"B"});
  // Held by the system through any number of whiles: still held.
  testNow += 4 * step;
  driver->poll();
  testNow += step;
  driver->poll();
  EXPECT_EQ(sorted(), Names{"B"});
  ASSERT_EQ(sendKey(0x30, 'B', true), 1u);
  EXPECT_TRUE(pollUntil([&] { return pressedKeys().empty(); }));
}
