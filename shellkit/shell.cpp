/*
 * Builds shortcut suffixes, widens UTF-8 targets for the platform's openInShell, and splits a Unix
 * time into local fields.
 */
#include <shellkit/shell.hpp>

#include <ctime>
#include <vector>

#include <shellkit/text.hpp>

namespace shellkit {

auto shortcutSuffix(const std::map<std::string, bool>& shortcuts) -> std::string {
  std::vector<std::string> enabled;
  for(auto& [text, on] : shortcuts) {
    if(on) enabled.push_back(text);
  }
  if(enabled.empty()) return {};
  return "\t" + join(enabled, ", ");
}

auto openInShell(const std::string& target) -> void { openInShell(toUtf16(target)); }

auto localTimeAt(int64_t unixMilliseconds) -> LocalTime {
  int64_t milliseconds = unixMilliseconds % 1000;
  // The remainder of a time before 1970 is negative: -1 becomes 999, and the second then comes out
  // as -1, not 0.
  if(milliseconds < 0) milliseconds += 1000;
  time_t seconds = time_t((unixMilliseconds - milliseconds) / 1000);
  tm parts = {};
#if defined(_WIN32)
  localtime_s(&parts, &seconds);
#else
  localtime_r(&seconds, &parts);
#endif
  return {uint16_t(parts.tm_year + 1900), uint16_t(parts.tm_mon + 1), uint16_t(parts.tm_mday), uint16_t(parts.tm_hour),
          uint16_t(parts.tm_min), uint16_t(parts.tm_sec), uint16_t(milliseconds)};
}

}
