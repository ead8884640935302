/*
 * Gives the devices their access to the console: the I/O line, the beam counter latch and the
 * host's inputs.
 */
#include <superfamicom/controller/controller.hpp>

#include <emulator/platform.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/memory/bus.hpp>
#include <superfamicom/ppu/ppu.hpp>

namespace SuperFamicom {

constinit Controller::Links Controller::links = {
  &cpu.ioPort,
  &ppu.vblankLine,
  [](uint32_t x, uint32_t y) { ppu.latchCounters(x, y); },
};

namespace {
  // The I/O line of each port within $4201.
  auto ioMask(uint32_t port) -> uint8_t {
    if(port == PortID::ControllerPort1) return 0x40;
    if(port == PortID::ControllerPort2) return 0x80;
    return 0;
  }
}

auto Controller::iobit() const -> bool {
  // A port other than the two has mask 0 and reads as low.
  return *links.ioPort & ioMask(port);
}

auto Controller::iobit(bool level) -> void {
  uint8_t mask = ioMask(port);
  if(!mask) return;
  // Changes this port's bit alone: with 0xff stored, port 2 going low writes 0x7f.
  uint8_t value = uint8_t((*links.ioPort & ~mask) | (level ? mask : 0));
  bus.write(0x4201, value);
}

auto Controller::poll(uint32_t device, uint32_t input) const -> int16_t {
  return Emulator::platform->inputPoll(port, device, input);
}

}
