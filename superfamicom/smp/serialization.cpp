// The sound CPU's 75-byte block of a save state. Fields narrower than a
// byte take one byte each; the boot ROM comes from the loaded file instead.

#include <superfamicom/smp/smp.hpp>

namespace SuperFamicom {

template<uint32_t Stage>
auto SMP::Timer<Stage>::serialize(molv::serializer& s) -> void {
  s.integer(divider);
  s.integer(toggle);
  s.integer(count);
  s.integer(output);
  s.boolean(line);
  s.boolean(enable);
  s.integer(target);
  // A divider past its wrap would count a long way round before the next edge.
  if(s.mode() == molv::serializer::Load) {
    if(divider >= Stage) divider = uint8_t(divider % Stage);
    toggle &= 1;
  }
}

template struct SMP::Timer<128>;
template struct SMP::Timer<16>;

auto SMP::serialize(molv::serializer& s) -> void {
  // The timers' pending steps are no part of the state: a save runs them
  // first, a load leaves none.
  if(s.mode() == molv::serializer::Load) timerClocks = 0;
  else updateTimers();
  Processor::SPC700::serialize(s);
  Thread::serialize(s);

  s.integer(reserved[0]);
  s.integer(reserved[1]);
  s.array(inputPorts);

  s.integer(timersDisable);
  s.integer(ramWritable);
  s.integer(ramDisable);
  s.integer(timersEnable);
  s.integer(ramWaitSelect);
  s.integer(internalWaitSelect);
  s.integer(bootROMEnable);

  s.integer(dspAddress);
  s.array(outputPorts);
  s.array(aux);

  timer0.serialize(s);
  timer1.serialize(s);
  timer2.serialize(s);
}

}
