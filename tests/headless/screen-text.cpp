/*
 * Reads text off a tile map in whichever PPU renderer is running. The two renderers hold separate
 * memory and registers, so system.fastPPU picks the source on every read; tileMapText fetches its
 * entries through vramWord, and joined flattens the rows it returns.
 */
#include <headless/screen-text.hpp>

#include <superfamicom/ppu-fast/ppu.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/system/system.hpp>

namespace Headless {

auto vramWord(uint16_t address) -> uint16_t {
  using namespace SuperFamicom;
  if(SuperFamicom::system.fastPPU) return ppufast.vram[address & 0x7fff];
  return ppu.vram[address & ppu.vramMask];
}

auto screenAddress(uint32_t background) -> uint16_t {
  using namespace SuperFamicom;
  if(!SuperFamicom::system.fastPPU) {
    switch(background) {
    case 1: return ppu.bg1.io.screenAddress;
    case 2: return ppu.bg2.io.screenAddress;
    case 3: return ppu.bg3.io.screenAddress;
    case 4: return ppu.bg4.io.screenAddress;
    }
    return 0;
  }
  switch(background) {
  case 1: return ppufast.io.bg1.screenAddress;
  case 2: return ppufast.io.bg2.screenAddress;
  case 3: return ppufast.io.bg3.screenAddress;
  case 4: return ppufast.io.bg4.screenAddress;
  }
  return 0;
}

auto tileMapText(uint16_t address, int32_t offset) -> std::vector<std::string> {
  std::vector<std::string> rows(32);
  for(uint32_t y = 0; y < 32; y++) {
    auto& row = rows[y];
    for(uint32_t x = 0; x < 32; x++) {
      // The subtraction is signed, so a tile below offset turns negative and becomes a blank. With
      // offset 0x100, entry 0x2141 masks to tile 0x141 and gives 0x41, an A.
      int32_t code = int32_t(vramWord(uint16_t(address + y * 32 + x)) & 0x3ff) - offset;
      row += code >= 0x20 && code < 0x7f ? char(code) : ' ';
    }
    while(!row.empty() && row.back() == ' ') row.pop_back();
  }
  return rows;
}

auto joined(const std::vector<std::string>& rows) -> std::string {
  std::string text;
  for(auto& row : rows) text += row + "\n";
  return text;
}

}
