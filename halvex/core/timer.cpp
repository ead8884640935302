/*
 * Builds the timer's peer and makes a new interval take effect by handing that peer its effective
 * enabled state again.
 */
#include <halvex/core/timer.hpp>

#include <halvex/core/backend.hpp>

namespace halvex {

mTimer::mTimer() { mObject::state.enabled = false; }

auto mTimer::allocate() -> pObject* { return backend().create(*this); }

auto mTimer::setInterval(uint32_t interval) -> mTimer& {
  state.interval = interval;
  if(auto peer = peerAs<pTimer>()) peer->setEnabled(effectiveEnabled(enabled()));
  return *this;
}

}
