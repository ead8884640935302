#pragma once

// lomvar: cooperative threads on one operating-system thread.
//
// A thread is one memory block: its context record (saved stack pointer and
// non-volatile registers) at the start, its stack growing down from the end.
// The handle is the block's address, so copying the block copies the whole
// suspended thread. Nothing here is locked or atomic: every thread must be
// created and switched on the same operating-system thread.

#include <cstdint>

using lomvar_thread = void*;
using lomvar_entry = void (*)();

// Layout of the context record at the start of every block (byte offsets).
namespace lomvar {
  inline constexpr uint32_t StackPointer = 0;
  inline constexpr uint32_t RecordSize = 240;
  // Room the initial frame takes at the (16-byte rounded) end of a block:
  // entry address, lomvar_crash and the 32-byte register home area.
  inline constexpr uint32_t FrameSize = 48;
  // Handle of the built-in block that stands for the host thread.
  inline constexpr uint32_t HostBlockSize = 512;
}

// The running thread; the first call adopts the caller as the host.
auto lomvar_active() -> lomvar_thread;

// A new thread of |size| bytes that starts at |entry| (which never returns);
// null when the memory cannot be had.
auto lomvar_create(uint32_t size, lomvar_entry entry) -> lomvar_thread;

// A fresh thread in memory the caller supplies, usually the block of a thread
// no longer needed: whatever was suspended there is abandoned, not unwound.
// Null memory gives null.
auto lomvar_derive(void* memory, uint32_t size, lomvar_entry entry) -> lomvar_thread;

// Releases a block made by lomvar_create.
auto lomvar_delete(lomvar_thread thread) -> void;

// Suspends the caller and continues |thread|; returns when some thread
// switches back. Switching to the running thread returns at once.
auto lomvar_switch(lomvar_thread thread) -> void;

// 1: a suspended thread is captured by copying its block and restored by
// copying the bytes back into the same block (same process only: the copy
// holds absolute addresses).
auto lomvar_serializable() -> int;

// The return address under every entry function: a returning entry ends the
// process through the runtime's assertion failure. Written in assembly, as it
// is entered by a return rather than a call.
extern "C" [[noreturn]] void lomvar_crash();

// Copies |size| bytes of a thread block. Unlike memcpy it may read stack
// bytes that an address-sanitizing build has marked as out of bounds (the red
// zones around the locals of frames suspended inside the block).
auto lomvar_copy(void* target, const void* source, uint32_t size) -> void;
