#pragma once

// SuperFamicom::Controller: the device in one controller port, modelled as
// the serial shift register of the real controller. The game drives the
// latch line and clocks the data lines out one read at a time, through
// $4016/$4017 or the automatic joypad read. A device never reads host
// hardware: it asks for its inputs through the platform's inputPoll at fixed
// moments, and the host records and replays those answers in call order, so
// which inputs a device polls, in which order and when is part of the movie
// format. The base class is an empty port: both data lines read 0.

#include <cstdint>

#include <superfamicom/controller/device-id.hpp>

namespace SuperFamicom {

struct Controller {
  // What the devices reach outside their port: the S-CPU's I/O port ($4201
  // as last written; bit 6 is port 1's I/O line, bit 7 port 2's), the
  // picture processor's first vertical-blank line (225, or 240 with
  // overscan) and its counter latch. Bound to the console's components;
  // tests point them at their own.
  struct Links {
    const uint8_t* ioPort;
    const uint32_t* vblankLine;
    void (*latchCounters)(uint32_t x, uint32_t y);
  };
  static Links links;

  explicit Controller(uint32_t port) : port(port) {}
  Controller(const Controller&) = delete;
  auto operator=(const Controller&) -> Controller& = delete;
  virtual ~Controller() = default;

  // The next serial bits: bit 0 data line 1, bit 1 data line 2.
  virtual auto data() -> uint8_t { return 0; }
  // The level the game drives on the latch line.
  virtual auto latch(bool level) -> void { (void)level; }
  // Once a frame at the first vertical-blank line, port 2 only: light guns
  // aim and latch the beam counters here.
  virtual auto latchPointer() -> void {}
  // Overlay on the finished frame of 15-bit pixels; pitch in bytes.
  virtual auto draw(uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height) -> void {
    (void)data, (void)pitch, (void)width, (void)height;
  }

  // The port's I/O line as the game last set it.
  auto iobit() const -> bool;
  // Drives the I/O line by writing $4201 through the bus, so a port-2 device
  // that takes its line from high to low latches the beam counters.
  auto iobit(bool level) -> void;

  // PortID::ControllerPort1 or ControllerPort2.
  const uint32_t port;

protected:
  auto poll(uint32_t device, uint32_t input) const -> int16_t;
  auto vblankLine() const -> uint32_t { return *links.vblankLine; }
};

}
