#include <cstring>

#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

namespace {
  // One staging area for every thread's raw stack.
  alignas(16) uint8_t stackStaging[Thread::StackSize];

  // Frequencies are whole hertz: truncated, and kept inside 32 bits.
  auto wholeHertz(double frequency) -> uint32_t {
    if(!(frequency > 0.0)) return 0;
    if(frequency >= 4294967295.0) return 0xffff'ffff;
    return uint32_t(frequency);
  }
}

auto Thread::create(lomvar_entry entry, double rate) -> void {
  if(!thread) thread = lomvar_create(StackSize, entry);
  else thread = lomvar_derive(thread, StackSize, entry);
  frequency = wholeHertz(rate);
  clock = 0;
}

auto Thread::serialize(molv::serializer& s) -> void {
  // The rate is the console's own, set at power: a state with another one
  // (a zero rate never hands back, a huge one runs for hours) is refused.
  uint32_t rate = frequency;
  s.integer(rate);
  if(rate != frequency) s.refuse();
  s.integer(clock);
}

auto Thread::limitClock(int64_t frame) -> void {
  if(clock < -frame) clock = -frame;
  if(clock > frame) clock = frame;
}

auto Thread::serializeStack(molv::serializer& s) -> void {
  bool running = false;
  if(s.mode() == molv::serializer::Save) {
    running = thread && thread == lomvar_active();
    if(thread) lomvar_copy(stackStaging, thread, StackSize);
    else memset(stackStaging, 0, StackSize);
  }
  s.array(stackStaging, StackSize);
  s.boolean(running);
  // A running thread's own stack is never overwritten under it; states are
  // loaded by the host, while every component thread is suspended.
  if(s.mode() == molv::serializer::Load && thread && thread != lomvar_active()) {
    lomvar_copy(thread, stackStaging, StackSize);
    if(running) scheduler.active = thread;
  }
}

}
