#pragma once

// Small shell services: the shortcut suffix of a menu text, opening a file,
// folder or address with its associated program, and the local time.

#include <cstdint>
#include <map>
#include <string>

namespace shellkit {

struct LocalTime {
  uint16_t year = 0;
  uint16_t month = 0;
  uint16_t day = 0;
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t milliseconds = 0;
  auto operator==(const LocalTime&) const -> bool = default;
};

// A tab and the enabled shortcuts in byte order, joined by ", "; empty when
// none is enabled.
auto shortcutSuffix(const std::map<std::string, bool>& shortcuts) -> std::string;

// Failures are silent: a target that cannot be opened is ignored.
auto openInShell(const std::string& target) -> void;
auto openInShell(const std::wstring& target) -> void;

auto localTime() -> LocalTime;
// The local time of a moment in milliseconds since 1970 (UTC), by the C
// runtime's time zone.
auto localTimeAt(int64_t unixMilliseconds) -> LocalTime;

}
