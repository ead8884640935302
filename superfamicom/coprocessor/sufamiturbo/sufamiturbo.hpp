#pragma once

// SuperFamicom::SufamiTurbo: one slot of the Sufami Turbo adapter, with the
// small cartridge's ROM and battery RAM and the host's id of its medium. No
// registers and no clock: the loader maps the memories straight onto the bus.

#include <cstdint>

#include <molv/serializer.hpp>
#include <superfamicom/memory/memory.hpp>

namespace SuperFamicom {

struct SufamiTurbo {
  auto power() -> void {}
  auto unload() -> void;
  // The RAM's bytes, as many as it holds.
  auto serialize(molv::serializer& s) -> void;

  uint32_t pathID = 0;
  ReadableMemory rom;
  WritableMemory ram;
};

extern SufamiTurbo sufamiturboA;
extern SufamiTurbo sufamiturboB;

}
