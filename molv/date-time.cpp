// Local date and time text.

#include <molv/date-time.hpp>

#include <molv/host.hpp>

namespace molv {

namespace {
  auto field(int value, int32_t width) -> string {
    return string{value}.pad(width, '0');
  }
}

auto localDateTime(int64_t timestamp) -> string {
  if(timestamp == 0) timestamp = host::now();
  std::tm time{};
  if(!host::localTime(timestamp, time)) return {};
  return string{
    field(time.tm_year + 1900, 4), "-", field(time.tm_mon + 1, 2), "-", field(time.tm_mday, 2), " ",
    field(time.tm_hour, 2), ":", field(time.tm_min, 2), ":", field(time.tm_sec, 2)
  };
}

}
