/*
 * Finds how many cores the process may really use, the smaller of its affinity count and its
 * control group's quota, and keeps that first answer for all later calls.
 */
#include <superfamicom/ppu-fast/worker-group.hpp>

#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace SuperFamicom {

namespace {
  // The processor quota of the control group (version 2, else version 1),
  // rounded up to whole cores; 0 when there is none.
  auto quotaCores() -> uint32_t {
    long long quota = 0, period = 0;
    if(FILE* file = fopen("/sys/fs/cgroup/cpu.max", "r")) {
      char text[32] = {};
      // Without a quota the first word is "max", so quota stays 0 and no limit applies.
      if(fscanf(file, "%31s %lld", text, &period) == 2 && text[0] != 'm') quota = atoll(text);
      fclose(file);
    } else if(FILE* file = fopen("/sys/fs/cgroup/cpu/cpu.cfs_quota_us", "r")) {
      if(fscanf(file, "%lld", &quota) != 1) quota = 0;
      fclose(file);
      if(FILE* periodFile = fopen("/sys/fs/cgroup/cpu/cpu.cfs_period_us", "r")) {
        if(fscanf(periodFile, "%lld", &period) != 1) period = 0;
        fclose(periodFile);
      }
    }
    if(quota <= 0 || period <= 0) return 0;
    // 150000 over 100000 gives 2 cores; 50000 gives 1, not 0, which would mean no quota.
    return uint32_t((quota + period - 1) / period);
  }

  auto countCores() -> uint32_t {
    uint32_t cores = std::thread::hardware_concurrency();
    cpu_set_t set;
    CPU_ZERO(&set);
    // Fails where the kernel's mask is larger than cpu_set_t; the hardware count then stands.
    if(sched_getaffinity(0, sizeof set, &set) == 0) cores = uint32_t(CPU_COUNT(&set));
    uint32_t quota = quotaCores();
    if(quota && quota < cores) cores = quota;
    return cores ? cores : 1;
  }
}

auto WorkerGroup::availableCores() -> uint32_t {
  static const uint32_t cores = countCores();
  return cores;
}

}
