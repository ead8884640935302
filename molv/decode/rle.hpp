#pragma once

// Decoder of the run-length code of molv/encode/rle.hpp. Never refuses
// damaged input: the result always has the stored length, zero where no
// packet reached, and packets beyond it are ignored.

#include <cstdint>

#include <molv/array-view.hpp>
#include <molv/vector.hpp>

namespace molv::Decode {

// Stored lengths above this are refused (empty result): no state or preview
// comes near it, and the output is sized from the length before decoding.
inline constexpr uint64_t RLEMaxLength = uint64_t(1) << 28;

template<uint32_t Unit>
auto RLE(array_view<uint8_t> input) -> vector<uint8_t>;

extern template auto RLE<1>(array_view<uint8_t>) -> vector<uint8_t>;
extern template auto RLE<2>(array_view<uint8_t>) -> vector<uint8_t>;

}
