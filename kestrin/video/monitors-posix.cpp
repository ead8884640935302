/*
 * Gives an empty list: no monitors are reported on this platform.
 */
#include <kestrin/video.hpp>

namespace kestrin {

auto enumerateMonitors() -> molv::vector<MonitorRecord> { return {}; }

}
