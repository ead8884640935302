/*
 * Bodies here fetch operand bytes, turn them into an address, then let readData load the value
 * that op receives; immediate forms take the value straight from the instruction stream. Call
 * order matters, because fetch advances PC and the idle calls place internal cycles between bus
 * accesses. Absolute and pointer operands find their high byte with next, while direct and stack
 * operands recompute a 16-bit offset for it.
 */
#pragma once

// Instructions that read a memory operand and hand it to an operation.

#include <processor/wdc65816/algorithms.hpp>

namespace Processor {

template<typename T, WDC65816::Operation<T> op>
auto WDC65816::instructionImmediateRead() -> void {
  if constexpr(sizeof(T) == 1) {
    lastCycle();
    // Only the low byte of data is replaced here; narrowing to T below discards whatever an
    // earlier instruction left above it.
    setLow(data, fetch());
  } else {
    setLow(data, fetch());
    lastCycle();
    setHigh(data, fetch());
  }
  (this->*op)(T(data));
}

template<typename T, WDC65816::Operation<T> op>
auto WDC65816::instructionAbsoluteRead() -> void {
  address = fetch();
  setHigh(address, fetch());
  setBank(address, r.b);
  (this->*op)(readData<T>(address, next(address)));
}

template<typename T, bool x8, WDC65816::Operation<T> op, WDC65816::Register index>
auto WDC65816::instructionAbsoluteIndexedRead() -> void {
  address = fetch();
  setHigh(address, fetch());
  // Must see the address before indexing. With an 8-bit index, base 0x12F0 plus 0x20 reaches page
  // 0x13 and costs a cycle, while plus 0x05 does not; a 16-bit index always pays.
  idleIfPage<x8>(uint16_t(address), r.*index);
  address = (uint32_t(r.b) << 16) + address + r.*index;
  (this->*op)(readData<T>(address, next(address)));
}

template<typename T, WDC65816::Operation<T> op, WDC65816::Register index>
auto WDC65816::instructionLongRead() -> void {
  address = fetch();
  setHigh(address, fetch());
  setBank(address, fetch());
  address = address + r.*index;
  (this->*op)(readData<T>(address, next(address)));
}

template<typename T, WDC65816::Operation<T> op>
auto WDC65816::instructionDirectRead() -> void {
  operand = fetch();
  idleIfDL();
  (this->*op)(readData<T>(directAddress(operand), directAddress(operand + 1)));
}

template<typename T, WDC65816::Operation<T> op, WDC65816::Register index>
auto WDC65816::instructionDirectIndexedRead() -> void {
  operand = fetch();
  idleIfDL();
  idle();
  // Indexing wraps at 16 bits before directAddress sees the offset.
  const uint16_t offset = operand + r.*index;
  (this->*op)(readData<T>(directAddress(offset), directAddress(offset + 1)));
}

template<typename T, WDC65816::Operation<T> op>
auto WDC65816::instructionIndirectRead() -> void {
  operand = fetch();
  idleIfDL();
  address = read(directAddress(operand));
  setHigh(address, read(directAddress(operand + 1)));
  // The pointer holds just 16 bits, so the data bank register supplies the rest.
  setBank(address, r.b);
  (this->*op)(readData<T>(address, next(address)));
}

template<typename T, WDC65816::Operation<T> op>
auto WDC65816::instructionIndexedIndirectRead() -> void {
  operand = fetch();
  idleIfDL();
  idle();
  const uint16_t offset = operand + r.x;
  address = read(directAddress(offset));
  setHigh(address, read(directAddress(offset + 1)));
  setBank(address, r.b);
  (this->*op)(readData<T>(address, next(address)));
}

template<typename T, bool x8, WDC65816::Operation<T> op>
auto WDC65816::instructionIndirectIndexedRead() -> void {
  operand = fetch();
  idleIfDL();
  address = read(directAddress(operand));
  setHigh(address, read(directAddress(operand + 1)));
  idleIfPage<x8>(uint16_t(address), r.y);
  address = (uint32_t(r.b) << 16) + address + r.y;
  (this->*op)(readData<T>(address, next(address)));
}

// The long pointer is read at D + offset without the emulation-mode page wrap.
template<typename T, WDC65816::Operation<T> op, WDC65816::Register index>
auto WDC65816::instructionIndirectLongRead() -> void {
  operand = fetch();
  idleIfDL();
  // The casts keep the pointer in bank 0: D 0xFFFF with operand 1 reads from 0x0000.
  address = read(uint16_t(r.d + operand));
  setHigh(address, read(uint16_t(r.d + operand + 1)));
  setBank(address, read(uint16_t(r.d + operand + 2)));
  address = address + r.*index;
  (this->*op)(readData<T>(address, next(address)));
}

template<typename T, WDC65816::Operation<T> op>
auto WDC65816::instructionStackRead() -> void {
  operand = fetch();
  idle();
  (this->*op)(readData<T>(uint16_t(r.s + operand), uint16_t(r.s + operand + 1)));
}

template<typename T, WDC65816::Operation<T> op>
auto WDC65816::instructionIndirectStackRead() -> void {
  operand = fetch();
  idle();
  address = read(uint16_t(r.s + operand));
  setHigh(address, read(uint16_t(r.s + operand + 1)));
  idle();
  // Y is added after the pointer is loaded, and the sum may carry into the bank after B.
  address = (uint32_t(r.b) << 16) + address + r.y;
  (this->*op)(readData<T>(address, next(address)));
}

// BIT with an immediate operand changes only Z.
template<typename T>
auto WDC65816::instructionBitImmediate() -> void {
  if constexpr(sizeof(T) == 1) {
    lastCycle();
    operand = fetch();
  } else {
    operand = fetch();
    lastCycle();
    setHigh(operand, fetch());
  }
  // Narrowing A matters in the 8-bit form: A 0x0201 with operand 0x02 sets Z, because the high
  // byte is ignored.
  r.p.z = (T(r.a) & T(operand)) == 0;
}

}
