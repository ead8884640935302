#pragma once

// Headless::StateMoment: a synchronized save state and what the console
// that made it did next (one frame: its picture, then the machine's state),
// so that another console loading the state can be held to the same.
// Headless::roundTripState: a state loaded back into the console that made it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <headless/host.hpp>

namespace Headless {

struct StateMoment {
  std::vector<uint8_t> state;
  std::vector<uint16_t> picture;
  std::vector<uint8_t> after;
};

// |count| moments from a booted console: a save at the end of each frame,
// most of them after 1 to 4 saves more (each one brings every thread to its
// next rest, so the save falls some instructions later), then the frame.
// An empty state marks a save that failed.
auto recordStateMoments(Host& host, uint32_t count) -> std::vector<StateMoment>;

// Loads |moment| into |host| and runs the frame: what differs, if anything.
struct Replay {
  bool loaded = false;
  bool samePicture = false;
  bool sameMachine = false;
  // Empty when the replay matched; else the first thing that did not.
  auto fault() const -> std::string {
    if(!loaded) return "the state was refused";
    if(!samePicture) return "another picture";
    if(!sameMachine) return "another machine after the frame";
    return {};
  }
};
auto replayStateMoment(Host& host, const StateMoment& moment) -> Replay;

// How a console of a state test runs: its renderer, whether a coprocessor
// synchronizes only when it must, and the method that brings the threads to
// rest ("Fast" or "Strict").
struct StateOptions {
  bool fastPPU = true;
  bool delayedSync = true;
  const char* method = "Fast";
};
// The game started with those options and no entropy.
auto startForStates(Host& host, molv::vector<uint8_t> image, const molv::string& location, const StateOptions& options)
  -> bool;

// Both in one: |count| moments in a console that |boot| readies; once that
// console is gone, each of them replayed in a second one readied the same
// way and handed to |check| with that console. False when a boot failed.
auto replayInAnotherConsole(const std::function<bool (Host&)>& boot, uint32_t count,
  const std::function<void (uint32_t moment, const Replay&, Host&)>& check) -> bool;

// A state saved now (synchronized or raw), the console run |frames| frames
// and |observe|d; then the state loaded back (as it was saved) and saved
// again, and loaded once more and run the same frames. The host is left
// after that second run.
struct RoundTrip {
  bool saved = false;      // the state has bytes
  bool loaded = false;
  bool identical = false;  // saved again bit for bit
  bool reloaded = false;
  bool same = false;       // the same observed after the same frames
  std::vector<uint8_t> observed;  // after the first run
  // Empty when the round trip held; else the first thing that did not.
  auto fault() const -> std::string {
    if(!saved) return "the state is empty";
    if(!loaded) return "the state was refused";
    if(!identical) return "not bit-identical";
    if(!reloaded) return "the state was refused the second time";
    if(!same) return "not the same after the same frames";
    return {};
  }
};
auto roundTripState(Host& host, bool synchronize, uint32_t frames,
  const std::function<std::vector<uint8_t> ()>& observe) -> RoundTrip;

}
