#pragma once

// BPS patches: the result is built from reads and copies of the source image,
// of the patch and of the result so far, and checked by its size and three
// CRC-32s (of the source, of the result and of the patch itself).

#include <cstdint>

#include <frontend/program/patch.hpp>

namespace Patch {

// Replaces image by the result of patch. Every refusal leaves the image as it
// was and says why: "error: " for a patch that cannot be used at all (too
// short, bad signature or version, the wrong source size, a declared result
// above MaximumSize or below minimumSize, an action reaching outside the
// source, the result or the patch), "warning: " for a failed size or checksum
// comparison. The source size, the bound on the result and the source and
// patch checksums are checked before any room is taken for the result.
auto applyBPS(molv::vector<uint8_t>& image, const molv::vector<uint8_t>& patch, uint64_t minimumSize) -> Result;

}
