#pragma once

// Headless::StateMoment: a synchronized save state and what the console
// that made it did next (one frame: its picture, then the machine's state),
// so that another console loading the state can be held to the same.

#include <cstdint>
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
};
auto replayStateMoment(Host& host, const StateMoment& moment) -> Replay;

}
