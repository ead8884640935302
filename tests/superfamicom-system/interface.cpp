// The interface's fixed answers: identity, display, ports, devices and
// inputs, colours, and the option exchange.

#include "console.hpp"

#include <superfamicom/controller/controller-port.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace system_test {
namespace {

// Takes pointer and length together, so the whole string is compared, zero bytes included, and a
// failed check prints plain text.
auto text(const molv::string& s) -> std::string { return {s.data(), s.size()}; }

TEST(Interface, InformationAndDisplay) {
  SuperFamicom::Interface emulator;
  auto information = emulator.information();
  EXPECT_EQ(text(information.manufacturer), "Nintendo");
  EXPECT_EQ(text(information.name), "Super Famicom");
  EXPECT_EQ(text(information.extension), "sfc");
  EXPECT_TRUE(information.resettable);

  auto display = emulator.display();
  EXPECT_EQ(display.type, 0u);
  EXPECT_EQ(display.name.size(), 0u);
  // 2^19 = 524288 entries: 15 bits of colour and 4 of brightness, the same index that the colour
  // cases below take apart.
  EXPECT_EQ(display.colors, 1u << 19);
  EXPECT_EQ(display.width, 256u);
  EXPECT_EQ(display.height, 240u);
  EXPECT_EQ(display.internalWidth, 512u);
  EXPECT_EQ(display.internalHeight, 480u);
  EXPECT_DOUBLE_EQ(display.aspectCorrection, 8.0 / 7.0);
}

TEST(Interface, Ports) {
  SuperFamicom::Interface emulator;
  auto ports = emulator.ports();
  // An assertion that ends the test, because the loop below indexes three ports.
  ASSERT_EQ(ports.size(), 3u);
  const char* names[] = {"Controller Port 1", "Controller Port 2", "Expansion Port"};
  for(uint32_t n = 0; n < 3; n++) {
    // A port's id equals its place in the list, so callers can use either.
    EXPECT_EQ(ports[n].id, n);
    EXPECT_EQ(text(ports[n].name), names[n]);
  }
}

struct DeviceCase {
  uint32_t port;
  std::vector<std::pair<uint32_t, std::string>> devices;
};

// GoogleTest prints a failing parameter through this operator; without it the report would show
// the struct's raw bytes.
auto operator<<(std::ostream& out, const DeviceCase& c) -> std::ostream& { return out << "port " << c.port; }

struct Devices : testing::TestWithParam<DeviceCase> {};

TEST_P(Devices, OfEachPort) {
  SuperFamicom::Interface emulator;
  auto list = emulator.devices(GetParam().port);
  std::vector<std::pair<uint32_t, std::string>> seen;
  // Flattening to pairs lets one comparison cover count, order, ids and names together.
  for(auto& device : list) seen.push_back({device.id, text(device.name)});
  EXPECT_EQ(seen, GetParam().devices);
}

// Ports 3 and 0xffffffff do not exist, and asking for their devices must give an empty list.
INSTANTIATE_TEST_SUITE_P(Interface, Devices, testing::Values(
  DeviceCase{0, {{0, "None"}, {1, "Gamepad"}, {2, "Mouse"}}},
  DeviceCase{1, {{0, "None"}, {1, "Gamepad"}, {2, "Mouse"}, {3, "Super Multitap"}, {4, "Super Scope"},
                 {5, "Justifier"}, {6, "Justifiers"}}},
  DeviceCase{2, {{0, "None"}, {7, "Satellaview"}, {8, "52kv"}}},
  DeviceCase{3, {}},
  DeviceCase{0xffffffff, {}}));

struct InputCase {
  uint32_t device;
  std::vector<std::pair<uint32_t, std::string>> inputs;
};

auto operator<<(std::ostream& out, const InputCase& c) -> std::ostream& { return out << "device " << c.device; }

struct Inputs : testing::TestWithParam<InputCase> {};

TEST_P(Inputs, OfEachDeviceInPollOrder) {
  SuperFamicom::Interface emulator;
  std::vector<std::pair<uint32_t, std::string>> seen;
  for(auto& input : emulator.inputs(GetParam().device)) seen.push_back({input.type, text(input.name)});
  EXPECT_EQ(seen, GetParam().inputs);
}

// Twelve entries in poll order. The multitap test below also takes its expected types and names
// from here, so the 12 in its arithmetic must follow this length.
const std::vector<std::pair<uint32_t, std::string>> gamepad = {
  {0, "Up"}, {0, "Down"}, {0, "Left"}, {0, "Right"}, {1, "B"}, {1, "A"}, {1, "Y"}, {1, "X"},
  {2, "L"}, {2, "R"}, {3, "Select"}, {3, "Start"},
};

// Device 3, the multitap, has a test of its own below. Device 9 is in no port's list and must
// answer with no inputs, just as the devices without inputs do.
INSTANTIATE_TEST_SUITE_P(Interface, Inputs, testing::Values(
  InputCase{0, {}},
  InputCase{1, gamepad},
  InputCase{2, {{4, "X-axis"}, {4, "Y-axis"}, {1, "Left"}, {1, "Right"}}},
  InputCase{4, {{4, "X-axis"}, {4, "Y-axis"}, {3, "Trigger"}, {3, "Cursor"}, {3, "Turbo"}, {3, "Pause"}}},
  InputCase{5, {{4, "X-axis"}, {4, "Y-axis"}, {3, "Trigger"}, {3, "Start"}}},
  InputCase{6, {{4, "Port 1 - X-axis"}, {4, "Port 1 - Y-axis"}, {3, "Port 1 - Trigger"}, {3, "Port 1 - Start"},
                {4, "Port 2 - X-axis"}, {4, "Port 2 - Y-axis"}, {3, "Port 2 - Trigger"}, {3, "Port 2 - Start"}}},
  InputCase{7, {}},
  InputCase{8, {}},
  InputCase{9, {}}));

TEST(Interface, MultitapIsFourGamepadsNamedByPlayer) {
  SuperFamicom::Interface emulator;
  auto inputs = emulator.inputs(3);
  ASSERT_EQ(inputs.size(), 48u);
  for(uint32_t n = 0; n < 48; n++) {
    // Input 13, for example, is entry 13 % 12 = 1, "Down", of pad 13 / 12 = 1, so its name is
    // "Port 3 - Down".
    auto& pad = gamepad[n % 12];
    EXPECT_EQ(inputs[n].type, pad.first);
    EXPECT_EQ(text(inputs[n].name), "Port " + std::to_string(2 + n / 12) + " - " + pad.second);
  }
  // The two ends are spelled out as literals, so they hold independently of the arithmetic in the
  // loop.
  EXPECT_EQ(text(inputs[0].name), "Port 2 - Up");
  EXPECT_EQ(text(inputs[47].name), "Port 5 - Start");
}

// Colour index: red 0-4, green 5-9, blue 10-14, brightness 15-18.
struct ColorCase {
  uint32_t index;
  bool emulation;
  // Sixteen bits per channel: red from bit 32, green from bit 16, blue from bit 0.
  uint64_t expected;
};

auto operator<<(std::ostream& out, const ColorCase& c) -> std::ostream& {
  return out << "index 0x" << std::hex << c.index << (c.emulation ? " emulated" : "");
}

struct Colors : testing::TestWithParam<ColorCase> {
  // The configuration is global, so the emulation flag set by one case would otherwise carry over
  // into later tests.
  void TearDown() override { SuperFamicom::configuration.reset(); }
};

TEST_P(Colors, Convert) {
  SuperFamicom::configuration.video.colorEmulation = GetParam().emulation;
  SuperFamicom::Interface emulator;
  EXPECT_EQ(emulator.color(GetParam().index), GetParam().expected);
}

// The 64-bit parameters matter: shifting a 32-bit red left by 32 would be undefined.
constexpr auto rgb(uint64_t r, uint64_t g, uint64_t b) -> uint64_t { return r << 32 | g << 16 | b; }

// Without emulation, five bits are repeated to fill sixteen: green 16 (10000) becomes 0x8421. Red
// 1 widens to 0x0842, and brightness 7 halves it to 0x0421. Brightness 0 is not black: white still
// gives 0x03ff. Emulation changes the middle values but neither white.
INSTANTIATE_TEST_SUITE_P(Interface, Colors, testing::Values(
  ColorCase{0x7fff | 15 << 15, false, rgb(0xffff, 0xffff, 0xffff)},
  ColorCase{0x7fff | 15 << 15, true, rgb(0xffff, 0xffff, 0xffff)},
  ColorCase{0x7fff, false, rgb(0x03ff, 0x03ff, 0x03ff)},
  ColorCase{0x7fff, true, rgb(0x03ff, 0x03ff, 0x03ff)},
  ColorCase{16 << 5 | 15 << 15, false, rgb(0, 0x8421, 0)},
  ColorCase{16 << 5 | 15 << 15, true, rgb(0, 0x8888, 0)},
  ColorCase{1 | 7 << 15, false, rgb(0x0421, 0, 0)},
  ColorCase{1 | 7 << 15, true, rgb(0x0080, 0, 0)},
  ColorCase{31 << 10 | 15 << 15 | 1u << 19, false, rgb(0, 0, 0xffff)},  // bits above 18 ignored
  ColorCase{0, true, 0}));

TEST_F(Console, ConnectRemembersDevicesAcrossGames) {
  // Before any call to connect, both controller ports hold device 1, the gamepad, and the
  // expansion port holds none.
  EXPECT_EQ(emulator.connected(0), 1u);
  EXPECT_EQ(emulator.connected(1), 1u);
  EXPECT_EQ(emulator.connected(2), 0u);
  EXPECT_EQ(emulator.connected(5), 0u);

  emulator.connect(1, 4);
  EXPECT_EQ(emulator.connected(1), 4u) << "remembered without a game";
  // Port 5 does not exist: connecting to it is ignored and it goes on reading as 0.
  emulator.connect(5, 2);
  EXPECT_EQ(emulator.connected(5), 0u);

  boot();
  EXPECT_NE(SuperFamicom::controllerPort2.device, nullptr);
  // A change made while a game runs is remembered too, and must survive the unload and the second
  // boot.
  emulator.connect(0, 0);
  emulator.unload();
  boot();
  EXPECT_EQ(emulator.connected(0), 0u);
  EXPECT_EQ(emulator.connected(1), 4u);
}

TEST_F(Console, WholeConfigurationTextThatDoesNotParseChangesNothing) {
  // 150 differs from the default of 100 seen at the end, so both a lost value and a reset would
  // show.
  ASSERT_TRUE(emulator.configure("Hacks/CPU/Overclock", "150"));
  for(auto bad : {"", "  indented\nRoot", "bad name!"}) {
    EXPECT_FALSE(emulator.configure(molv::string{bad})) << '"' << bad << '"';
    EXPECT_EQ(text(emulator.configuration("Hacks/CPU/Overclock")), "150");
  }
  // Two spaces of indentation make one level, so this text sets the path Hacks/DSP/Cubic.
  EXPECT_TRUE(emulator.configure(molv::string{"Hacks\n  DSP\n    Cubic: true\n"}));
  EXPECT_EQ(text(emulator.configuration("Hacks/DSP/Cubic")), "true");
  EXPECT_EQ(text(emulator.configuration("Hacks/CPU/Overclock")), "100") << "a whole text resets the rest";
}

TEST_F(Console, SystemOptionsChangeOnlyBetweenGames) {
  EXPECT_TRUE(emulator.configure("System/CPU/Version", "1"));
  boot();
  // With a game loaded the call returns false and the earlier value stays.
  EXPECT_FALSE(emulator.configure("System/CPU/Version", "2"));
  EXPECT_EQ(text(emulator.configuration("System/CPU/Version")), "1");
  // The lock covers the System options; this Hacks option is still accepted during a game.
  EXPECT_TRUE(emulator.configure("Hacks/PPU/Fast", "false"));
  emulator.unload();
  EXPECT_TRUE(emulator.configure("System/CPU/Version", "2"));
}

}
}
