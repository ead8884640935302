// Stack, flag, arithmetic and halt instructions.

#include <processor/spc700/spc700.hpp>

namespace Processor {

auto SPC700::instructionPush(uint8_t data) -> void {
  dummyRead();
  push(data);
  idle();
}

// POP changes no flag, not even for the accumulator.
auto SPC700::instructionPull(uint8_t& reg) -> void {
  dummyRead();
  idle();
  reg = pull();
}

auto SPC700::instructionPullFlags() -> void {
  dummyRead();
  idle();
  r.p = pull();
}

auto SPC700::instructionNoOperation() -> void {
  dummyRead();
}

auto SPC700::instructionFlagSet(bool& flag, bool value) -> void {
  dummyRead();
  flag = value;
}

auto SPC700::instructionInterruptSet(bool value) -> void {
  dummyRead();
  idle();
  r.p.i = value;
}

auto SPC700::instructionOverflowClear() -> void {
  dummyRead();
  r.p.h = false;
  r.p.v = false;
}

auto SPC700::instructionCarryComplement() -> void {
  dummyRead();
  idle();
  r.p.c = !r.p.c;
}

auto SPC700::instructionExchangeNibble() -> void {
  dummyRead();
  idle();
  idle();
  idle();
  r.a = uint8_t(r.a << 4 | r.a >> 4);
  r.p.z = r.a == 0;
  r.p.n = r.a & 0x80;
}

// Z and N come from the high byte only.
auto SPC700::instructionMultiply() -> void {
  dummyRead();
  for(int cycle = 0; cycle < 7; cycle++) idle();
  r.setYA(uint16_t(r.y * r.a));
  r.p.z = r.y == 0;
  r.p.n = r.y & 0x80;
}

// Y >= 2X means a quotient of ten bits or more (X = 0 included); the divider
// then yields its overflow values instead, so a zero divisor never divides.
// Smaller quotients of nine bits are cut to eight.
auto SPC700::instructionDivide() -> void {
  dummyRead();
  for(int cycle = 0; cycle < 10; cycle++) idle();
  unsigned dividend = r.ya();
  unsigned divisor = r.x;
  r.p.h = (r.y & 15) >= (divisor & 15);
  r.p.v = r.y >= divisor;
  if(r.y < divisor << 1) {
    r.a = uint8_t(dividend / divisor);
    r.y = uint8_t(dividend % divisor);
  } else {
    unsigned rest = dividend - (divisor << 9);
    r.a = uint8_t(255 - rest / (256 - divisor));
    r.y = uint8_t(divisor + rest % (256 - divisor));
  }
  r.p.z = r.a == 0;
  r.p.n = r.a & 0x80;
}

auto SPC700::instructionDecimalAdjustAdd() -> void {
  dummyRead();
  idle();
  if(r.p.c || r.a > 0x99) {
    r.a += 0x60;
    r.p.c = true;
  }
  if(r.p.h || (r.a & 15) > 9) r.a += 6;
  r.p.z = r.a == 0;
  r.p.n = r.a & 0x80;
}

auto SPC700::instructionDecimalAdjustSubtract() -> void {
  dummyRead();
  idle();
  if(!r.p.c || r.a > 0x99) {
    r.a -= 0x60;
    r.p.c = false;
  }
  if(!r.p.h || (r.a & 15) > 9) r.a -= 6;
  r.p.z = r.a == 0;
  r.p.n = r.a & 0x80;
}

// Nothing but power or a loaded state clears the flags: the loop runs two
// cycles per turn forever, and returns only to let a save state be taken.
auto SPC700::waitInstruction() -> void {
  waiting = true;
  while(waiting) {
    if(synchronizing()) return;
    dummyRead();
    idle();
  }
}

auto SPC700::stopInstruction() -> void {
  stopped = true;
  while(stopped) {
    if(synchronizing()) return;
    dummyRead();
    idle();
  }
}

}
