#pragma once

// A console around the controller ports: the headless host answers
// inputPoll from its input table and records every call in order, as a
// movie would; the test is the S-CPU (its $4201 byte) and the picture
// processor (its first vertical-blank line and a counter latch that records
// each position).

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <headless/host.hpp>
#include <superfamicom/controller/controller-port.hpp>
#include <superfamicom/controller/controller.hpp>
#include <superfamicom/expansion/expansion.hpp>
#include <superfamicom/memory/bus.hpp>
#include <superfamicom/system/system.hpp>

namespace ControllerTest {

using namespace SuperFamicom;

using Poll = Headless::Host::Poll;

struct Latched {
  uint32_t x, y;
  auto operator==(const Latched&) const -> bool = default;
};

inline auto operator<<(std::ostream& out, const Latched& latched) -> std::ostream& {
  return out << "(" << latched.x << "," << latched.y << ")";
}

struct Console : ::testing::Test {
  static inline std::vector<Latched> latches;

  static auto SetUpTestSuite() -> void { bus.reset(); }

  auto SetUp() -> void override {
    host.keepPolls = true;
    savedLinks = Controller::links;
    Controller::links = {&ioPort, &vblankLine, [](uint32_t x, uint32_t y) { latches.push_back({x, y}); }};
    latches.clear();
    SuperFamicom::system.loaded = true;
  }

  auto TearDown() -> void override {
    controllerPort1.unload();
    controllerPort2.unload();
    expansionPort.unload();
    controllerPort1.power(PortID::ControllerPort1);
    controllerPort2.power(PortID::ControllerPort2);
    SuperFamicom::system.loaded = false;
    Controller::links = savedLinks;
  }

  // Reads n times; each character is one read's two data bits, '0'-'3'.
  static auto reads(Controller& device, uint32_t n) -> std::string {
    std::string result;
    for(uint32_t i = 0; i < n; i++) result += char('0' + device.data());
    return result;
  }

  // A latch pulse as the game gives it before reading a report.
  static auto strobe(Controller& device) -> void {
    device.latch(true);
    device.latch(false);
  }

  Headless::Host host;
  uint8_t ioPort = 0xff;
  uint32_t vblankLine = 225;

private:
  Controller::Links savedLinks{};
};

}
