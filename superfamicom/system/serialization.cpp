// Save states: the header, the components in their fixed order, and the
// runs that bring every thread to a clean stopping point first.
//
// A synchronized state holds component fields only: loading it powers the
// machine on and every thread starts again at its entry loop. An
// unsynchronized one is taken wherever the threads are suspended and also
// carries each thread's raw memory block; those bytes hold addresses of this
// process, so such a state is loaded only when the caller vouches for it.
//
// A state from outside must fit the running console: thread rates and the
// values that describe its make-up (VRAM size, chip versions) must be its
// own, or the state is refused and the machine left as it was; counters
// that bound how long a loop runs are brought back into range.

#include <cstring>
#include <initializer_list>

#include <emulator/emulator.hpp>
#include <lomvar/lomvar.hpp>
#include <superfamicom/cartridge/cartridge.hpp>
#include <superfamicom/controller/controller-port.hpp>
#include <superfamicom/coprocessor/armdsp/armdsp.hpp>
#include <superfamicom/coprocessor/bsmemory/bsmemory.hpp>
#include <superfamicom/coprocessor/cx4/cx4.hpp>
#include <superfamicom/coprocessor/dsp1/dsp1.hpp>
#include <superfamicom/coprocessor/dsp2/dsp2.hpp>
#include <superfamicom/coprocessor/dsp4/dsp4.hpp>
#include <superfamicom/coprocessor/epsonrtc/epsonrtc.hpp>
#include <superfamicom/coprocessor/event/event.hpp>
#include <superfamicom/coprocessor/hitachidsp/hitachidsp.hpp>
#include <superfamicom/coprocessor/mcc/mcc.hpp>
#include <superfamicom/coprocessor/necdsp/necdsp.hpp>
#include <superfamicom/coprocessor/obc1/obc1.hpp>
#include <superfamicom/coprocessor/rvx1/rvx1.hpp>
#include <superfamicom/coprocessor/sa1/sa1.hpp>
#include <superfamicom/coprocessor/sdd1/sdd1.hpp>
#include <superfamicom/coprocessor/sharprtc/sharprtc.hpp>
#include <superfamicom/coprocessor/spc7110/spc7110.hpp>
#include <superfamicom/coprocessor/st0010/st0010.hpp>
#include <superfamicom/coprocessor/sufamiturbo/sufamiturbo.hpp>
#include <superfamicom/coprocessor/superfx/superfx.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/dsp/dsp.hpp>
#include <superfamicom/icd/icd.hpp>
#include <superfamicom/expansion/expansion.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/smp/smp.hpp>
#include <superfamicom/system/chips.hpp>
#include <superfamicom/system/configuration.hpp>
#include <superfamicom/system/random.hpp>
#include <superfamicom/system/serialization.hpp>
#include <superfamicom/system/system.hpp>

