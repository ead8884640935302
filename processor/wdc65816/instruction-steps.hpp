#pragma once

// The bus steps that the instruction bodies are built from, and the width
// helpers that let one template body serve the 8-bit and the 16-bit form.
// Private to the core's own sources.

#include <processor/wdc65816/wdc65816.hpp>

namespace Processor::wdc65816 {

using u24 = molv::Unsigned<24>;

template<typename T> inline constexpr unsigned bits = sizeof(T) * 8;

template<typename T> constexpr auto negative(T value) -> bool { return value >> (bits<T> - 1) & 1; }

// An 8-bit value changes only the low byte of a 16-bit register.
template<typename T> inline auto assign(uint16_t& target, T value) -> void {
  if constexpr(sizeof(T) == 1) target = uint16_t((target & 0xff00) | value);
  else target = value;
}

inline auto setLow(u24& latch, uint8_t byte) -> void { latch = (uint32_t(latch) & 0xffff00) | byte; }
inline auto setHigh(u24& latch, uint8_t byte) -> void { latch = (uint32_t(latch) & 0xff00ff) | uint32_t(byte) << 8; }
inline auto setBank(u24& latch, uint8_t byte) -> void { latch = (uint32_t(latch) & 0x00ffff) | uint32_t(byte) << 16; }
inline auto low(uint32_t value) -> uint8_t { return uint8_t(value); }
inline auto high(uint32_t value) -> uint8_t { return uint8_t(value >> 8); }
inline auto bank(uint32_t value) -> uint8_t { return uint8_t(value >> 16); }

// The next byte of a 24-bit address; carries into the following bank.
inline auto next(uint32_t address) -> uint32_t { return (address + 1) & 0xffffff; }

// A new 16-bit offset within the bank of a 24-bit address.
inline auto withOffset(uint32_t address, uint32_t offset) -> uint32_t { return (address & 0xff0000) | uint16_t(offset); }

}

namespace Processor {

using namespace wdc65816;

inline auto WDC65816::fetch() -> uint8_t {
  uint32_t at = r.pc;
  // Only the offset counts up: fetching wraps within the program bank.
  r.pc = (at & 0xff0000) | uint16_t(at + 1);
  return read(at);
}

inline auto WDC65816::pull() -> uint8_t {
  r.s = r.e ? uint16_t((r.s & 0xff00) | uint8_t(r.s + 1)) : uint16_t(r.s + 1);
  return read(r.s);
}

// The 65816's newer stack instructions move the whole of S, even in
// emulation mode; fixStack puts S back into page 1 afterwards.
inline auto WDC65816::push16(uint8_t byte) -> void {
  write(r.s, byte);
  r.s--;
}

inline auto WDC65816::pull16() -> uint8_t {
  r.s++;
  return read(r.s);
}

inline auto WDC65816::fixStack() -> void {
  if(r.e) r.s = uint16_t(0x0100 | uint8_t(r.s));
}

// The last cycle of a two-cycle implied instruction: when an interrupt is
// about to be taken the processor reads the next opcode address instead.
inline auto WDC65816::idleOrRead() -> void {
  lastCycle();
  if(interruptPending()) read(r.pc);
  else idle();
}

inline auto WDC65816::idleIfDL() -> void {
  if(uint8_t(r.d)) idle();
}

template<bool x8>
inline auto WDC65816::idleIfPage(uint16_t base, uint16_t index) -> void {
  if(!x8 || (base & 0xff00) != (uint16_t(base + index) & 0xff00)) idle();
}

// The final access of a read: a 16-bit operand reads its high byte after lastCycle.
template<typename T>
inline auto WDC65816::readData(uint32_t lowAt, uint32_t highAt) -> T {
  if constexpr(sizeof(T) == 1) {
    lastCycle();
    setLow(data, read(lowAt));
  } else {
    setLow(data, read(lowAt));
    lastCycle();
    setHigh(data, read(highAt));
  }
  return T(data);
}

template<typename T>
inline auto WDC65816::writeData(uint32_t lowAt, uint32_t highAt, uint16_t value) -> void {
  if constexpr(sizeof(T) == 1) {
    lastCycle();
    write(lowAt, low(value));
  } else {
    write(lowAt, low(value));
    lastCycle();
    write(highAt, high(value));
  }
}

// Read, one internal cycle, write back; a 16-bit value is written high byte first.
template<typename T, WDC65816::Operation<T> op>
inline auto WDC65816::modifyData(uint32_t lowAt, uint32_t highAt) -> void {
  setLow(data, read(lowAt));
  if constexpr(sizeof(T) == 2) setHigh(data, read(highAt));
  idle();
  data = (this->*op)(T(data));
  if constexpr(sizeof(T) == 2) write(highAt, high(data));
  lastCycle();
  write(lowAt, low(data));
}

}
