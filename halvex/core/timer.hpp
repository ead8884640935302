#pragma once

// A periodic timer: a root object, so it has a peer from its creation on,
// but it starts disabled and runs only once enabled.

#include <halvex/core/object.hpp>
#include <halvex/core/peer.hpp>

namespace halvex {

struct mTimer : mObject {
  mTimer();

  auto allocate() -> pObject* override;

  auto interval() const -> uint32_t { return state.interval; }
  // A running timer restarts at once with the new interval.
  auto setInterval(uint32_t interval = 0) -> mTimer&;
  auto onActivate(const molv::function<void()>& callback = {}) -> mTimer& { state.onActivate = callback; return *this; }
  auto doActivate() const -> void { if(state.onActivate) state.onActivate(); }

  struct State {
    uint32_t interval = 0;
    molv::function<void()> onActivate;
  } state;
};

struct pTimer : pObject {
  explicit pTimer(mTimer& reference) : pObject((mObject&)reference) {}
  auto self() const -> mTimer& { return (mTimer&)reference; }
};

}
