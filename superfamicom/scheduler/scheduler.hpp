#pragma once

// SuperFamicom::Scheduler: runs the console's component threads in lock-step
// by their clocks. There is no event queue: a component that needs another's
// output resumes it when that one's clock is behind (negative), and the other
// runs until it has caught up and resumes the S-CPU. The host enters the
// emulation and gets control back when a thread leaves: once per frame in Run
// mode, or at a clean point between two whole steps in Synchronize mode.
//
// Every component's entry loop is: synchronize(), then one step of its main.

#include <cstdint>

#include <lomvar/lomvar.hpp>
#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

struct Scheduler {
  enum class Mode : uint32_t { Run = 0, Synchronize = 1 };
  enum class Event : uint32_t { Frame = 0, Synchronized = 1, Desynchronized = 2 };

  // Host side: continues the active component thread; returns when one leaves.
  auto enter() -> void {
    host = lomvar_active();
    lomvar_switch(active);
  }

  // Component side: hands control back to the host, remembering the leaving
  // thread as the one that the next enter continues.
  auto leave(Event reason) -> void {
    event = reason;
    active = lomvar_active();
    lomvar_switch(host);
  }

  // Every switch from one component to another comes through here. The
  // thread that a save is bringing to its report point does not hand back
  // to the S-CPU: it runs ahead, to the end of its step, so that it rests
  // between two steps and no other thread moves meanwhile. A thread that
  // would never get there (a loop outside its steps) hands back again once
  // the save's budget is spent, and the save gives up at its step limit.
  auto resume(const Thread& component) -> void {
    if(mode == Mode::Synchronize) {
      if(&component == reference && parking && lomvar_active() == parking && runAhead) {
        runAhead--;
        return;
      }
      desynchronized = true;
    }
    lomvar_switch(component.thread);
  }

  // A hand-back that no save may skip: the calling thread is about to use
  // what the other one produces up to this moment (the SMP at its ports).
  auto wait(const Thread& component) -> void {
    if(mode == Mode::Synchronize) desynchronized = true;
    lomvar_switch(component.thread);
  }

  auto synchronizing() const -> bool { return mode == Mode::Synchronize; }

  // The report point of each entry loop: nothing in Run mode; in Synchronize
  // mode leaves with Synchronized, or with Desynchronized when any component
  // switch happened since the last report.
  auto synchronize() -> void {
    if(mode != Mode::Synchronize) return;
    if(desynchronized) {
      desynchronized = false;
      leave(Event::Desynchronized);
    } else {
      leave(Event::Synchronized);
    }
  }

  // resume with the S-CPU's thread: the shared copy that the chips' main
  // loops call once their clock is no longer negative.
  static auto resumeCPU() -> void;

  Mode mode = Mode::Run;
  Event event = Event::Frame;
  lomvar_thread host = nullptr;
  lomvar_thread active = nullptr;
  bool desynchronized = false;
  // Synchronize mode only: the thread that runs ahead to its report point,
  // and how many more hand-backs to the S-CPU the save may skip.
  lomvar_thread parking = nullptr;
  uint32_t runAhead = 0;

  // The S-CPU's thread record, the clock reference that resumeCPU continues;
  // the S-CPU sets it when it is constructed.
  Thread* reference = nullptr;
};

// Constant-initialised, so that any component's static construction may set
// the reference before or after this unit's.
extern constinit Scheduler scheduler;

}
