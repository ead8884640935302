/*
 * Checks how the device names remembered in a settings document and the devices connected to the
 * console's ports are brought into line. The first two cases call restore on a new document and
 * console, then compare the stored names with the connected device numbers, and the last checks
 * the key and menu lookups alone.
 */
#include <gtest/gtest.h>

#include <frontend/presentation/port-devices.hpp>
#include <superfamicom/interface/interface.hpp>

namespace {

struct PortDeviceMenus : ::testing::Test {
  SuperFamicom::Interface emulator;
  molv::Markup::Node document;

  auto remembered(const char* key) -> molv::string { return document[key]->value; }
};

TEST_F(PortDeviceMenus, FirstStartRemembersTheConnectedDevices) {
  PortDevices::restore(document, emulator);
  EXPECT_EQ(remembered("SuperFamicom/ControllerPort1"), "Gamepad");
  EXPECT_EQ(remembered("SuperFamicom/ControllerPort2"), "Gamepad");
  EXPECT_EQ(remembered("SuperFamicom/ExpansionPort"), "None");
  EXPECT_EQ(emulator.connected(0), 1u);
}

TEST_F(PortDeviceMenus, RememberedNamesConnectOnlyWhatThePortOffers) {
  document("SuperFamicom/ControllerPort1")->value = "Super Scope";
  // The spaces around the name are trimmed before the lookup, and the trimmed name is stored back.
  document("SuperFamicom/ControllerPort2")->value = " Mouse ";
  document("SuperFamicom/ExpansionPort")->value = "52kv";
  PortDevices::restore(document, emulator);
  EXPECT_EQ(remembered("SuperFamicom/ControllerPort1"), "Super Scope");
  EXPECT_EQ(emulator.connected(0), 1u);  // Gamepad stays
  EXPECT_EQ(remembered("SuperFamicom/ControllerPort2"), "Mouse");
  EXPECT_EQ(emulator.connected(1), 2u);
  // A name the port does not offer stays remembered, while the port itself keeps its present
  // device.
  EXPECT_EQ(remembered("SuperFamicom/ExpansionPort"), "52kv");
  EXPECT_EQ(emulator.connected(2), 0u);
  auto items = PortDevices::items("Expansion Port", emulator.devices(2));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].name, "Satellaview");
  EXPECT_EQ(PortDevices::items("Controller Port 2", emulator.devices(1)).size(), 7u);
}

TEST_F(PortDeviceMenus, KeysAndMenus) {
  EXPECT_EQ(PortDevices::key("Super Famicom", "Controller Port 1"), "SuperFamicom/ControllerPort1");
  EXPECT_EQ(PortDevices::menuIndex("Expansion Port"), 2);
  EXPECT_EQ(PortDevices::menuIndex("Other"), -1);
}

}
