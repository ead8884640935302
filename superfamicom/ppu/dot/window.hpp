#pragma once

// The window unit of the dot-based renderer: per output column it tests the
// two windows, hides the pixels of every layer that its window masks on the
// main or the sub screen, and turns the colour window into the column's
// "main colour shown" and "colour math allowed".

#include <cstdint>

#include <molv/serializer.hpp>

namespace SuperFamicom::Dot {

struct Window {
  struct Layer {
    bool window1Enable = false;
    bool window1Invert = false;
    bool window2Enable = false;
    bool window2Invert = false;
    uint8_t windowLogic = 0;  // 0 OR, 1 AND, 2 XOR, 3 XNOR
    bool windowMain = false;  // the window masks the layer on the main screen
    bool windowSub = false;
  };

  struct Color {
    bool window1Enable = false;
    bool window1Invert = false;
    bool window2Enable = false;
    bool window2Invert = false;
    uint8_t windowLogic = 0;
    uint8_t clipMode = 0;     // where the main colour is black
    uint8_t preventMode = 0;  // where colour math is prevented
  };

  // The two-window rule; |one| and |two| already include their inverts.
  static auto combine(bool enable1, bool one, bool enable2, bool two, uint8_t logic) -> bool {
    if(!enable1) return enable2 && two;
    if(!enable2) return one;
    switch(logic & 3) {
    case 0: return one || two;
    case 1: return one && two;
    case 2: return one != two;
    }
    return one == two;
  }

  auto power() -> void;
  auto startLine() -> void {
    x = 0;
    updateIdle();
  }
  // |mains| and |subs|: the four layers' outputs of the column as
  // Background::Output::word; a masked one gets priority 0.
  auto run(uint32_t* mains, uint32_t* subs) -> void;
  // Idle: no window masks a layer and the colour window's two rules do not
  // depend on it, so a column only counts. Worked out again at every write
  // of the window registers.
  auto updateIdle() -> void;
  auto serialize(molv::serializer& s) -> void;

  // The decision for each column x, as bits: HideMain << n and HideSub << n
  // for background n, HideMain << 4 and HideSub << 4 for the objects, then
  // MainVisible and MathAllowed. The edges split the line into at most five
  // spans of one value, so the table is filled from them when a column needs
  // it after a write of the window registers.
  enum : uint32_t { HideMain = 1 << 0, HideSub = 1 << 5, MainVisible = 1 << 10, MathAllowed = 1 << 11 };
  auto columns() -> const uint16_t*;

  Layer bg1, bg2, bg3, bg4, obj;
  Color colorWindow;
  uint8_t window1Left = 0;  // edges are inclusive
  uint8_t window1Right = 0;
  uint8_t window2Left = 0;
  uint8_t window2Right = 0;
  bool mainVisible = false;  // this column: false forces the main colour black
  bool mathAllowed = false;  // this column: false suppresses colour math
  uint32_t x = 0;            // column counter
  bool idle = false;

private:
  auto column(uint32_t x) const -> uint16_t;
  uint16_t table[256] = {};
  bool tableValid = false;
};

}
