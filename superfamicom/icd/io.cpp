// The ICD's register window and what the Game Boy sends through it: picture
// pixels into the tile banks, joypad selections into the command packets.

#include <superfamicom/icd/icd.hpp>

#include <superfamicom/system/system.hpp>

namespace SuperFamicom {

// Bit 22 survives the mask, so 80:6000 reaches the register at 6000 while 40:6000 matches nothing
// and reads 0.
auto ICD::readIO(uint32_t address, uint8_t) -> uint8_t {
  address &= 0x40ffff;
  if(address == 0x6000) return (lineCounter & 0xf8) | lcdWriteRow;
  if(address == 0x6002) {
    // Reading 6002 has a side effect: the oldest packet moves to 7000-700f and leaves the queue.
    // With an empty queue the previous packet stays readable there.
    if(!packetCount) return 0;
    for(uint32_t n = 0; n < 16; n++) packetRegister[n] = packetQueue[0][n];
    for(uint32_t k = 1; k < packetCount; k++) {
      for(uint32_t n = 0; n < 16; n++) packetQueue[k - 1][n] = packetQueue[k][n];
    }
    packetCount--;
    return 1;
  }
  if(address == 0x600f) return 0x21;
  if((address & 0xfff0) == 0x7000) return packetRegister[address & 15];
  if(address == 0x7800) {
    uint8_t data = lineBuffer[cpuReadRow][cpuReadOffset];
    cpuReadOffset = (cpuReadOffset + 1) & 0x1ff;
    return data;
  }
  return 0;
}

auto ICD::writeIO(uint32_t address, uint8_t data) -> void {
  address &= 0xffff;
  if(address == 0x6001) {
    cpuReadRow = data & 3;
    cpuReadOffset = 0;
    return;
  }
  if(address == 0x6003) {
    // Power must come before the rest, because it clears control and playerMode and returns the
    // thread to divider 5. Writing 0x91 then starts the Game Boy with playerMode 1 and divider 5.
    if(!(control & 0x80) && (data & 0x80)) power(true);
    playerMode = (data >> 4) & 3;
    if(playerMode == 1) playerIndex &= 2;
    if(playerMode >= 2) playerIndex = 0;
    static constexpr uint32_t dividers[4] = {4, 5, 7, 9};
    frequency = baseFrequency() / dividers[data & 3];
    if(stream) stream->setFrequency(frequency / 128);
    control = data;
    return;
  }
  if(address >= 0x6004 && address <= 0x6007) {
    joypad[address - 0x6004] = data;
    // The lines follow the keys at once: a STOP waiting for a key wakes, a
    // press raises the joypad interrupt.
    uint8_t joyp = gameBoy.io_bytes[GB_IO_JOYP];
    if(GB_has_valid_header(&gameBoy)) reportLines(joyp & 0x10, joyp & 0x20);
  }
}

// Keys are active low. With both selections low the two halves are ANDed, so a key held in either
// one pulls its line down; with both high the player shows instead, index 2 as 0xd.
auto ICD::reportLines(bool p14, bool p15) -> void {
  uint8_t input = joypad[playerIndex];
  uint8_t lines = 0;
  if(p14 && p15) lines = 0xf - playerIndex;
  if(p14 && !p15) lines = input >> 4;
  if(!p14 && p15) lines = input & 0xf;
  if(!p14 && !p15) lines = (input >> 4) & (input & 0xf);
  GB_joypad_from_icd(&gameBoy, lines);
}

// A packet is a pulse with both lines low, 128 data bits and a 0 as stop bit, with both lines high
// between pulses. The lines are reported before the packet logic returns early, so ordinary joypad
// reads work in any packet state.
auto ICD::joypadWrite(bool p14, bool p15) -> void {
  if(p14 && p15 && !playerLock) {
    playerLock = true;
    playerIndex = (playerIndex + 1) & 3;
    if(playerMode == 0) playerIndex = 0;
    if(playerMode == 1) playerIndex &= 1;
  }
  reportLines(p14, p15);

  if(!p14 && !p15) {
    packetByteIndex = 0;
    bitIndex = 0;
    awaitReset = false;
    awaitRelease = true;
    awaitStopBit = false;
    return;
  }
  if(p14 && p15) {
    if(!awaitReset) awaitRelease = false;
    return;
  }
  if(p14) {  // a 1 bit
    playerLock = !playerLock;
    if(awaitReset) return;
    if(awaitRelease) return malformed(), shiftBit(1);
    awaitRelease = true;
    if(awaitStopBit) return;
    return shiftBit(1);
  }
  // a 0 bit
  if(awaitReset) return;
  if(awaitRelease) return malformed(), shiftBit(0);
  awaitRelease = true;
  // A full queue drops the new packet and keeps the older ones. A 1 in this place leaves the stop
  // bit still awaited.
  if(awaitStopBit) {
    if(packetCount < Packets) {
      for(uint32_t n = 0; n < 16; n++) packetQueue[packetCount][n] = packetBuffer[n];
      packetCount++;
    }
    awaitStopBit = false;
    awaitReset = true;
    return;
  }
  shiftBit(0);
}

// A bit where a release was due: the packet is dropped until the next reset
// pulse, and the bit shifted in below is discarded by it.
auto ICD::malformed() -> void {
  bitIndex = 0;
  packetByteIndex = 0;
  awaitReset = true;
  awaitStopBit = false;
}

// The lowest bit comes first: a 1 followed by seven 0 bits gives 0x01. The sixteenth byte wraps
// the index to 0, which marks the data as complete.
auto ICD::shiftBit(uint8_t bit) -> void {
  bitShifter = bit << 7 | bitShifter >> 1;
  bitIndex = (bitIndex + 1) & 7;
  if(bitIndex) return;
  packetBuffer[packetByteIndex] = bitShifter;
  packetByteIndex = (packetByteIndex + 1) & 15;
  if(!packetByteIndex) awaitStopBit = true;
}

auto ICD::onLineEnd() -> void {
  dotCounter = 0;
  lineCounter++;
  if(!(lineCounter & 7)) lcdWriteRow = (lcdWriteRow + 1) & 3;
}

// The bank is not rewound here; its rotation carries on from frame to frame.
auto ICD::onFrameStart() -> void {
  dotCounter = 0;
  lineCounter = 0;
}

auto ICD::onPixel(uint8_t shade) -> void {
  if(dotCounter < 160) {
    uint8_t* bytes = &lineBuffer[lcdWriteRow][2 * ((dotCounter & 0xf8) | (lineCounter & 7))];
    bytes[0] = bytes[0] << 1 | (shade & 1);
    bytes[1] = bytes[1] << 1 | (shade >> 1 & 1);
  }
  dotCounter++;
}

}
