/*
 * Tests the ports as owners of their devices, then the I/O line that each controller reads and
 * drives. connect() builds a device from an id while a game is loaded, and latch, data,
 * latchPointer and draw go through the port to whatever is plugged in. On port 2 connecting or
 * unloading also sets or clears the picture processor's cursor callback. The ports, bus, `system`
 * and `ppu` are shared objects, so changes to them outlast a test unless it or TearDown() undoes
 * them.
 */
#include <typeinfo>

#include <superfamicom/controller/gamepad.hpp>
#include <superfamicom/controller/justifier.hpp>
#include <superfamicom/controller/mouse.hpp>
#include <superfamicom/controller/super-multitap.hpp>
#include <superfamicom/controller/super-scope.hpp>
#include <superfamicom/ppu/ppu.hpp>

#include "fixture.hpp"

namespace ControllerTest {

using PortTest = Console;

// An id without a controller class of its own, even an unknown one, gives a plain Controller
// rather than no device. Both justifier ids build the same class, so `chained` is what tells them
// apart.
TEST_F(PortTest, ConnectBuildsTheDeviceOfTheIdOnEitherPort) {
  struct Case { uint32_t id; const std::type_info& type; };
  const Case cases[] = {
    {DeviceID::None, typeid(Controller)},
    {DeviceID::Gamepad, typeid(Gamepad)},
    {DeviceID::Mouse, typeid(Mouse)},
    {DeviceID::SuperMultitap, typeid(SuperMultitap)},
    {DeviceID::SuperScope, typeid(SuperScope)},
    {DeviceID::Justifier, typeid(Justifier)},
    {DeviceID::Justifiers, typeid(Justifier)},
    {DeviceID::Satellaview, typeid(Controller)},
    {DeviceID::Device52kv, typeid(Controller)},
    {0xffff'ffff, typeid(Controller)},
  };
  for(auto* port : {&controllerPort1, &controllerPort2}) {
    for(auto& c : cases) {
      port->connect(c.id);
      // Has to stop the test on null, since typeid of a dereferenced null pointer throws.
      ASSERT_NE(port->device, nullptr) << c.id;
      EXPECT_EQ(typeid(*port->device), c.type) << c.id;
      EXPECT_EQ(port->device->port, port->port) << c.id;
      if(auto* justifier = dynamic_cast<Justifier*>(port->device)) {
        EXPECT_EQ(justifier->chained, c.id == DeviceID::Justifiers);
      }
    }
  }
}

TEST_F(PortTest, ConnectDoesNothingWithoutAGame) {
  SuperFamicom::system.loaded = false;
  controllerPort1.connect(DeviceID::Gamepad);
  EXPECT_EQ(controllerPort1.device, nullptr);

  SuperFamicom::system.loaded = true;
  controllerPort1.connect(DeviceID::Gamepad);
  Controller* pad = controllerPort1.device;
  SuperFamicom::system.loaded = false;
  controllerPort1.connect(DeviceID::Mouse);
  EXPECT_EQ(controllerPort1.device, pad);
  // An equal address alone could also come from a new object built in freed memory, so the type is
  // compared too.
  EXPECT_EQ(typeid(*controllerPort1.device), typeid(Gamepad));
}

TEST_F(PortTest, ReconnectingBuildsAFreshDevice) {
  controllerPort2.connect(DeviceID::SuperScope);
  auto* scope = static_cast<SuperScope*>(controllerPort2.device);
  scope->x = 3;
  scope->turbo = true;
  controllerPort2.connect(DeviceID::SuperScope);
  // connect() replaces the device, so the earlier pointer must not be used again.
  scope = static_cast<SuperScope*>(controllerPort2.device);
  EXPECT_EQ(scope->x, 128);
  EXPECT_FALSE(scope->turbo);

  controllerPort1.connect(DeviceID::Mouse);
  controllerPort1.latch(true);
  // A read with the latch high steps the mouse from speed 0 to 1, which leaves a state for the
  // reconnection to reset.
  controllerPort1.data();
  EXPECT_EQ(static_cast<Mouse*>(controllerPort1.device)->speed, 1u);
  controllerPort1.connect(DeviceID::Mouse);
  EXPECT_EQ(static_cast<Mouse*>(controllerPort1.device)->speed, 0u);
}

TEST_F(PortTest, AnEmptyPortReadsZero) {
  controllerPort1.connect(DeviceID::Gamepad);
  controllerPort1.unload();
  EXPECT_EQ(controllerPort1.device, nullptr);
  uint16_t pixel = 0x1234;
  // Port 1 has been unloaded and port 2 was not connected in this test, so each call has to cope
  // with a null device.
  for(auto* port : {&controllerPort1, &controllerPort2}) {
    port->latch(true);
    port->latch(false);
    EXPECT_EQ(port->data(), 0);
    port->latchPointer();
    port->draw(&pixel, 2, 1, 1);
  }
  EXPECT_EQ(pixel, 0x1234);
  EXPECT_TRUE(host.takePolls().empty());

  // Here a plain Controller is plugged in, a different path from the null device above with the
  // same reading of 0.
  controllerPort1.connect(DeviceID::None);
  EXPECT_EQ(controllerPort1.data(), 0);
  EXPECT_TRUE(host.takePolls().empty());
}

TEST_F(PortTest, PowerNumbersThePortForTheDevicesItBuilds) {
  controllerPort1.power(PortID::ControllerPort1);
  controllerPort2.power(PortID::ControllerPort2);
  controllerPort1.connect(DeviceID::Gamepad);
  controllerPort2.connect(DeviceID::Gamepad);
  strobe(*controllerPort1.device);
  strobe(*controllerPort2.device);
  auto polls = host.takePolls();
  // Twelve buttons for each of two pads, with port 1's pad strobed first.
  ASSERT_EQ(polls.size(), 24u);
  EXPECT_EQ(polls.front().port, 0u);
  EXPECT_EQ(polls.back().port, 1u);
}

// Even connected devices add no bytes, so a pad's counter or a gun's position is not carried by a
// save state.
TEST_F(PortTest, SaveStatesHoldNothingOfThePorts) {
  controllerPort1.connect(DeviceID::Gamepad);
  controllerPort2.connect(DeviceID::Justifiers);
  molv::serializer size;
  controllerPort1.serialize(size);
  controllerPort2.serialize(size);
  expansionPort.serialize(size);
  EXPECT_EQ(size.size(), 0u);

  molv::serializer save(16);
  controllerPort1.serialize(save);
  controllerPort2.serialize(save);
  EXPECT_EQ(save.size(), 0u);
}

// Only port 2's device draws on the picture; a light gun in port 1 (which
// the device lists do not offer) never gets a frame or a frame's aim.
TEST_F(PortTest, Port2GivesThePictureProcessorTheCursorOfALightGun) {
  for(uint32_t id : {DeviceID::SuperScope, DeviceID::Justifier, DeviceID::Justifiers}) {
    controllerPort2.connect(id);
    ASSERT_TRUE(bool(ppu.links.drawCursor)) << id;
    std::vector<uint16_t> frame(256 * 240, 0x1234);
    ppu.links.drawCursor(frame.data(), 512, 256, 240);
    // The start row 120 is scaled to the frame: 120 x 240 / 225 = 128. The column is 128, or 112
    // for gun 1 of a chained pair, as 256 pixels need no scaling.
    EXPECT_EQ(frame[128 * 256 + (id == DeviceID::Justifiers ? 112 : 128)], 0x03e0) << id;
  }
  controllerPort2.connect(DeviceID::Gamepad);
  EXPECT_FALSE(bool(ppu.links.drawCursor));
  controllerPort2.connect(DeviceID::SuperScope);
  controllerPort2.unload();
  EXPECT_FALSE(bool(ppu.links.drawCursor));

  SuperFamicom::system.loaded = true;
  controllerPort1.connect(DeviceID::SuperScope);
  controllerPort2.connect(DeviceID::Gamepad);
  EXPECT_FALSE(bool(ppu.links.drawCursor));
  controllerPort2.latchPointer();
  EXPECT_TRUE(latches.empty());
  EXPECT_EQ(static_cast<SuperScope*>(controllerPort1.device)->x, 128);
}

using IOBitTest = Console;

// Port 1 reads bit 6 and port 2 bit 7, through the pointer to `ioPort` held in the links. 0x3f
// sets all the other bits and must raise neither; the expansion port has no line and reads false.
TEST_F(IOBitTest, EachPortHasItsOwnLineInWRIO) {
  struct Case { uint8_t io; bool port1, port2; };
  const Case cases[] = {{0x00, false, false}, {0x40, true, false}, {0x80, false, true}, {0xc0, true, true}, {0x3f, false, false}};
  Controller one(PortID::ControllerPort1), two(PortID::ControllerPort2), other(PortID::ExpansionPort);
  for(auto& c : cases) {
    ioPort = c.io;
    EXPECT_EQ(one.iobit(), c.port1) << int(c.io);
    EXPECT_EQ(two.iobit(), c.port2) << int(c.io);
    EXPECT_FALSE(other.iobit());
  }
}

// Driving the line is a write of $4201 through the bus, so the S-CPU sees
// it exactly as a game's own write (and latches the counters on port 2's
// falling edge).
TEST_F(IOBitTest, DrivingTheLineWritesWRIOThroughTheBus) {
  // Static, so the handler below can reach it without a capture; it is cleared because it would
  // outlive a repeated run.
  static std::vector<std::pair<uint32_t, uint8_t>> writes;
  writes.clear();
  bus.map([](unsigned int, unsigned char data) -> unsigned char { return data; },
          [](unsigned int address, unsigned char data) { writes.push_back({address, data}); },
          "00:4201", 0, 0, 0);

  Controller one(PortID::ControllerPort1), two(PortID::ControllerPort2), other(PortID::ExpansionPort);
  // The handler only records, so this byte stays 0xa5 and each write is worked out from it: bit 6
  // set gives 0xe5, bit 7 cleared gives 0x25. Driving a line to its present level still writes,
  // and the expansion port writes nothing.
  ioPort = 0xa5;
  one.iobit(true);
  one.iobit(false);
  two.iobit(true);
  two.iobit(false);
  other.iobit(true);
  other.iobit(false);
  // The bus is reset once per suite, not per test, so the recording handler would otherwise stay
  // mapped for later tests.
  bus.unmap("00:4201");
  EXPECT_EQ(writes, (std::vector<std::pair<uint32_t, uint8_t>>{
    {0x4201, 0xe5}, {0x4201, 0xa5}, {0x4201, 0xa5}, {0x4201, 0x25},
  }));
}

}