namespace SuperFamicom {

auto StateHeader::hasVersion(const molv::string& text) const -> bool {
  uint32_t length = 0;
  while(length < sizeof version && version[length]) length++;
  return length == text.size() && memcmp(version, text.data(), length) == 0;
}

auto StateHeader::setVersion(const molv::string& text) -> void {
  memset(version, 0, sizeof version);
  memcpy(version, text.data(), text.size() < sizeof version ? text.size() : sizeof version);
}

auto System::serializeInit(bool synchronize) -> uint32_t {
  molv::serializer s;
  StateHeader header;
  header.serialize(s);
  serializeAll(s, synchronize);
  return s.size();
}

auto System::serializeAll(molv::serializer& s, bool synchronize) -> void {
  random.serialize(s);
  cartridge.serialize(s);
  cpu.serialize(s);
  smp.serialize(s);
  ppu.serialize(s);
  dsp.serialize(s);
  forEachPresentChip([&](const Chip& chip) { chip.serialize(s); });
  controllerPort1.serialize(s);
  controllerPort2.serialize(s);
  expansionPort.serialize(s);

  if(!synchronize) {
    cpu.serializeStack(s);
    smp.serializeStack(s);
    ppu.serializeStack(s);
    for(auto* coprocessor : cpu.coprocessors) coprocessor->serializeStack(s);
  }
}

auto System::serialize(bool synchronize) -> molv::serializer {
  if(!lomvar_serializable()) synchronize = true;
  if(!loaded || !serializeSize[synchronize]) return {};
  molv::serializer s(serializeSize[synchronize]);
  if(!serialize(s, synchronize)) return {};
  return s;
}

auto System::serialize(molv::serializer& s, bool synchronize) -> bool {
  if(!lomvar_serializable()) synchronize = true;
  if(!loaded) return false;
  uint32_t size = serializeSize[synchronize];
  if(!size || s.capacity() != size) return false;
  if(synchronize && !runToSave()) return false;

  s.setMode(molv::serializer::Save);
  StateHeader header;
  header.size = size;
  header.setVersion(Emulator::StateVersion);
  header.synchronize = synchronize;
  header.fastPPU = fastPPU;
  header.serialize(s);
  serializeAll(s, synchronize);
  return true;
}

auto System::unserialize(molv::serializer& s, bool madeHere) -> bool {
  if(!loaded || !powered() || s.mode() != molv::serializer::Load) return false;
  s.setMode(molv::serializer::Load);
  // Nothing is read past what the buffer really holds.
  if(s.capacity() < StateHeader::Size) return false;

  StateHeader header;
  header.serialize(s);
  bool synchronize = header.synchronize != 0;
  if(header.signature != StateHeader::Signature) return false;
  if(header.size != serializeSize[synchronize] || header.size != s.capacity()) return false;
  if(!header.hasVersion(Emulator::StateVersion)) return false;
  if(bool(header.fastPPU) != fastPPU) return false;
  if(!synchronize && !madeHere) return false;
  // The power-on of a synchronized load takes the renderer from the options;
  // a changed option would read this state into the other renderer's layout.
  if(synchronize && configuration.hacks.ppu.fast != fastPPU) return false;

  // A state from outside may still be refused by its fields. The machine as
  // it was waits aside, thread memory and all, until the load has passed;
  // states made here are trusted and skip that copy. The first refused
  // field ends the reading (the serializer changes nothing after it).
  lomvar_thread active = scheduler.active;
  if(!madeHere) {
    if(rollback.capacity() != serializeSize[0]) rollback = molv::serializer(serializeSize[0]);
    rollback.setMode(molv::serializer::Save);
    serializeAll(rollback, false);
  }

  if(synchronize) power(false);
  serializeAll(s, synchronize);
  limitClocks();
  if(!s.refused() || madeHere) return !s.refused();

  rollback.setMode(molv::serializer::Load);
  serializeAll(rollback, false);
  scheduler.active = active;
  return false;
}

// Every clock counts relative to the S-CPU's time, in master clocks times
// the thread's rate (the picture counts plain master clocks). No genuine
// state holds one further than a frame away; a damaged one would keep a
// thread running, or waiting, for hours.
auto System::limitClocks() -> void {
  constexpr int64_t FrameClocks = 313 * 1368;  // the longest frame there is
  cpu.limitClock(FrameClocks * cpu.frequency);
  smp.limitClock(FrameClocks * smp.frequency);
  ppu.limitClock(FrameClocks);
  for(auto* coprocessor : cpu.coprocessors) coprocessor->limitClock(FrameClocks * coprocessor->frequency);
  // The S-DSP's lead over the sound CPU, in the sound CPU's own units.
  int64_t apuFrame = cpu.frequency ? FrameClocks * smp.frequency / cpu.frequency + 1 : 0;
  if(dsp.clock < -apuFrame) dsp.clock = -apuFrame;
  if(dsp.clock > apuFrame) dsp.clock = apuFrame;
}

namespace {

// Hand-backs to the S-CPU that one save may skip: a whole picture line is
// some seven hundred, an instruction a few.
constexpr uint32_t RunAheadBudget = 1 << 20;

// Brings threads to their report points, counting the enter steps and
// keeping the threads known to rest there: each report adds the thread
// that made it; a report after a switch between components, which may have
// moved any thread off its point, leaves only that one.
struct Settler {
  static constexpr uint32_t Capacity = 32;

