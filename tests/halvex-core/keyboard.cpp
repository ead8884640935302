/*
 * Covers the fixed key list, hotkeys and key translation without a real keyboard. Tests build a
 * key state with holding(), one flag per entry of Keyboard::keys(), and pass it to
 * Keyboard::poll(), which calls a registered hotkey's onPress or onRelease when its keys become
 * held or stop being so. The registered hotkeys outlive a single test, so each test must take out
 * what it appends.
 */
#include <gtest/gtest.h>

#include <set>

#include <halvex/core/keyboard.hpp>

using namespace halvex;

namespace {

// The name must be in the key list, because the result of find is dereferenced directly.
auto index(const char* name) -> uint32_t { return *Keyboard::keys().find(name); }

// A key state with the named keys held.
auto holding(std::initializer_list<const char*> names) -> molv::vector<bool> {
  molv::vector<bool> state;
  state.resize(Keyboard::keys().size(), false);
  for(auto name : names) state[index(name)] = true;
  return state;
}

// Counts a hotkey's calls and keeps it registered for as long as it lives. The callbacks capture
// this, so an instance must stay in place, and the destructor's removal stops later polls from
// calling into a dead one.
struct Counted {
  Hotkey hotkey;
  int presses = 0;
  int releases = 0;

  explicit Counted(const char* sequence) : hotkey(sequence) {
    hotkey.onPress([this] { presses++; });
    hotkey.onRelease([this] { releases++; });
    Keyboard::append(hotkey);
  }
  ~Counted() { Keyboard::remove(hotkey); }
};

}

// Hotkeys store positions in this list, so moving an entry changes the numbers expected elsewhere,
// such as 105 for Control and 79 for S.
TEST(HalvexKeyboard, KeyListHasItsFixedOrder) {
  auto& keys = Keyboard::keys();
  ASSERT_EQ(keys.size(), 109u);
  EXPECT_EQ(keys[0], "Escape");
  EXPECT_EQ(keys[12], "F12");
  EXPECT_EQ(keys[27], "1");
  EXPECT_EQ(keys[36], "0");
  EXPECT_EQ(keys[61], "A");
  EXPECT_EQ(keys[79], "S");
  EXPECT_EQ(keys[92], "RightEnter");
  EXPECT_EQ(keys[103], "Zero");
  EXPECT_EQ(keys[105], "Control");
  EXPECT_EQ(keys[108], "Enter");
  EXPECT_EQ(Keyboard::codes().size(), keys.size());
}

TEST(HalvexKeyboard, CodesHoldOneOrTwoVirtualKeys) {
  auto& codes = Keyboard::codes();
  std::set<uint8_t> down;
  auto isDown = [&](uint8_t key) { return down.count(key) > 0; };
  down = {0xa1};  // the right shift key
  // The right key alone satisfies Shift as well as RightShift.
  EXPECT_TRUE(Keyboard::held(codes[index("Shift")], isDown));
  EXPECT_FALSE(Keyboard::held(codes[index("LeftShift")], isDown));
  EXPECT_TRUE(Keyboard::held(codes[index("RightShift")], isDown));
  down = {0x0d};
  EXPECT_TRUE(Keyboard::held(codes[index("Enter")], isDown));
  EXPECT_TRUE(Keyboard::held(codes[index("LeftEnter")], isDown));
  down = {0x00};
  // RightEnter must not count as held even when key 0 is reported down.
  EXPECT_FALSE(Keyboard::held(codes[index("RightEnter")], isDown));
  EXPECT_EQ(codes[index("Zero")], 0x60);
  EXPECT_EQ(codes[index("One")], 0x61);
  EXPECT_EQ(codes[index("0")], '0');
}

TEST(HalvexHotkey, SequenceNamesKeysExactly) {
  struct Case {
    const char* sequence;
    std::vector<uint32_t> keys;
  };
  // Names are case-sensitive, and the keys keep the order of the sequence, not that of the list.
  const Case cases[] = {
    {"Control+S", {105, 79}},
    {"control+s", {}},
    {"Shift+F1+Escape", {104, 1, 0}},
    {"", {}},
  };
  for(auto& c : cases) {
    Hotkey hotkey(c.sequence);
    std::vector<uint32_t> keys(hotkey.state().keys.begin(), hotkey.state().keys.end());
    EXPECT_EQ(keys, c.keys) << c.sequence;
  }
}

