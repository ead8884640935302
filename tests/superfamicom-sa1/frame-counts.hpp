#pragma once

// What 16-bit counters of a running program gain in one frame of 262
// lines, from eight frames after four to settle.

#include <functional>
#include <initializer_list>
#include <vector>

#include <headless/host.hpp>
#include <superfamicom/cpu/cpu.hpp>

namespace sa1_test {

inline auto countsPerFrame(Headless::Host& host, std::initializer_list<std::function<uint16_t()>> counters)
  -> std::vector<double> {
  host.run(4);
  std::vector<uint16_t> last;
  for(auto& counter : counters) last.push_back(counter());
  std::vector<uint64_t> gained(last.size(), 0);
  uint32_t clock = SuperFamicom::cpu.clockCounter;
  uint64_t clocks = 0;
  for(int frame = 0; frame < 8; frame++) {
    host.run(1);
    uint32_t n = 0;
    for(auto& counter : counters) {
      uint16_t now = counter();
      gained[n] += uint16_t(now - last[n]);
      last[n++] = now;
    }
    clocks += uint32_t(SuperFamicom::cpu.clockCounter - clock);
    clock = SuperFamicom::cpu.clockCounter;
  }
  std::vector<double> perFrame;
  for(uint64_t total : gained) perFrame.push_back(double(total) * 262 * 1364 / double(clocks));
  return perFrame;
}

}
