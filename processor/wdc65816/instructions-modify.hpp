/*
 * Memory forms build an address from fetched bytes and hand modifyData separate low-byte and
 * high-byte addresses, since direct operands step through directAddress while absolute ones carry
 * across banks; the register form applies op in place with no data access.
 */
#pragma once

// Read-modify-write instructions on a register or a memory operand.

#include <processor/wdc65816/algorithms.hpp>

namespace Processor {

template<typename T, WDC65816::Operation<T> op, WDC65816::Register reg>
auto WDC65816::instructionRegisterModify() -> void {
  idleOrRead();
  assign<T>(r.*reg, (this->*op)(T(r.*reg)));
}

template<typename T, WDC65816::Operation<T> op>
auto WDC65816::instructionAbsoluteModify() -> void {
  address = fetch();
  setHigh(address, fetch());
  setBank(address, r.b);
  modifyData<T, op>(address, next(address));
}

template<typename T, WDC65816::Operation<T> op>
auto WDC65816::instructionAbsoluteIndexedModify() -> void {
  address = fetch();
  setHigh(address, fetch());
  idle();
  // Assigning the first fetch cleared the bank bits, so B can be added. An index may carry onward:
  // B 0x12, operand 0xFFFF and X 1 give 0x130000.
  address = (uint32_t(r.b) << 16) + address + r.x;
  modifyData<T, op>(address, next(address));
}

template<typename T, WDC65816::Operation<T> op>
auto WDC65816::instructionDirectModify() -> void {
  operand = fetch();
  idleIfDL();
  modifyData<T, op>(directAddress(operand), directAddress(operand + 1));
}

template<typename T, WDC65816::Operation<T> op>
auto WDC65816::instructionDirectIndexedModify() -> void {
  operand = fetch();
  idleIfDL();
  idle();
  const uint16_t offset = operand + r.x;
  modifyData<T, op>(directAddress(offset), directAddress(offset + 1));
}

}
