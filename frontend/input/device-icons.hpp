#pragma once

// The 16x16 pictures of the host device types, decoded from the PNG data
// built into the program at each call.

#include <molv/image/image.hpp>

enum class DeviceIcon { Keyboard, Mouse, Joypad };

auto deviceIcon(DeviceIcon icon) -> molv::image;
