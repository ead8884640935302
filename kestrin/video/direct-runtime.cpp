/*
 * Adds a csmt setting to a comma-separated option list, unless the list already has one.
 */
#include <kestrin/video/direct-runtime.hpp>

namespace kestrin::DirectRuntime {

auto withCallingThread(const std::string& given) -> std::string {
  for(size_t start = 0; start <= given.size();) {
    size_t end = given.find(',', start);
    if(end == std::string::npos) end = given.size();
    std::string entry = given.substr(start, end - start);
    size_t first = entry.find_first_not_of(' ');
    if(first != std::string::npos) entry = entry.substr(first);
    // The name must end after four characters, so "csmtx=1" does not count as csmt.
    if(entry.compare(0, 4, "csmt") == 0 && (entry.size() == 4 || entry[4] == '=' || entry[4] == ' ')) return given;
    start = end + 1;
  }
  return given.empty() ? "csmt=0x0" : given + ",csmt=0x0";
}

}
