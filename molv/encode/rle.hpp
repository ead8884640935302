#pragma once

// Run-length coder of save states (1-byte units) and their preview pictures
// (2-byte units). The coded form: the decoded length as 8 bytes little-endian,
// then packets. A header byte h below 0x80 is followed by h + 1 literal units;
// one of 0x80 or above by one unit repeated (h & 0x7F) + M times, M being 4
// for 1-byte and 2 for 2-byte units. Equal input always gives equal bytes.

#include <cstdint>

#include <molv/array-view.hpp>
#include <molv/vector.hpp>

namespace molv::Encode {

template<uint32_t Unit>
auto RLE(array_view<uint8_t> input) -> vector<uint8_t>;

extern template auto RLE<1>(array_view<uint8_t>) -> vector<uint8_t>;
extern template auto RLE<2>(array_view<uint8_t>) -> vector<uint8_t>;

}
