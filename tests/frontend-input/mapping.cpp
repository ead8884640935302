/*
 * Checks how one mapping turns texts such as 0x10/0/0 into bindings, and bindings into a value.
 * The fixture puts a keyboard, a mouse and a joypad straight into the manager's device list; its
 * helper fills a mapping's slots, binds it and returns it, and the tests then write raw device
 * values and poll. Binding also stores the slot texts, joined by semicolons, in the settings,
 * where several tests read them back. A value written to a device stays for later polls in the
 * same test until it is overwritten.
 */
#include "fake-host.hpp"

namespace {

using namespace tarquil::test;
using Qualifier = InputMapping::Qualifier;

struct Mapping : InputFixture {
  // The order gives the input numbers in group 0: A is 0, Escape 1, Control 2 and F 3.
  DeviceHandle keys = keyboard(0x10, {"A", "Escape", "Control", "F"});
  DeviceHandle pointer = mouse(0x20);
  DeviceHandle pad = joypad(0x30);

  void SetUp() override {
    InputFixture::SetUp();
    host.list = {keys, pointer, pad};
    inputManager.devices = host.list;
  }
  auto mapping(uint32_t kind, std::initializer_list<const char*> texts) -> InputMapping {
    InputMapping m;
    m.kind = kind;
    m.path = "Test/Mapping";
    settings.document(m.path);
    uint32_t n = 0;
    // The list must not be longer than the mapping's slots; those not named stay empty.
    for(auto text : texts) m.assignments[n++] = text;
    m.bind();
    return m;
  }
};

// A joypad axis needs a Hi or Lo qualifier and more than half its travel: 16384 is still at rest,
// 16385 presses. A button takes no qualifier, and the four digital kinds agree on each row.
TEST_F(Mapping, DigitalPressTable) {
  struct Case {
    DeviceHandle* device;
    uint32_t group, input;
    const char* qualifier;
    int16_t value;
    int16_t result;
  };
  const Case cases[] = {
    {&keys, 0, 0, "", 1, 1},         {&keys, 0, 0, "", 0, 0},
    {&pointer, 1, 0, "", 1, 1},      {&pointer, 0, 0, "", 30000, 0},   // a mouse axis never presses
    {&pad, 3, 2, "", 1, 1},          {&pad, 3, 2, "/Hi", 0, 0},
    {&pad, 0, 0, "/Hi", 16384, 0},   {&pad, 0, 0, "/Hi", 16385, 1},
    {&pad, 0, 1, "/Lo", -16384, 0},  {&pad, 0, 1, "/Lo", -16385, 1},
    {&pad, 1, 0, "/Lo", -32768, 1},  {&pad, 2, 1, "/Hi", 32767, 1},
    {&pad, 2, 1, "", 32767, 0},      {&pad, 0, 0, "/Rumble", 32767, 0},
  };
  for(auto& item : cases) {
    auto& device = **item.device;
    // The number is written in hexadecimal without a prefix, so it is added here: the pad's third
    // button with Hi becomes 0x30/3/2/Hi.
    std::string text = "0x" + std::string(molv::hex(device.id()).data()) + "/" + std::to_string(item.group) + "/" +
                       std::to_string(item.input) + item.qualifier;
    SCOPED_TRACE(text + " = " + std::to_string(item.value));
    device[item.group][item.input].value = item.value;
    for(uint32_t kind : {InputMapping::Hat, InputMapping::Button, InputMapping::Trigger, InputMapping::Control}) {
      EXPECT_EQ(mapping(kind, {text.c_str()}).poll(), item.result);
    }
    EXPECT_EQ(mapping(InputMapping::Rumble, {text.c_str()}).poll(), 0);
    // Later rows use the same devices, so the input goes back to rest.
    device[item.group][item.input].value = 0;
  }
}

struct AndLogic : InputMapping {
  // Zero asks for all bound inputs at once; the default is content with one, as the single held
  // key below shows.
  auto logic() const -> uint32_t override { return 0; }
};

TEST_F(Mapping, AndOrAndDevicesThatWentAway) {
  auto both = mapping(InputMapping::Button, {"0x10/0/2", "0x10/0/3"});
  AndLogic all;
  // Assigning through the base copies slots and bindings but leaves the object an AndLogic with
  // its own logic.
  static_cast<InputMapping&>(all) = both;
  (*keys)[0][2].value = 1;
  EXPECT_EQ(both.poll(), 1);
  EXPECT_EQ(all.poll(), 0);
  (*keys)[0][3].value = 1;
  EXPECT_EQ(all.poll(), 1);

  // Bound only to a device no longer reported: 0 under either logic.
  auto gone = mapping(InputMapping::Button, {"0x99/0/0"});
  AndLogic goneAll;
  static_cast<InputMapping&>(goneAll) = gone;
  EXPECT_EQ(gone.poll(), 0);
  // "All inputs held" is true of an empty set, so a mapping without a live device needs its own
  // answer, or it would read as pressed.
  EXPECT_EQ(goneAll.poll(), 0);
}

// Joypad axes are cut to their high byte, rounding down: 255 gives 0, 32767 gives 127, and both -1
// and -5 give -1. Mouse axes are added unscaled, so 60000 wraps to -5536. A key adds nothing to an
// axis.
TEST_F(Mapping, AnalogSums) {
  (*pad)[0][0].value = -1;
  EXPECT_EQ(mapping(InputMapping::Axis, {"0x30/0/0"}).poll(), -1);
  (*pad)[0][0].value = 255;
  EXPECT_EQ(mapping(InputMapping::Axis, {"0x30/0/0"}).poll(), 0);
  (*pad)[0][0].value = 32767;
  EXPECT_EQ(mapping(InputMapping::Axis, {"0x30/0/0"}).poll(), 127);
  (*pad)[1][1].value = -5;
  EXPECT_EQ(mapping(InputMapping::Axis, {"0x30/1/1"}).poll(), -1);
  (*pointer)[0][0].value = 30000;
  (*pointer)[0][1].value = 30000;
  // Two mouse axes of 30000 wrap as a 16-bit sum.
  EXPECT_EQ(mapping(InputMapping::Axis, {"0x20/0/0", "0x20/0/1"}).poll(), int16_t(60000));
  (*keys)[0][0].value = 1;
  EXPECT_EQ(mapping(InputMapping::Axis, {"0x10/0/0"}).poll(), 0);
}

TEST_F(Mapping, BindingTextsAndStoredValues) {
  auto m = mapping(InputMapping::Button, {"0x1/3/0", "0x2/3/1"});
  EXPECT_EQ(settings.document["Test/Mapping"]->value, "0x1/3/0;0x2/3/1");
  m.unbind(0);
  // An emptied slot keeps its place while a later one is in use, so the second text does not move
  // up. Empty slots at the end leave no semicolon.
  EXPECT_EQ(settings.document["Test/Mapping"]->value, ";0x2/3/1");
  m = mapping(InputMapping::Button, {"0x1/3/0", "0x2/3/1"});
  m.unbind(1);
  EXPECT_EQ(settings.document["Test/Mapping"]->value, "0x1/3/0");

  m.readAssignments(" 0x1/3/0;;; \n");
  m.bind();
  EXPECT_EQ(settings.document["Test/Mapping"]->value, "0x1/3/0");

  // Pieces past the fourth are ignored, but the text stays as written;
  // other number forms read as the core library reads them.
  m = mapping(InputMapping::Button, {"0x30/3/1/Hi/extra", "$30/0b11/%10"});
  EXPECT_EQ(m.bindings[0].device.data(), pad.data());
  EXPECT_EQ(m.bindings[0].qualifier, Qualifier::Hi);
  // The dollar sign marks hexadecimal, 0b and % binary: device 0x30, group 3, input 2.
  EXPECT_EQ(m.bindings[1].input, 2u);
  EXPECT_EQ(m.assignments[0], "0x30/3/1/Hi/extra");
}

TEST_F(Mapping, PositionsOutsideTheDeviceStayUnbound) {
  // In turn, an input past the four keys, a group the keyboard lacks, and a text with no input
  // piece. The texts are kept although nothing binds.
  auto m = mapping(InputMapping::Button, {"0x10/0/99", "0x10/7/0", "0x10/0"});
  for(auto& binding : m.bindings) EXPECT_FALSE(binding.device);
  EXPECT_EQ(m.poll(), 0);
  EXPECT_EQ(settings.document["Test/Mapping"]->value, "0x10/0/99;0x10/7/0;0x10/0");
  EXPECT_EQ(m.bindings[0].text(), "");
}

TEST_F(Mapping, DisplayTextsAndIcons) {
  EXPECT_EQ(joypadTag(4096), "7161");
  auto m = mapping(InputMapping::Button, {"0x10/0/1", "0x30/0/1/Lo", "0x20/1/0", "0x30/3/0/Rumble"});
  EXPECT_EQ(m.bindings[0].text(), "Escape");
  // Keys and mouse buttons show their name alone; a joypad puts its tag in front and the qualifier
  // behind.
  EXPECT_EQ(m.bindings[1].text(), molv::string(joypadTag(0x30), " Axis Y Lo"));
  EXPECT_EQ(m.bindings[2].text(), "Left");
  EXPECT_EQ(m.bindings[3].text(), molv::string(joypadTag(0x30), " Button 0 Rumble"));
  EXPECT_EQ(m.bindings[0].icon().width(), 16u);
  EXPECT_EQ(m.bindings[2].icon().height(), 16u);
  EXPECT_EQ(m.bindings[1].icon().width(), 16u);
  EXPECT_EQ(InputMapping::Binding{}.icon().width(), 0u);
}

TEST_F(Mapping, RecordingEvents) {
  struct Case {
    uint32_t kind;
    DeviceHandle* device;
    uint32_t group, input;
    int16_t value;
    bool taken;
    const char* stored;
  };
  const Case cases[] = {
    {InputMapping::Button, &keys, 0, 0, 1, true, "0x10/0/0"},
    {InputMapping::Button, &keys, 0, 0, 0, false, ""},
    {InputMapping::Button, &pointer, 1, 1, 1, true, "0x20/1/1"},
    {InputMapping::Button, &pad, 2, 0, 20000, true, "0x30/2/0/Hi"},
    {InputMapping::Button, &pad, 2, 0, -20000, false, ""},
    {InputMapping::Hat, &pad, 0, 1, -20000, true, "0x30/0/1/Lo"},
    {InputMapping::Hat, &pad, 1, 0, 16385, true, "0x30/1/0/Hi"},
    {InputMapping::Hat, &pad, 1, 0, 16384, false, ""},
    {InputMapping::Axis, &pointer, 0, 0, 3, true, "0x20/0/0"},
    {InputMapping::Axis, &pad, 1, 1, 30000, true, "0x30/1/1"},
    {InputMapping::Axis, &pad, 2, 1, 30000, false, ""},
    {InputMapping::Rumble, &pad, 3, 2, 1, true, "0x30/3/2/Rumble"},
    {InputMapping::Rumble, &keys, 0, 0, 1, false, ""},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(std::string(item.stored) + " kind " + std::to_string(item.kind));
    // The slot starts with a marker text, so a refused event can be seen to leave it untouched.
    auto m = mapping(item.kind, {"old"});
    // The last argument is the slot to fill. Digital kinds refuse releases and half travel and
    // store Hi or Lo; an axis stores no qualifier, and rumble takes only the joypad.
    EXPECT_EQ(m.assign(*item.device, item.group, item.input, 0, item.value, 0), item.taken);
    EXPECT_EQ(m.assignments[0], item.taken ? item.stored : "old");
  }
  // Escape clears the slot on press and on release alike.
  for(int16_t value : {1, 0}) {
    auto m = mapping(InputMapping::Button, {"0x10/0/0", "0x10/0/2"});
    // Escape is input 1, yet it is not stored as 0x10/0/1: slot 1 is emptied and slot 0 stays.
    EXPECT_TRUE(m.assign(keys, 0, 1, 0, value, 1));
    EXPECT_EQ(settings.document["Test/Mapping"]->value, "0x10/0/0");
  }
}

TEST_F(Mapping, RumbleGoesToEveryBoundDevice) {
  auto m = mapping(InputMapping::Rumble, {"0x30/3/0/Rumble", "", "0x10/0/0"});
  m.rumble(true);
  // The empty middle slot is skipped. The keyboard is told as well, since the mapping does not ask
  // what a device can do.
  ASSERT_EQ(host.rumbles.size(), 2u);
  EXPECT_EQ(host.rumbles[0], (std::pair<uint64_t, bool>{0x30, true}));
  EXPECT_EQ(host.rumbles[1], (std::pair<uint64_t, bool>{0x10, true}));
}

}
