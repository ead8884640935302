// The Epson clock from any bytes: a clock file loaded at an input-chosen
// host time, a chip state loaded from the input or not, then register
// accesses, register writes and runs of chip clocks. A batched run must
// leave what two halves of it leave.

#include "../bytes.hpp"
#include "../target.hpp"

#include <cstdlib>
#include <cstring>

#include <superfamicom/coprocessor/epsonrtc/epsonrtc.hpp>

namespace {

using SuperFamicom::EpsonRTC;
using SuperFamicom::epsonrtc;

int64_t hostTime = 0;

auto same(const EpsonRTC& a, const EpsonRTC& b) -> bool {
  EpsonRTC x = a, y = b;
  uint8_t blockA[16], blockB[16];
  x.save(blockA), y.save(blockB);
  return !memcmp(blockA, blockB, 8) && a.subsecond == b.subsecond && a.secondCount == b.secondCount &&
         a.busyClocks == b.busyClocks && a.ready == b.ready && a.heldTick == b.heldTick;
}

}

TARQUIL_FUZZ_TARGET("epson-rtc") {
  if(size < 25) return;
  auto saved = EpsonRTC::now;
  EpsonRTC::now = [] { return hostTime; };
  uint8_t block[16];
  Fuzz::clockInput(data, hostTime, block);
  uint8_t control = data[24];
  epsonrtc.initialize();
  epsonrtc.load(block);
  epsonrtc.power();
  size_t at = 25;
  if(control & 0x80) {
    molv::serializer sizing;
    epsonrtc.serialize(sizing);
    molv::serializer saving(sizing.size());
    epsonrtc.serialize(saving);
    std::vector<uint8_t> state(saving.data(), saving.data() + saving.size());
    for(size_t n = 12; n < state.size() && at < size; n++) state[n] = data[at++];
    molv::serializer loading(state.data(), uint32_t(state.size()));
    epsonrtc.serialize(loading);
  }
  for(uint32_t count = 0; at + 2 <= size && count < 4096; at += 2, count++) {
    uint8_t op = data[at], value = data[at + 1];
    switch(op >> 6) {
    case 0: epsonrtc.write(0x4840 + (op & 3), value); break;
    case 1: epsonrtc.read(0x4840 + (op & 3), value); break;
    case 2: epsonrtc.writeRegister(op & 15, value & 15); break;
    case 3: {
      // Up to about 32 seconds of clocks, split at an input-chosen point.
      uint64_t clocks = uint64_t(op & 0x3f) << 20 | uint64_t(value) << 12 | value;
      uint64_t first = clocks * value / 255;
      EpsonRTC halves = epsonrtc;
      halves.run(first);
      halves.run(clocks - first);
      epsonrtc.run(clocks);
      if(!same(epsonrtc, halves)) abort();
      break;
    }
    }
  }
  epsonrtc.save(block);
  EpsonRTC::now = saved;
}
