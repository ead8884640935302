#pragma once

// A save state from outside, loaded through the interface into a console
// running a game, then one frame. Whatever the bytes, the load is refused
// or the frame runs; and the game's own state loads after it and gives the
// console back exactly, so nothing of the hostile load stays.

#include <cstdlib>
#include <cstring>

#include "console.hpp"

namespace Fuzz {

// A part of a state where the fields of interest lie, among memories.
struct Window {
  uint32_t offset = 0, length = 0;
};

// A genuine state with a few bytes changed: the input is a list of patches
// of four bytes each, a 24-bit offset into the state and the byte to put
// there. Most of a state is memory, but every field is reached by a short
// input this way, where changing a whole state finds few of them. With a
// window, an offset with bit 23 set lands within it instead.
inline auto patched(const Bytes& genuine, const uint8_t* data, size_t size, Window window = {}) -> Bytes {
  Bytes state = genuine;
  for(size_t at = 0; at + 4 <= size && at < 4 * 64; at += 4) {
    uint32_t offset = data[at] | data[at + 1] << 8 | data[at + 2] << 16;
    if(window.length && offset & 0x800000) offset = window.offset + (offset & 0x7fffff) % window.length;
    state[offset % state.size()] = data[at + 3];
  }
  return state;
}

// The state loaded and a frame run when it is taken; then the genuine one.
inline auto loadThenRestore(const uint8_t* data, size_t size, const Bytes& genuine) -> void {
  auto& console = Console::instance();
  molv::serializer state(data, uint32_t(size));
  if(console.emulator.unserialize(state)) console.emulator.run();

  molv::serializer restore(genuine.data(), uint32_t(genuine.size()));
  if(!console.emulator.unserialize(restore)) abort();
  auto again = console.emulator.serialize(true);
  if(again.size() != genuine.size()) abort();
  if(memcmp(again.data(), genuine.data(), again.size()) != 0) abort();
}

// The same for the default game with the given renderer.
inline auto patchedState(const uint8_t* data, size_t size, bool fast) -> Bytes {
  auto& console = Console::instance();
  if(!console.ready(fast)) abort();
  return patched(console.genuine, data, size);
}

inline auto loadState(const uint8_t* data, size_t size, bool fast) -> void {
  auto& console = Console::instance();
  if(!console.ready(fast)) abort();
  loadThenRestore(data, size, console.genuine);
}

}
