#pragma once

// The sums behind the Size and Shader menus: how many window multipliers
// the monitors allow, the window's sizes for a multiplier, and the shader
// folders the Shader menu lists.

#include <cstdint>

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace WindowSize {

struct Size {
  uint32_t width = 0;
  uint32_t height = 0;
};

// 1 below 240 pixels of the tallest work area, else height / 240.
auto multiplierCount(uint32_t tallestWorkArea) -> uint32_t;
// "2x (480p)".
auto multiplierLabel(uint32_t multiplier) -> molv::string;
// The minimum client size and the size for the multiplier (0 counts as
// 1); statusHeight is the status row's height as laid out (0 when hidden).
auto minimum(bool aspectCorrection, bool overscan, uint32_t statusHeight) -> Size;
auto window(bool aspectCorrection, bool overscan, uint32_t statusHeight, uint32_t multiplier) -> Size;

struct Area {
  int32_t x = 0, y = 0;
  uint32_t width = 0, height = 0;
};
// Where a frame of the given size goes for a kept "x,y" position: there,
// moved inside the work area as far as it fits (its top left corner first);
// centred in the work area when the text is empty or no position.
auto framePosition(const molv::string& kept, Size frame, Area work) -> Area;
// The frame moved as little as it must to lie inside the work area; on an
// axis where it is larger than the area, at the area's left or top edge.
auto keptInside(Area frame, Area work) -> Area;
// The text kept for a frame position.
auto positionText(int32_t x, int32_t y) -> molv::string;

}

namespace ShaderList {

// The folder entries ("name.shader/") in byte order.
auto entries(const molv::vector<molv::string>& folders) -> molv::vector<molv::string>;
// An entry's menu text: the name without ".shader/".
auto label(const molv::string& entry) -> molv::string;
// The item to check for a "Video/Shader" value: 0 None, 1 Blur, 2 + n the
// n-th entry, 0 when nothing matches.
auto selection(const molv::string& setting, const molv::string& location,
               const molv::vector<molv::string>& entries) -> uint32_t;

}
