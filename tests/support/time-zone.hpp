#pragma once

// A time zone for the duration of a scope, as a POSIX TZ string (the only
// form the Windows C runtime reads); the zone before it comes back after.

#include <cstdlib>
#include <ctime>
#include <string>

namespace tarquil::test {

struct TimeZone {
  explicit TimeZone(const char* zone) {
    const char* saved = std::getenv("TZ");
    if(saved) previous = saved, hadZone = true;
    set(zone);
  }
  ~TimeZone() { set(hadZone ? previous.c_str() : nullptr); }
  TimeZone(const TimeZone&) = delete;
  auto operator=(const TimeZone&) -> TimeZone& = delete;

  static auto set(const char* zone) -> void {
#if defined(_WIN32)
    _putenv_s("TZ", zone ? zone : "");
    _tzset();
#else
    if(zone) setenv("TZ", zone, 1);
    else unsetenv("TZ");
    tzset();
#endif
  }

private:
  std::string previous;
  bool hadZone = false;
};

}
