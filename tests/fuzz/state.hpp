#pragma once

// A save state from outside, loaded through the interface into a console
// running a game, then (for some) one frame. Whatever the bytes, the load is
// refused and leaves the machine exactly as it was, or the state is taken
// and the machine is put back exactly, so nothing of the hostile load stays.

#include <cstdlib>
#include <cstring>

#include <superfamicom/system/system.hpp>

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
inline auto patched(const Bytes& genuine, const uint8_t* data, size_t size, Window window = {}) -> const Bytes& {
  // One buffer from input to input: a state is a few hundred KiB.
  static Bytes state;
  state.assign(genuine.begin(), genuine.end());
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
// the hostile one, instead of two. The serializers keep their buffers from
// input to input.
struct Snapshot {
  uint64_t boots = ~0ull;
  const Bytes* genuine = nullptr;
  Bytes genuineCopy;
  molv::serializer machine;  // Load: the kept machine
  molv::serializer check;    // Save: the machine now, to compare with it
  molv::serializer input;    // Load: the state from outside
  uint32_t accepted = 0;
};

inline auto equal(const molv::serializer& state, const molv::serializer& bytes) -> bool {
  return state.capacity() == bytes.capacity() && memcmp(state.data(), bytes.data(), bytes.capacity()) == 0;
}

// The machine now is the kept one, byte for byte.
inline auto unchanged(Snapshot& kept) -> bool {
  return SuperFamicom::system.serialize(kept.check, false) && equal(kept.check, kept.machine);
}

// The genuine state loads and gives the console back exactly.
inline auto loadGenuine(const Bytes& genuine) -> void {
  auto& console = Console::instance();
  molv::serializer restore(genuine.data(), uint32_t(genuine.size()));
  if(!console.emulator.unserialize(restore)) abort();
  auto again = console.emulator.serialize(true);
  if(again.size() != genuine.size() || memcmp(again.data(), genuine.data(), genuine.size())) abort();
}

// Taken anew whenever the console booted another game or the genuine state changed.
inline auto snapshot(const Bytes& genuine) -> Snapshot& {
  static Snapshot taken;
  auto& console = Console::instance();
  if(taken.boots == console.boots && taken.genuine == &genuine && taken.genuineCopy == genuine) return taken;
  loadGenuine(genuine);
  auto machine = console.emulator.serialize(false);
  if(!machine.size()) abort();
  taken.machine.load(machine.data(), machine.size());
  taken.check = molv::serializer(machine.size());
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
  kept.machine.setMode(molv::serializer::Load);
  if(!console.emulator.unserialize(kept.machine, true)) abort();
  kept.input.load(data, uint32_t(size));
  if(!console.emulator.unserialize(kept.input)) {
    if(!unchanged(kept)) abort();
    return;
  }
  // A frame costs many times the load: one accepted state in 32 runs one.
  uint32_t turn = kept.accepted++;
  if(turn % 32 == 0) console.emulator.run();
  if(turn % 64 == 0) {
    loadGenuine(genuine);
    kept.machine.setMode(molv::serializer::Load);
    if(!console.emulator.unserialize(kept.machine, true)) abort();
    if(!unchanged(kept)) abort();
  }
}

// The same for the default game with the given renderer.
inline auto patchedState(const uint8_t* data, size_t size, bool fast) -> const Bytes& {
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