  // One enter of the active thread; false past the limit.
  auto step() -> bool {
    if(steps >= limit) return false;
    steps++;
    forget(scheduler.active);
    scheduler.enter();
    switched |= scheduler.event == Scheduler::Event::Desynchronized;
    // A frame that ends on the way is finished and shown like any other;
    // the S-CPU leaves for it in the middle of a step.
    if(scheduler.event == Scheduler::Event::Frame) {
      system.frameEvent();
      forget(scheduler.active);
      return true;
    }
    if(scheduler.event == Scheduler::Event::Desynchronized) count = 0;
    if(count < Capacity) resting[count++] = scheduler.active;
    return true;
  }

  auto rests(lomvar_thread thread) const -> bool {
    for(uint32_t n = 0; n < count; n++) {
      if(resting[n] == thread) return true;
    }
    return false;
  }

  auto forget(lomvar_thread thread) -> void {
    for(uint32_t n = 0; n < count; n++) {
      if(resting[n] == thread) resting[n--] = resting[--count];
    }
  }

  // |thread| to its report point. The S-CPU goes on from wherever the
  // threads were left, in the usual interleaving: it may be waiting in the
  // middle of an instruction for a chip to catch up. Any other thread is
  // entered itself and runs ahead of the S-CPU to the end of its step.
  auto park(const Thread& thread) -> bool {
    if(!thread.thread) return true;
    while(!rests(thread.thread)) {
      scheduler.parking = thread.thread;
      if(&thread != scheduler.reference) scheduler.active = thread.thread;
      if(!step()) return false;
    }
    return true;
  }

  // Every thread of the machine rests at its report point.
  auto allRest(const molv::vector<Thread*>& coprocessors, std::initializer_list<const Thread*> threads) const -> bool {
    for(auto* thread : threads) {
      if(thread->thread && !rests(thread->thread)) return false;
    }
    for(auto* coprocessor : coprocessors) {
      if(coprocessor->thread && !rests(coprocessor->thread)) return false;
    }
    return true;
  }

  uint32_t limit = 0;
  uint32_t steps = 0;
  bool switched = false;  // a report after a switch since this was cleared
  lomvar_thread resting[Capacity] = {};
  uint32_t count = 0;
};

}

auto System::runToSave() -> bool {
  auto method = configuration.system.serialization.method;
  // These two games talk between the processors so tightly that only the
  // strict method finds a point where all of them rest.
  auto& title = cartridge.game.title;
  if(title == "Star Ocean" || title == "TALES OF PHANTASIA") method = "Strict";

  scheduler.mode = Scheduler::Mode::Synchronize;
  scheduler.runAhead = RunAheadBudget;
  bool synchronized = method == "Strict" ? runToSaveStrict() : runToSaveFast();
  scheduler.mode = Scheduler::Mode::Run;
  scheduler.parking = nullptr;
  scheduler.runAhead = 0;
  scheduler.active = cpu.thread;
  return synchronized;
}

// The S-CPU first, then each other thread; whichever switches happen on the
// way, the state is taken only once every thread rests at its point.
auto System::runToSaveFast() -> bool {
  Settler settler{synchronizeLimit};
  while(true) {
    if(!settler.park(cpu) || !settler.park(smp) || !settler.park(ppu)) return false;
    for(auto* coprocessor : cpu.coprocessors) {
      if(!settler.park(*coprocessor)) return false;
    }
    if(settler.allRest(cpu.coprocessors, {&cpu, &smp, &ppu})) return true;
  }
}

// Each thread in turn, in the order below, takes a step to its own stopping
// point; a switch between components on the way starts over, and then only
// the threads that it may have moved go again, so that none runs further
// and further ahead.
auto System::runToSaveStrict() -> bool {
  Settler settler{synchronizeLimit};
  const Thread* order[] = {&smp, &cpu, &smp, &ppu};
  for(bool first = true;; first = false) {
    settler.switched = false;
    auto settle = [&](const Thread& thread) {
      if(first) settler.forget(thread.thread);
      return settler.park(thread);
    };
    for(auto* thread : order) {
      if(!settle(*thread)) return false;
    }
    for(auto* coprocessor : cpu.coprocessors) {
      if(!settle(*coprocessor)) return false;
    }
    if(!settler.switched && settler.allRest(cpu.coprocessors, {&cpu, &smp, &ppu})) return true;
  }
}

}
