/*
 * Each template builds its target from operand bytes and registers, in the indirect modes by way
 * of a pointer read from bank 0, and ends in writeData with the low and high byte addresses and
 * the value. The operand and address latches carry partial results between bus calls. Every fetch,
 * read and idle is a call to the host, so reordering them changes the instruction's timing.
 */
#pragma once

// Instructions that store a register (A, X, Y, or the zero register for STZ).

#include <processor/wdc65816/instruction-steps.hpp>

namespace Processor {

template<typename T, WDC65816::Register value>
auto WDC65816::instructionAbsoluteWrite() -> void {
  address = fetch();
  setHigh(address, fetch());
  setBank(address, r.b);
  writeData<T>(address, next(address), r.*value);
}

// Unlike the reads, an indexed store always spends the extra cycle.
template<typename T, WDC65816::Register value, WDC65816::Register index>
auto WDC65816::instructionAbsoluteIndexedWrite() -> void {
  address = fetch();
  setHigh(address, fetch());
  idle();
  // The index is added to the full 24-bit address, so a carry moves into the next bank: bank 0x7e,
  // address 0xffff and index 1 give 0x7f0000.
  address = (uint32_t(r.b) << 16) + address + r.*index;
  writeData<T>(address, next(address), r.*value);
}

template<typename T, WDC65816::Register index>
auto WDC65816::instructionLongWrite() -> void {
  address = fetch();
  setHigh(address, fetch());
  setBank(address, fetch());
  address = address + r.*index;
  writeData<T>(address, next(address), r.a);
}

template<typename T, WDC65816::Register value>
auto WDC65816::instructionDirectWrite() -> void {
  operand = fetch();
  idleIfDL();
  writeData<T>(directAddress(operand), directAddress(operand + 1), r.*value);
}

template<typename T, WDC65816::Register value, WDC65816::Register index>
auto WDC65816::instructionDirectIndexedWrite() -> void {
  operand = fetch();
  idleIfDL();
  idle();
  // With E set and D = 0x0200, operand 0xf0 plus index 0x20 is 0x0110, which directAddress wraps
  // to 0x0210; in native mode it is 0x0310.
  const uint16_t offset = operand + r.*index;
  writeData<T>(directAddress(offset), directAddress(offset + 1), r.*value);
}

template<typename T>
auto WDC65816::instructionIndirectWrite() -> void {
  operand = fetch();
  idleIfDL();
  address = read(directAddress(operand));
  // Each pointer byte goes through directAddress separately, so with E set, D = 0x0200 and operand
  // 0xff they come from 0x02ff and 0x0200.
  setHigh(address, read(directAddress(operand + 1)));
  setBank(address, r.b);
  writeData<T>(address, next(address), r.a);
}

template<typename T>
auto WDC65816::instructionIndexedIndirectWrite() -> void {
  operand = fetch();
  idleIfDL();
  idle();
  const uint16_t offset = operand + r.x;
  address = read(directAddress(offset));
  setHigh(address, read(directAddress(offset + 1)));
  setBank(address, r.b);
  writeData<T>(address, next(address), r.a);
}

template<typename T>
auto WDC65816::instructionIndirectIndexedWrite() -> void {
  operand = fetch();
  idleIfDL();
  address = read(directAddress(operand));
  setHigh(address, read(directAddress(operand + 1)));
  idle();
  address = (uint32_t(r.b) << 16) + address + r.y;
  writeData<T>(address, next(address), r.a);
}

template<typename T, WDC65816::Register index>
auto WDC65816::instructionIndirectLongWrite() -> void {
  operand = fetch();
  idleIfDL();
  address = read(uint16_t(r.d + operand));
  // The long pointer bypasses directAddress and its page wrap: D = 0x0200 and operand 0xff read
  // 0x02ff, 0x0300 and 0x0301.
  setHigh(address, read(uint16_t(r.d + operand + 1)));
  setBank(address, read(uint16_t(r.d + operand + 2)));
  address = address + r.*index;
  writeData<T>(address, next(address), r.a);
}

template<typename T>
auto WDC65816::instructionStackWrite() -> void {
  operand = fetch();
  idle();
  // S points at the next free byte, so operand 1 addresses the byte pushed last.
  writeData<T>(uint16_t(r.s + operand), uint16_t(r.s + operand + 1), r.a);
}

template<typename T>
auto WDC65816::instructionIndirectStackWrite() -> void {
  operand = fetch();
  idle();
  address = read(uint16_t(r.s + operand));
  setHigh(address, read(uint16_t(r.s + operand + 1)));
  idle();
  address = (uint32_t(r.b) << 16) + address + r.y;
  writeData<T>(address, next(address), r.a);
}

}
