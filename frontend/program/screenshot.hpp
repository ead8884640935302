#pragma once

// The two steps of a screenshot that need neither a game nor a disk: the
// picture as 24-bit rows, and the choice of a free file name.

#include <cstdint>

#include <molv/function.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace Screenshot {

// The console's 15-bit picture (pitch in bytes) as rows of red, green and
// blue bytes, each channel widened by bit replication: 512 x 240 and
// 256 x 480 pictures doubled along their short axis, and without
// showOverscan the 240- and 480-line pictures cut to 224 and 448 lines.
// width and height become the saved size.
auto pixels(const uint16_t* data, uint32_t pitch, uint32_t& width, uint32_t& height, bool showOverscan)
  -> molv::vector<uint8_t>;

// base + ".png", else base + "-" + the three millisecond digits + ".png",
// else that with "_2", "_3", ... before ".png": the first not taken.
auto name(const molv::string& base, uint32_t milliseconds, const molv::function<bool(const molv::string&)>& taken)
  -> molv::string;

// The local date and time as "2020-10-07 14-05-09".
auto dateTime(int64_t seconds) -> molv::string;

}