TEST(HalvexHotkey, PressAndReleaseOnceEach) {
  Counted quit("Control+Q");
  Keyboard::poll(holding({"Control"}));
  EXPECT_EQ(quit.presses, 0);
  Keyboard::poll(holding({"Control", "Q"}));
  Keyboard::poll(holding({"Control", "Q"}));
  EXPECT_EQ(quit.presses, 1);
  EXPECT_TRUE(quit.hotkey.state().active);
  // Letting go of one key ends the combination; the next poll, with nothing held, must not release
  // it a second time.
  Keyboard::poll(holding({"Q"}));
  Keyboard::poll(holding({}));
  EXPECT_EQ(quit.releases, 1);
  Keyboard::poll(holding({"Control", "Q"}));
  EXPECT_EQ(quit.presses, 2);
}

// With Control held, "Control+Foo" and "Control+" would fire if unmatched parts were simply
// dropped, and an empty sequence would fire on any poll if having no keys counted as having all of
// them held.
TEST(HalvexHotkey, UnknownPartsAndEmptySequencesAreNeverHeld) {
  Counted partly("Control+Foo");
  Counted unknown("Foo+Bar");
  Counted empty("");
  Counted trailing("Control+");
  for(auto state : {holding({}), holding({"Control"}), holding({"Control", "Shift"})}) Keyboard::poll(state);
  for(auto* hotkey : {&partly, &unknown, &empty, &trailing}) {
    EXPECT_EQ(hotkey->presses, 0) << hotkey->hotkey.sequence().data();
    EXPECT_FALSE(hotkey->hotkey.state().active);
  }
}

TEST(HalvexHotkey, SettingTheSequenceAgainClearsTheHeldState) {
  Counted save("Control+S");
  Keyboard::poll(holding({"Control", "S"}));
  ASSERT_EQ(save.presses, 1);
  // Changed while still held: had active survived, the next poll would see no new press and
  // presses would stay at 1.
  save.hotkey.setSequence("Alt+S");
  EXPECT_FALSE(save.hotkey.state().active);
  Keyboard::poll(holding({"Alt", "S"}));
  EXPECT_EQ(save.presses, 2);
}

TEST(HalvexHotkey, HandlesShareTheirState) {
  Hotkey one("Control+S");
  Hotkey copy = one;
  Hotkey other("Control+S");
  // Equality means the same shared state, not the same sequence.
  EXPECT_TRUE(one == copy);
  EXPECT_FALSE(one == other);
  EXPECT_FALSE(Hotkey());
  EXPECT_TRUE(one);

  // Positions are counted from here, so hotkeys registered earlier do not disturb the test.
  auto before = Keyboard::hotkeyCount();
  Keyboard::append(one);
  EXPECT_TRUE(Keyboard::hotkey(before) == copy);
  auto outside = Keyboard::hotkey(before + 1);
  EXPECT_FALSE(outside);
  EXPECT_EQ(Keyboard::hotkeyCount(), before + 1);
  Keyboard::remove(copy);
  EXPECT_EQ(Keyboard::hotkeyCount(), before);
}

TEST(HalvexKeyboard, TranslatesKeysToCharacterCodes) {
  struct Case {
    uint8_t key;
    bool shift, caps, numLock;
    int code;
  };
  // Letters follow shift XOR caps, so both together give 'a'. Keypad digits need numLock: 0x65
  // without it gives 0, the result for a key with no character. Enter gives 10, a line feed.
  const Case cases[] = {
    {'A', false, false, false, 'a'},
    {'A', true, false, false, 'A'},
    {'A', false, true, false, 'A'},
    {'A', true, true, false, 'a'},
    {'0', true, false, false, ')'},
    {'1', true, false, false, '!'},
    {'2', true, false, false, '@'},
    {'6', true, false, false, '^'},
    {'9', true, false, false, '('},
    {'5', false, false, false, '5'},
    {0x0d, false, false, false, 10},
    {0x08, true, false, false, 8},
    {0x60, false, false, true, '0'},
    {0x69, false, false, true, '9'},
    {0x65, false, false, false, 0},
    {0xbd, true, false, false, '_'},
    {0xde, false, false, false, '\''},
    {0xde, true, false, false, '"'},
    {0xc0, true, false, false, '~'},
    {0x70, false, false, false, 0},
  };
  for(auto& c : cases) {
    EXPECT_EQ(Keyboard::translate(c.key, c.shift, c.caps, c.numLock), c.code) << "key " << int(c.key) << " shift " << c.shift;
  }
}
