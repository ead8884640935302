#pragma once

// A save state from outside, loaded through the interface into a console
// running the default game, then one frame. Whatever the bytes, the load
// is refused or the frame runs; and the console's own state loads after it
// and gives the console back exactly, so nothing of the hostile load stays.

#include <cstdlib>
#include <cstring>

#include "console.hpp"

namespace Fuzz {

inline auto loadState(const uint8_t* data, size_t size, bool fast) -> void {
  auto& console = Console::instance();
  if(!console.ready(fast)) abort();
  molv::serializer state(data, uint32_t(size));
  if(console.emulator.unserialize(state)) console.emulator.run();

  molv::serializer genuine(console.genuine.data(), uint32_t(console.genuine.size()));
  if(!console.emulator.unserialize(genuine)) abort();
  auto again = console.emulator.serialize(true);
  if(again.size() != console.genuine.size()) abort();
  if(memcmp(again.data(), console.genuine.data(), again.size()) != 0) abort();
}

}
