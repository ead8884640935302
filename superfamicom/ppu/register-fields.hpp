#pragma once

// The register decodings that both renderers share: where a value written
// through $2100-$2133 (or read back) maps to the same fields in both. The
// renderers keep those fields in their own records, so each helper takes
// the record or the fields themselves; names follow both records.

#include <cstdint>

namespace SuperFamicom::RegisterFields {

// Registers written twice, low byte first, through one shared latch:
// $210D/$210E for Mode 7 and $211B-$2120.
inline auto writeLatched(uint16_t& target, uint8_t& latch, uint8_t data) -> void {
  target = uint16_t(data << 8 | latch);
  latch = data;
}

// $210E-$2114 even: the vertical scroll offsets.
template<typename Latch>
auto writeVerticalScroll(Latch& latch, uint16_t& offset, uint8_t data) -> void {
  writeLatched(offset, latch.scrollLatch, data);
}

// $2102 / $2103: the OAM reload address; $2103 bit 7 is priority rotation.
template<typename IO>
auto writeOAMAddress(IO& io, bool high, uint8_t data) -> void {
  if(!high) {
    io.oamReloadAddress = uint16_t(data << 1 | (io.oamReloadAddress & 0x200));
    return;
  }
  io.oamPriorityRotation = data & 0x80;
  io.oamReloadAddress = uint16_t((data & 1) << 9 | (io.oamReloadAddress & 0x1fe));
}

// $2106: a countdown starts only when mosaic was off on every layer.
template<typename IO>
auto writeMosaic(IO& io, bool* (&enables)[4], uint8_t data) -> void {
  bool enabled = *enables[0] || *enables[1] || *enables[2] || *enables[3];
  for(uint32_t n = 0; n < 4; n++) *enables[n] = data >> n & 1;
  io.mosaicSize = (data >> 4) + 1;
  if(!enabled && (data & 0x0f)) io.mosaicCountdown = (data >> 4) + 2;
}

// $2115: the step, the address translation and which byte steps.
template<typename IO>
auto writeVRAMControl(IO& io, uint8_t data) -> void {
  static constexpr uint8_t steps[4] = {1, 32, 128, 128};
  io.vramStep = steps[data & 3];
  io.vramRemap = data >> 2 & 3;
  io.vramIncrementHigh = data & 0x80;
}

// $2116 / $2117.
template<typename IO>
auto writeVRAMAddress(IO& io, bool high, uint8_t data) -> void {
  if(high) io.vramAddress = uint16_t(data << 8 | (io.vramAddress & 0x00ff));
  else io.vramAddress = uint16_t((io.vramAddress & 0xff00) | data);
}

// $2118 / $2119: one byte of a VRAM word.
inline auto mergeVRAMByte(uint16_t& word, bool high, uint8_t data) -> void {
  word = high ? uint16_t((word & 0x00ff) | data << 8) : uint16_t((word & 0xff00) | data);
}

// $211A.
template<typename IO>
auto writeMode7Settings(IO& io, uint8_t data) -> void {
  io.mode7HFlip = data & 1;
  io.mode7VFlip = data & 2;
  io.mode7Repeat = data >> 6;
}

// $211B-$2120: the matrix A-D and the centre X, Y, by |index| 0-5.
template<typename IO, typename Latch>
auto writeMode7Matrix(IO& io, Latch& latch, uint32_t index, uint8_t data) -> void {
  uint16_t* matrix[6] = {&io.mode7A, &io.mode7B, &io.mode7C, &io.mode7D, &io.mode7X, &io.mode7Y};
  writeLatched(*matrix[index], latch.mode7Latch, data);
}

// $2122: the low byte waits for the high one; in the drawing part of a line
// the colour goes to the entry the screen read last.
template<typename IO, typename Latch>
auto writeCGRAM(IO& io, Latch& latch, uint16_t (&cgram)[256], bool drawing, uint8_t data) -> void {
  if(!io.cgramHighByte) {
    latch.cgramWriteLatch = data;
    io.cgramHighByte = true;
    return;
  }
  io.cgramHighByte = false;
  uint8_t entry = io.cgramAddress++;
  if(drawing) entry = latch.cgramAddressLatch;
  cgram[entry] = uint16_t((data << 8 & 0x7f00) | latch.cgramWriteLatch);
}

// $213B: bit 7 of the high byte is what the chip's bus held.
template<typename IO, typename Latch>
auto readCGRAM(IO& io, const Latch& latch, const uint16_t (&cgram)[256], bool drawing, uint8_t bus) -> uint8_t {
  uint8_t entry = drawing ? latch.cgramAddressLatch : io.cgramAddress;
  if(!io.cgramHighByte) {
    io.cgramHighByte = true;
    return uint8_t(cgram[entry]);
  }
  io.cgramHighByte = false;
  io.cgramAddress++;
  return uint8_t((cgram[entry] >> 8 & 0x7f) | (bus & 0x80));
}

// $2123-$2125: four bits of one layer's (or the colour window's) windows.
template<typename Window>
auto writeWindows(Window& window, uint8_t bits) -> void {
  window.window1Invert = bits & 1;
  window.window1Enable = bits & 2;
  window.window2Invert = bits & 4;
  window.window2Enable = bits & 8;
}

// $212A / $212B: two bits of combination logic a layer, from bit 0 up.
template<typename... Windows>
auto writeWindowLogic(uint8_t data, Windows&... windows) -> void {
  uint32_t shift = 0;
  ((windows.windowLogic = data >> shift & 3, shift += 2), ...);
}

// $2123-$212B in a record with both windows' edges and every layer's window
// settings (bg1-bg4, obj, colorWindow).
template<typename Windows>
auto writeWindowRegister(Windows& w, uint32_t reg, uint8_t data) -> void {
  switch(reg) {
  case 0x2123: writeWindows(w.bg1, data); writeWindows(w.bg2, data >> 4); return;
  case 0x2124: writeWindows(w.bg3, data); writeWindows(w.bg4, data >> 4); return;
  case 0x2125: writeWindows(w.obj, data); writeWindows(w.colorWindow, data >> 4); return;
  case 0x2126: w.window1Left = data; return;
  case 0x2127: w.window1Right = data; return;
  case 0x2128: w.window2Left = data; return;
  case 0x2129: w.window2Right = data; return;
  case 0x212a: return writeWindowLogic(data, w.bg1, w.bg2, w.bg3, w.bg4);
  case 0x212b: return writeWindowLogic(data, w.obj, w.colorWindow);
  }
}

// $212C-$212F by |which| 0-3: main screen, sub screen, window on the main
// screen, window on the sub screen; bits 0-4 are backgrounds 1-4 and the
// objects.
template<typename Window>
auto writeLayerSelect(uint32_t which, uint8_t data, bool* (&main)[5], bool* (&sub)[5], Window* (&windows)[5]) -> void {
  for(uint32_t n = 0; n < 5; n++) {
    bool bit = data >> n & 1;
    switch(which) {
    case 0: *main[n] = bit; break;
    case 1: *sub[n] = bit; break;
    case 2: windows[n]->windowMain = bit; break;
    case 3: windows[n]->windowSub = bit; break;
    }
  }
}

// $2134-$2136: byte |index| of A times the high byte of B, signed.
template<typename IO>
auto multiplyResult(const IO& io, uint32_t index) -> uint8_t {
  int32_t product = int16_t(io.mode7A) * int8_t(io.mode7B >> 8);
  return uint8_t(product >> (8 * index));
}

// $213C / $213D: low byte, then bit 8 over the rest of the chip's bus.
template<typename IO, typename Latch>
auto readCounter(const IO& io, Latch& latch, bool vertical, uint8_t bus) -> uint8_t {
  bool& highNext = vertical ? latch.vcounterHighNext : latch.hcounterHighNext;
  uint16_t value = vertical ? io.vcounterLatch : io.hcounterLatch;
  uint8_t result = highNext ? uint8_t((bus & 0xfe) | (value >> 8 & 1)) : uint8_t(value);
  highNext = !highNext;
  return result;
}

}
