#pragma once

// The port and device numbers shared by the emulator interface, the ports
// and the host: the port and device arguments of inputPoll and of the
// interface's connect. Recorded movies and settings store them, so they
// never change.

#include <cstdint>

namespace SuperFamicom {

namespace PortID {
  enum : uint32_t {
    ControllerPort1 = 0,
    ControllerPort2 = 1,
    ExpansionPort = 2,
  };
}

namespace DeviceID {
  enum : uint32_t {
    None = 0,
    Gamepad = 1,
    Mouse = 2,
    SuperMultitap = 3,
    SuperScope = 4,
    Justifier = 5,   // one gun
    Justifiers = 6,  // two chained guns
    Satellaview = 7,
    Device52kv = 8,  // offered for the expansion port; nothing behind it
  };
}

}
