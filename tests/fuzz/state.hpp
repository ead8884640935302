#pragma once

// A save state from outside, loaded through the interface into a console
// running the default game, then one frame. Whatever the bytes, the load
// is refused or the frame runs; and the console's own state loads after it
// and gives the console back exactly, so nothing of the hostile load stays.

#include <cstdlib>
#include <cstring>

#include "console.hpp"

namespace Fuzz {

// The genuine state with a few bytes changed: the input is a list of
// patches of four bytes each, a 24-bit offset into the state and the byte
// to put there. Most of a state is memory, but every field is reached by
// a short input this way, where changing a whole state finds few of them.
inline auto patchedState(const uint8_t* data, size_t size, bool fast) -> Bytes {
  auto& console = Console::instance();
  if(!console.ready(fast)) abort();
  Bytes state = console.genuine;
  for(size_t at = 0; at + 4 <= size && at < 4 * 64; at += 4) {
    uint32_t offset = data[at] | data[at + 1] << 8 | data[at + 2] << 16;
    state[offset % state.size()] = data[at + 3];
  }
  return state;
}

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
