// Pacing sleeps: nanosleep, resumed after a signal.

#include "gb.h"

#include <errno.h>
#include <time.h>

void GB_sleep_nanoseconds(uint64_t nanoseconds) {
  struct timespec left = {(time_t)(nanoseconds / 1000000000u), (long)(nanoseconds % 1000000000u)};
  while(nanosleep(&left, &left) != 0 && errno == EINTR) {}
}
