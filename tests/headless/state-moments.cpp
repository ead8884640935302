/*
 * Checks save states by running a console on from them and comparing pictures and serialized
 * bytes. recordStateMoments captures what happens after each save, replayStateMoment repeats one
 * in any host, and replayInAnotherConsole joins the two across two hosts. roundTripState stays
 * within one host instead.
 */
#include <headless/state-moments.hpp>

#include <utility>

namespace Headless {

namespace {
  auto bytes(const molv::serializer& s) -> std::vector<uint8_t> {
    return {s.data(), s.data() + s.size()};
  }
}

auto recordStateMoments(Host& host, uint32_t count) -> std::vector<StateMoment> {
  std::vector<StateMoment> moments;
  for(uint32_t n = 0; n < count; n++) {
    bool saved = true;
    // The extra saves cycle through 0 to 4, so moment 7 follows two of them. One empty result
    // leaves moment.state empty, yet the frame still runs and is recorded.
    for(uint32_t k = 0; k < n % 5; k++) saved &= host.interface().serialize(true).size() != 0;
    StateMoment moment;
    if(saved) moment.state = bytes(host.interface().serialize(true));
    host.run(1);
    moment.picture = host.frame().pixels;
    moment.after = bytes(host.interface().serialize(true));
    moments.push_back(std::move(moment));
  }
  return moments;
}

auto replayStateMoment(Host& host, const StateMoment& moment) -> Replay {
  Replay replay;
  // Loading works on a copy, so the recorded moment cannot be altered by it.
  auto state = moment.state;
  molv::serializer load(state.data(), uint32_t(state.size()));
  replay.loaded = !state.empty() && host.interface().unserialize(load, false);
  if(!replay.loaded) return replay;
  host.run(1);
  replay.samePicture = host.frame().pixels == moment.picture;
  // A synchronized save moves the machine itself, so this must be the same kind of save that
  // produced moment.after.
  replay.sameMachine = bytes(host.interface().serialize(true)) == moment.after;
  return replay;
}

auto startForStates(Host& host, molv::vector<uint8_t> image, const molv::string& location, const StateOptions& options)
  -> bool {
  return host.start(std::move(image), location, {
    {"Hacks/PPU/Fast", options.fastPPU ? "true" : "false"},
    {"Hacks/Entropy", "None"},
    {"Hacks/Coprocessor/DelayedSync", options.delayedSync ? "true" : "false"},
    {"System/Serialization/Method", options.method},
  });
}

auto replayInAnotherConsole(const std::function<bool (Host&)>& boot, uint32_t count,
  const std::function<void (uint32_t moment, const Replay&, Host&)>& check) -> bool {
  std::vector<StateMoment> moments;
  {
    Host host;
    if(!boot(host)) return false;
    moments = recordStateMoments(host, count);
  }
  Host host;
  if(!boot(host)) return false;
  // A refused state reaches check with loaded false; it does not change the return value.
  for(uint32_t n = 0; n < moments.size(); n++) check(n, replayStateMoment(host, moments[n]), host);
  return true;
}

auto roundTripState(Host& host, bool synchronize, uint32_t frames,
  const std::function<std::vector<uint8_t> ()>& observe) -> RoundTrip {
  RoundTrip trip;
  auto saved = bytes(host.interface().serialize(synchronize));
  trip.saved = !saved.empty();
  if(!trip.saved) return trip;
  host.run(frames);
  trip.observed = observe();

  auto state = saved;
  molv::serializer load(state.data(), uint32_t(state.size()));
  // The second argument mirrors the save: false for a synchronized state, true for a raw one.
  trip.loaded = host.interface().unserialize(load, !synchronize);
  if(!trip.loaded) return trip;
  trip.identical = bytes(host.interface().serialize(synchronize)) == saved;

  // The second run starts from a fresh load, because the save just compared may have moved the
  // console on.
  state = saved;
  molv::serializer reload(state.data(), uint32_t(state.size()));
  trip.reloaded = host.interface().unserialize(reload, !synchronize);
  if(!trip.reloaded) return trip;
  host.run(frames);
  trip.same = observe() == trip.observed;
  return trip;
}

}
