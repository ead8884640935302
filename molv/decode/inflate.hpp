#pragma once

// Raw DEFLATE (RFC 1951) decoder from one memory buffer into another.

#include <cstdint>

namespace molv::Decode {

// Decodes `source` into `target`.
// On entry `targetLength` is the room in the target and `sourceLength` the
// bytes available. On 0 and on every negative result both are replaced by the
// bytes produced and the bytes consumed; positive results leave them alone.
// A null target only measures: nothing is written and the room is not enforced.
//
//   0   the last block has ended
//   1   output room exhausted
//   2   input exhausted, or a broken stored-block header
//  -1   reserved block type
//  -3   too many literal/length or distance codes
//  -4   bad code-length code
//  -5   repeat of a previous length with none
//  -6   repeat past the announced lengths
//  -7   bad literal/length code lengths
//  -8   bad distance code lengths
//  -9   no end-of-block code
//  -10  invalid code
//  -11  distance before the start of the output
auto inflate(uint8_t* target, uint32_t& targetLength, const uint8_t* source, uint32_t& sourceLength) -> int;

}
