#include <shellkit/shell.hpp>

#include <ctime>

namespace shellkit {

// No shell to hand a target to off Windows.
auto openInShell(const std::wstring&) -> void {}

auto localTime() -> LocalTime {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm parts;
  localtime_r(&now.tv_sec, &parts);
  return {uint16_t(parts.tm_year + 1900), uint16_t(parts.tm_mon + 1), uint16_t(parts.tm_mday), uint16_t(parts.tm_hour),
          uint16_t(parts.tm_min), uint16_t(parts.tm_sec), uint16_t(now.tv_nsec / 1000000)};
}

}
