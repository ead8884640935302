#include <shellkit/shell.hpp>

#include <ctime>

namespace shellkit {

// No shell to hand a target to off Windows.
auto openInShell(const std::wstring&) -> void {}

auto localTime() -> LocalTime {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return localTimeAt(int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
}

}
