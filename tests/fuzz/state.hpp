#pragma once

// A save state from outside, loaded through the interface into a console
// running a game, then (for some) one frame. Whatever the bytes, the load is
// refused and leaves the machine exactly as it was, or the state is taken
// and the machine is put back exactly, so nothing of the hostile load stays.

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

// The machine as a genuine state leaves it, kept as an unsynchronized
// state: loading that takes a fraction of a synchronized load (no power-on,
// no run to a stopping point), so each input costs one synchronized load,
// the hostile one, instead of two.
struct Snapshot {
  uint64_t boots = ~0ull;
  const Bytes* genuine = nullptr;
  Bytes genuineCopy;
  Bytes machine;
  uint32_t accepted = 0;
};

inline auto equal(const molv::serializer& state, const Bytes& bytes) -> bool {
  return state.size() == bytes.size() && memcmp(state.data(), bytes.data(), bytes.size()) == 0;
}

// The genuine state loads and gives the console back exactly.
inline auto loadGenuine(const Bytes& genuine) -> void {
  auto& console = Console::instance();
  molv::serializer restore(genuine.data(), uint32_t(genuine.size()));
  if(!console.emulator.unserialize(restore)) abort();
  if(!equal(console.emulator.serialize(true), genuine)) abort();
}

// Taken anew whenever the console booted another game or the genuine state changed.
inline auto snapshot(const Bytes& genuine) -> Snapshot& {
  static Snapshot taken;
  auto& console = Console::instance();
  if(taken.boots == console.boots && taken.genuine == &genuine && taken.genuineCopy == genuine) return taken;
  loadGenuine(genuine);
  auto machine = console.emulator.serialize(false);
  if(!machine.size()) abort();
  taken.machine.assign(machine.data(), machine.data() + machine.size());
  taken.boots = console.boots, taken.genuine = &genuine, taken.genuineCopy = genuine;
  return taken;
}

// The state loaded into the machine as the snapshot holds it (other targets
// may have run it on); a refused one must leave the machine as it was, byte
// for byte. An accepted one runs a frame now and then; now and then, too,
// the genuine state is loaded over it, and the snapshot taken back must give
// the same machine, byte for byte.
inline auto loadThenRestore(const uint8_t* data, size_t size, const Bytes& genuine) -> void {
  auto& console = Console::instance();
  auto& kept = snapshot(genuine);
  molv::serializer restore(kept.machine.data(), uint32_t(kept.machine.size()));
  if(!console.emulator.unserialize(restore, true)) abort();
  molv::serializer state(data, uint32_t(size));
  if(!console.emulator.unserialize(state)) {
    if(!equal(console.emulator.serialize(false), kept.machine)) abort();
    return;
  }
  // A frame costs many times the load: one accepted state in 32 runs one.
  uint32_t turn = kept.accepted++;
  if(turn % 32 == 0) console.emulator.run();
  if(turn % 64 == 0) {
    loadGenuine(genuine);
    molv::serializer back(kept.machine.data(), uint32_t(kept.machine.size()));
    if(!console.emulator.unserialize(back, true)) abort();
    if(!equal(console.emulator.serialize(false), kept.machine)) abort();
  }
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
