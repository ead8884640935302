/*
 * Reads the host's clock through Windows' localtime_s, which takes its destination first and
 * returns 0 on success.
 */
#include <superfamicom/expansion/local-time.hpp>

#include <ctime>

namespace SuperFamicom {

auto hostLocalTime() -> LocalTime {
  time_t now = time(nullptr);
  tm local{};
  if(localtime_s(&local, &now) != 0) return {};
  return {uint8_t(local.tm_hour), uint8_t(local.tm_min), uint8_t(local.tm_sec)};
}

}
