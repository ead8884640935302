#include <processor/spc700/spc700.hpp>

#include <molv/serializer.hpp>

namespace Processor {

auto SPC700::readDisassembler(uint16_t) -> uint8_t {
  return 0;
}

// The owning chip loads the reset vector afterwards.
auto SPC700::power() -> void {
  r.pc = 0x0000;
  r.a = 0x00;
  r.x = 0x00;
  r.y = 0x00;
  r.s = 0xef;
  r.p = 0x02;
  waiting = false;
  stopped = false;
}

// A then Y is the little-endian YA word.
auto SPC700::serialize(molv::serializer& s) -> void {
  s.integer(r.pc);
  s.integer(r.a);
  s.integer(r.y);
  s.integer(r.x);
  s.integer(r.s);
  s.boolean(r.p.c);
  s.boolean(r.p.z);
  s.boolean(r.p.i);
  s.boolean(r.p.h);
  s.boolean(r.p.b);
  s.boolean(r.p.p);
  s.boolean(r.p.v);
  s.boolean(r.p.n);
  s.boolean(waiting);
  s.boolean(stopped);
}

}
