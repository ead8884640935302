#pragma once

// The platform-independent rules of the Windows table view: column widths
// and where a cell's text goes.

#include <cstdint>

#include <molv/vector.hpp>

#include <halvex/core/value-types.hpp>

namespace halvex::tableview {

// Each column's width after the room left in the available width is shared
// evenly among the expandable ones; the remainder of the division stays unused.
auto shareWidths(const molv::vector<int32_t>& widths, const molv::vector<bool>& expandable, int32_t available) -> molv::vector<int32_t>;

// A header entry's width from its parts (text measured, 0 without text).
auto headerWidth(bool exists, bool icon, int32_t text, bool sorted) -> int32_t;
// A cell's width from its parts.
auto cellWidth(bool exists, bool checkable, bool icon, int32_t text) -> int32_t;

enum class Place : uint32_t { Start, Middle, End };
struct Placement {
  Place horizontal;
  Place vertical;
  auto operator==(const Placement&) const -> bool = default;
};
// Below 0.333 the start, above 0.666 the end, else the middle; an invalid
// alignment is start and middle.
auto textPlacement(Alignment alignment) -> Placement;

}
