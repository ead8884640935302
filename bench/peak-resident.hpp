#pragma once

// The process's peak resident set in MiB, from /proc (0 where unknown).

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

inline auto peakResidentMiB() -> double {
  FILE* file = fopen("/proc/self/status", "r");
  if(!file) return 0;
  char line[256];
  double kib = 0;
  while(fgets(line, sizeof line, file)) {
    if(strncmp(line, "VmHWM:", 6) == 0) kib = strtod(line + 6, nullptr);
  }
  fclose(file);
  return kib / 1024.0;
}

}
