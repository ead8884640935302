// The Sharp clock from any bytes: a clock file loaded at an input-chosen
// host time, then accesses to its two ports. The saved block must load
// back to the same registers at the time it was made.

#include "../bytes.hpp"
#include "../target.hpp"

#include <cstdlib>
#include <cstring>

#include <superfamicom/coprocessor/sharprtc/sharprtc.hpp>

namespace {

using SuperFamicom::SharpRTC;
using SuperFamicom::sharprtc;

int64_t hostTime = 0;

}

TARQUIL_FUZZ_TARGET("sharp-rtc") {
  if(size < 24) return;
  auto saved = SharpRTC::now;
  SharpRTC::now = [] { return hostTime; };
  uint8_t block[16];
  Fuzz::clockInput(data, hostTime, block);
  sharprtc.initialize();
  sharprtc.load(block);
  for(size_t at = 24; at + 2 <= size && at < 24 + 2 * 4096; at += 2) {
    uint8_t op = data[at], value = data[at + 1];
    if(op & 0x80) sharprtc.read(0x2800 + (op & 1), value);
    else sharprtc.write(0x2800 + (op & 1), value);
  }
  sharprtc.save(block);
  uint8_t again[16];
  sharprtc.load(block);
  sharprtc.save(again);
  if(memcmp(block, again, 16) != 0) abort();
  SharpRTC::now = saved;
}
