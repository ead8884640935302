#pragma once

// The platform-independent rules of the Windows backend: font faces and
// heights, control sizing, track sizes and tool-tip placement.

#include <cstdint>

#include <molv/string.hpp>

#include <halvex/core/value-types.hpp>

namespace halvex::metrics {

// The native face of a toolkit family; the aliases match exactly.
auto fontFace(const molv::string& family) -> molv::string;
// The negative character height CreateFontW takes for a size in points
// (0 meaning 8) on a screen of the given pixels per inch.
auto fontHeight(float points, float dpi) -> int32_t;

// A button's minimum size from its icon, its measured text (0, 0 when
// empty) and the height of one blank; orientation 0 horizontal, 1 vertical.
auto buttonSize(Size icon, Size text, float blankHeight, uint32_t orientation, bool bordered) -> Size;

// The track size Windows gets for a client size limit: (0, 0) leaves it alone.
auto trackSize(Size limit, Geometry margin) -> Size;

// Where a tip of the given size goes for a cursor, kept inside the area.
auto toolTipPosition(Position cursor, Size size, Geometry area) -> Position;

// Where a window's frame opens in a monitor's work area: moved, as little as
// may be, to lie wholly inside; one that touches no monitor any more is
// centred. A frame larger than the area starts at its top left corner, and
// is cut to the area when the window can be resized.
auto frameInside(Geometry frame, Geometry area, bool onMonitor, bool resizable) -> Geometry;

}
