#include <algorithm>

#include <superfamicom/ppu/dot/background-steps.hpp>
#include <superfamicom/ppu/ppu.hpp>

// The tile fetches of the dot schedule (main.cpp), done behind the beam
// with the registers and VRAM as they are for the whole stretch: only the
// S-CPU changes them, and it runs only once the stretch is done.

namespace SuperFamicom {

namespace {
  // A lores mode's fetches of one column: background 1-4, the plane pair
  // (Map for the map entry) and the phase; the rows and the dot-by-dot
  // fetches both read them.
  constexpr int8_t Map = -1;
  struct Fetch { uint8_t layer; int8_t pair; uint8_t phase; };
  constexpr Fetch Mode0[] = {{3, Map, 0}, {2, Map, 1}, {1, Map, 2}, {0, Map, 3}, {3, 0, 4}, {2, 0, 5}, {1, 0, 6}, {0, 0, 7}};
  constexpr Fetch Mode1[] = {{2, Map, 0}, {1, Map, 1}, {0, Map, 2}, {2, 0, 3}, {1, 0, 4}, {1, 1, 5}, {0, 0, 6}, {0, 1, 7}};
  constexpr Fetch Mode3[] = {{1, Map, 0}, {0, Map, 1}, {1, 0, 2}, {1, 1, 3}, {0, 0, 4}, {0, 1, 5}, {0, 2, 6}, {0, 3, 7}};

  // One fetch of a lores mode's column, dot by dot.
  inline auto fetchColumn(const Fetch& fetch, PPU::Background* const* layers, uint32_t dot) -> void {
    if(fetch.pair == Map) layers[fetch.layer]->fetchMapEntry(dot);
    else layers[fetch.layer]->fetchPlanes(uint32_t(fetch.pair), 0, dot);
  }
}

[[gnu::flatten]] auto PPU::alignBackgroundTiles() -> void {
  bg1.alignFirstTile();
  bg2.alignFirstTile();
  bg3.alignFirstTile();
  bg4.alignFirstTile();
}

// The fetch of dot |dot|, of the tile column under it, by the current mode.
// In modes 2, 4 and 6 phases 2 and 3 read the offset-per-tile entries that
// the next column's map fetches use.
template<uint32_t K> [[gnu::flatten]] auto PPU::fetchPhase(uint32_t dot) -> void {
  static_assert(K < 8);
  if(vcounter() == 0) return;
  PPU::Background* const layers[4] = {&bg1, &bg2, &bg3, &bg4};
  switch(io.bgMode) {
  case 0: return fetchColumn(Mode0[K], layers, dot);
  case 1: return fetchColumn(Mode1[K], layers, dot);
  case 2:
    if constexpr(K == 0) bg2.fetchMapEntry(dot);
    if constexpr(K == 1) bg1.fetchMapEntry(dot);
    if constexpr(K == 2) bg3.fetchOffsetEntry(0, dot);
    if constexpr(K == 3) bg3.fetchOffsetEntry(8, dot);
    if constexpr(K == 4) bg2.fetchPlanes(0, 0, dot);
    if constexpr(K == 5) bg2.fetchPlanes(1, 0, dot);
    if constexpr(K == 6) bg1.fetchPlanes(0, 0, dot);
    if constexpr(K == 7) bg1.fetchPlanes(1, 0, dot);
    return;
  case 3: return fetchColumn(Mode3[K], layers, dot);
  case 4:
    if constexpr(K == 0) bg2.fetchMapEntry(dot);
    if constexpr(K == 1) bg1.fetchMapEntry(dot);
    if constexpr(K == 2) bg3.fetchOffsetEntry(0, dot);
    if constexpr(K == 3) bg2.fetchPlanes(0, 0, dot);
    if constexpr(K >= 4) bg1.fetchPlanes(K - 4, 0, dot);
    return;
  case 5:
    if constexpr(K == 0) bg2.fetchMapEntry(dot);
    if constexpr(K == 1) bg1.fetchMapEntry(dot);
    if constexpr(K == 2) bg2.fetchPlanes(0, 0, dot);
    if constexpr(K == 3) bg2.fetchPlanes(0, 1, dot);
    if constexpr(K >= 4) bg1.fetchPlanes(K & 1, (K - 4) >> 1, dot);
    return;
  case 6:
    if constexpr(K == 0) bg2.fetchMapEntry(dot);
    if constexpr(K == 1) bg1.fetchMapEntry(dot);
    if constexpr(K == 2) bg3.fetchOffsetEntry(0, dot);
    if constexpr(K == 3) bg3.fetchOffsetEntry(8, dot);
    if constexpr(K >= 4) bg1.fetchPlanes(K & 1, (K - 4) >> 1, dot);
    return;
  }
  // Mode 7 fetches nothing here: its pixels read VRAM themselves.
}

// A lores line that has had no hires stretch draws no pixel ahead of the
// fetches: pixel call k (dot 29 + 2k) reads at most slot (k + 7) / 8, and
// column c's fetches end by dot 16c + 14. So no fetch writes a slot that a
// pixel still to draw reads, and each layer's fetches of the stretch can
// run as rows, a map entry before the planes of its slot. Offset-per-tile
// modes, where one layer's map fetch reads another's entries, and hires
// lines run dot by dot.
auto PPU::fetchTiles(uint32_t begin, uint32_t end) -> void {
  const bool aligns = begin <= 28 && 28 < end;
  if(vcounter() == 0) {
    if(aligns) alignBackgroundTiles();
    return;
  }
  const uint32_t mode = io.bgMode;
  const Fetch* fetches = mode == 0 ? Mode0 : mode == 1 ? Mode1 : mode == 3 ? Mode3 : nullptr;
  if((!fetches && mode != 7) || hiresSeen || firstPixelH != 58) return fetchInOrder(begin, end);
  Background* layers[4] = {&bg1, &bg2, &bg3, &bg4};
  for(uint32_t n = 0; fetches && n < 8; n++) {
    const Fetch& fetch = fetches[n];
    // Columns c with their dot 16c + 2K in the stretch.
    const uint32_t dot = 2 * fetch.phase;
    const uint32_t first = begin > dot ? (begin - dot + 15) / 16 : 0;
    const uint32_t last = end > dot ? std::min((end - dot + 15) / 16, 33u) : 0;
    if(first >= last) continue;
    if(fetch.pair == Map) layers[fetch.layer]->fetchMapRow(first, last);
    else layers[fetch.layer]->fetchPlaneRow(uint32_t(fetch.pair), first, last);
  }
  if(aligns) alignBackgroundTiles();
}

auto PPU::fetchInOrder(uint32_t begin, uint32_t end) -> void {
  for(uint32_t dot = begin; dot < end; dot++) {
    if(dot % 2 == 0 && dot <= 526) {
      switch(dot / 2 % 8) {
      case 0: fetchPhase<0>(dot); break;
      case 1: fetchPhase<1>(dot); break;
      case 2: fetchPhase<2>(dot); break;
      case 3: fetchPhase<3>(dot); break;
      case 4: fetchPhase<4>(dot); break;
      case 5: fetchPhase<5>(dot); break;
      case 6: fetchPhase<6>(dot); break;
      case 7: fetchPhase<7>(dot); break;
      }
    }
    if(dot == 28) alignBackgroundTiles();
  }
}

}
