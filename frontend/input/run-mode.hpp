#pragma once

#include <cstdint>

// Whether the emulation runs freely, stands still, or runs one frame per
// Frame Advance press.
enum class RunMode : uint32_t { Normal, Pause, FrameAdvance };
