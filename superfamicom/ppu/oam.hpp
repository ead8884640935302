#pragma once

// The 544-byte OAM image as the S-CPU sees it through $2104 and $2138, over
// the decoded records that the renderers keep. Byte addresses are 10 bits;
// from 512 on they reach the 32-byte high table, mirrored every 32 bytes.
// |yBias| is what a renderer adds to the Y it stores (the fast renderer
// stores Y + 1, the dot-based one Y as written).

#include <cstdint>

#include <superfamicom/ppu/objects.hpp>

namespace SuperFamicom::OAMImage {

inline auto read(const OAMObject (&oam)[128], uint16_t address, uint8_t yBias) -> uint8_t {
  address &= 0x3ff;
  if(address < 0x200) {
    const OAMObject& object = oam[address >> 2];
    switch(address & 3) {
    case 0: return uint8_t(object.x);
    case 1: return uint8_t(object.y - yBias);
    case 2: return object.character;
    }
    return uint8_t(object.vflip << 7 | object.hflip << 6 | (object.priority & 3) << 4
                 | (object.palette & 7) << 1 | object.nameSelect);
  }
  uint32_t base = (address & 0x1f) * 4;
  uint8_t data = 0;
  for(uint32_t i = 0; i < 4; i++) {
    const OAMObject& object = oam[base + i];
    data |= (object.x >> 8 & 1) << (2 * i);
    data |= uint8_t(object.size) << (2 * i + 1);
  }
  return data;
}

inline auto write(OAMObject (&oam)[128], uint16_t address, uint8_t data, uint8_t yBias) -> void {
  address &= 0x3ff;
  if(address < 0x200) {
    OAMObject& object = oam[address >> 2];
    switch(address & 3) {
    case 0: object.x = uint16_t((object.x & 0x100) | data); break;
    case 1: object.y = uint8_t(data + yBias); break;
    case 2: object.character = data; break;
    case 3:
      object.vflip = data & 0x80;
      object.hflip = data & 0x40;
      object.priority = data >> 4 & 3;
      object.palette = data >> 1 & 7;
      object.nameSelect = data & 1;
      break;
    }
    return;
  }
  uint32_t base = (address & 0x1f) * 4;
  for(uint32_t i = 0; i < 4; i++) {
    OAMObject& object = oam[base + i];
    object.x = uint16_t((object.x & 0xff) | (data >> (2 * i) & 1) << 8);
    object.size = data >> (2 * i + 1) & 1;
  }
}

}
