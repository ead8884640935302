#pragma once

// IPS patches: records that overwrite or fill ranges of the image at 24-bit
// offsets, an end mark, and optionally the image's new size behind it.

#include <cstdint>

#include <frontend/program/patch.hpp>

namespace Patch {

// Applies patch to image. headered: the patch was made for an image with a
// 512-byte copier header, so every offset is lowered by 512 and bytes meant
// for that header are dropped. A patch of 7 bytes or fewer, or one that does
// not start with "PATCH", is ignored silently. A result of fewer than
// minimumSize bytes is refused. Either way the image is changed only when
// the patch is applied.
auto applyIPS(molv::vector<uint8_t>& image, const molv::vector<uint8_t>& patch, bool headered,
              uint64_t minimumSize) -> Result;

}
