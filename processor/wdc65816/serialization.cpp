// The core's 48-byte block of a save state, in declaration order.

#include <processor/wdc65816/wdc65816.hpp>

#include <molv/serializer.hpp>

namespace Processor {

// The 48 bytes are five 24-bit values at 4 each, seven 16-bit values, two single bytes and twelve
// flags: 20 + 14 + 2 + 12. Adding or dropping a call moves the fields after it.
auto WDC65816::serialize(molv::serializer& s) -> void {
  s.integer(r.pc);
  s.integer(r.a);
  s.integer(r.x);
  s.integer(r.y);
  s.integer(r.zero);
  s.integer(r.s);
  s.integer(r.d);
  s.integer(r.b);
  s.boolean(r.p.c);
  s.boolean(r.p.z);
  s.boolean(r.p.i);
  s.boolean(r.p.d);
  s.boolean(r.p.x);
  s.boolean(r.p.m);
  s.boolean(r.p.v);
  s.boolean(r.p.n);
  s.boolean(r.e);
  s.boolean(irq);
  s.boolean(waiting);
  s.boolean(stopped);
  s.integer(vector);
  s.integer(busAddress);
  s.integer(busData);
  s.integer(operand);
  s.integer(address);
  s.integer(data);
}

}
