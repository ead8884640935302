#pragma once

// The SA-1 test game: the S-CPU puts a program into I-RAM, lets the SA-1 out
// of reset and waits for its message; the SA-1 multiplies -2 by 3, leaves
// the product at $3100 and sends message 5, then counts at $3110 for ever.
// The S-CPU copies the product to $0000-$0001 and sets $0002.
//
// Leading no-operations shift both programs, so that the processors meet
// at other points of their instructions; the busy form of the S-CPU's last
// loop keeps reading the SA-1's count ($0003) and counting itself ($0004).

#include <cstdint>
#include <vector>

#include <headless/rom-builder.hpp>

namespace sa1_test {

struct GameShape {
  uint32_t cpuShift = 0;  // up to 16 bytes
  uint32_t sa1Shift = 0;  // up to 16 bytes
  bool busy = false;
};

inline auto sa1Game(GameShape shape = {}) -> molv::vector<uint8_t> {
  const std::vector<uint8_t> sa1Program = {
    0xa9, 0xff, 0x8d, 0x2a, 0x22,  // I-RAM open to the SA-1
    0x9c, 0x50, 0x22,        // stz $2250: multiply
    0xa9, 0xfe, 0x8d, 0x51, 0x22,
    0xa9, 0xff, 0x8d, 0x52, 0x22,  // A = -2
    0xa9, 0x03, 0x8d, 0x53, 0x22,
    0x9c, 0x54, 0x22,        // B = 3
    0xad, 0x06, 0x23, 0x8d, 0x00, 0x31,
    0xad, 0x07, 0x23, 0x8d, 0x01, 0x31,
    0xa9, 0x05, 0x8d, 0x09, 0x22,  // message 5 to the S-CPU
    0xee, 0x10, 0x31,        // inc $3110
    0x80, 0xfb,              // bra back to the inc
  };
  std::vector<uint8_t> cpuProgram = {
    0x78,                    // sei
    0xa9, 0xff, 0x8d, 0x29, 0x22,  // I-RAM open to the S-CPU
    0xa2, 0x00,              // ldx #0
    0xbd, 0x00, 0x81,        // lda $8100,x
    0x9d, 0x00, 0x30,        // sta $3000,x: into I-RAM
    0xe8, 0xe0, 0x40, 0xd0, 0xf5,
    0x9c, 0x03, 0x22,        // reset vector $3000
    0xa9, 0x30, 0x8d, 0x04, 0x22,
    0x9c, 0x00, 0x22,        // out of reset
    0xad, 0x00, 0x23,        // lda $2300
    0x29, 0x0f, 0xc9, 0x05, 0xd0, 0xf7,  // until the message is 5
    0xad, 0x00, 0x31, 0x8d, 0x00, 0x00,
    0xad, 0x01, 0x31, 0x8d, 0x01, 0x00,
    0xa9, 0x01, 0x8d, 0x02, 0x00,
  };
  if(shape.busy) {
    cpuProgram.insert(cpuProgram.end(), {
      0xad, 0x10, 0x31, 0x8d, 0x03, 0x00,  // lda $3110; sta $0003
      0xee, 0x04, 0x00,                    // inc $0004
      0x80, 0xf5,                          // bra back to the lda
    });
  } else {
    cpuProgram.insert(cpuProgram.end(), {0x80, 0xfe});
  }

  Headless::LoROMBuilder rom;
  for(uint32_t n = 0; n < shape.cpuShift; n++) rom.at(0, n) = 0xea;  // nop
  for(uint32_t n = 0; n < cpuProgram.size(); n++) rom.at(0, shape.cpuShift + n) = cpuProgram[n];
  // The S-CPU copies 64 bytes: the SA-1 starts on its no-operations.
  for(uint32_t n = 0; n < shape.sa1Shift; n++) rom.at(0, 0x100 + n) = 0xea;
  for(uint32_t n = 0; n < sa1Program.size(); n++) rom.at(0, 0x100 + shape.sa1Shift + n) = sa1Program[n];
  auto image = rom.build();
  image[0x7fd5] = 0x23;  // SA-1 map
  image[0x7fd6] = 0x35;  // SA-1 with battery RAM
  image[0x7fd8] = 0x03;  // 8 KiB BW-RAM
  return image;
}

}
