#pragma once

// The host input device model: keyboards, mice and joypads.

#include <molv/hid/device.hpp>
#include <molv/hid/joypad.hpp>
#include <molv/hid/keyboard.hpp>
#include <molv/hid/mouse.hpp>
