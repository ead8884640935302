#pragma once

// The per-mode layer formats and priorities that both renderers' $2105 and
// $2133 writes derive: for each background its tile format and the priority
// values of its tiles with priority bit 0 and 1, and the objects' priority
// values by object priority 0-3. A larger value is nearer the viewer.
//
// A layer that the mode does not draw keeps its priority values, and Mode 7
// keeps background 1's second one: keep0 / keep1 say which values stay.

#include <cstdint>

#include <superfamicom/ppu/objects.hpp>

namespace SuperFamicom {

struct VideoMode {
  struct Layer {
    uint8_t tileMode;
    uint8_t priority[2];
    bool keep0;
    bool keep1;

    // Applies this entry to a layer's fields.
    auto apply(uint8_t& mode, uint8_t (&values)[2]) const -> void {
      mode = tileMode;
      if(!keep0) values[0] = priority[0];
      if(!keep1) values[1] = priority[1];
    }
  };

  Layer layer[4];
  uint8_t object[4];
  bool valid;  // false for a mode above 7: nothing changes

  static constexpr auto select(uint32_t bgMode, bool bg3Priority, bool extBackground) -> VideoMode {
    using namespace TileMode;
    constexpr Layer off{Inactive, {0, 0}, true, true};
    auto on = [](uint8_t mode, uint8_t low, uint8_t high) { return Layer{mode, {low, high}, false, false}; };
    switch(bgMode) {
    case 0: return {{on(BPP2, 8, 11), on(BPP2, 7, 10), on(BPP2, 2, 5), on(BPP2, 1, 4)}, {3, 6, 9, 12}, true};
    case 1:
      if(!bg3Priority) return {{on(BPP4, 6, 9), on(BPP4, 5, 8), on(BPP2, 1, 3), off}, {2, 4, 7, 10}, true};
      return {{on(BPP4, 5, 8), on(BPP4, 4, 7), on(BPP2, 1, 10), off}, {2, 3, 6, 9}, true};
    case 2: return {{on(BPP4, 3, 7), on(BPP4, 1, 5), off, off}, {2, 4, 6, 8}, true};
    case 3: return {{on(BPP8, 3, 7), on(BPP4, 1, 5), off, off}, {2, 4, 6, 8}, true};
    case 4: return {{on(BPP8, 3, 7), on(BPP2, 1, 5), off, off}, {2, 4, 6, 8}, true};
    case 5: return {{on(BPP4, 3, 7), on(BPP2, 1, 5), off, off}, {2, 4, 6, 8}, true};
    case 6: return {{on(BPP4, 2, 5), off, off, off}, {1, 3, 4, 6}, true};
    case 7:
      if(!extBackground) return {{{TileMode::Mode7, {2, 0}, false, true}, off, off, off}, {1, 3, 4, 5}, true};
      return {{{TileMode::Mode7, {3, 0}, false, true}, on(TileMode::Mode7, 1, 5), off, off}, {2, 4, 6, 7}, true};
    }
    return {{off, off, off, off}, {0, 0, 0, 0}, false};
  }
};

}
