#pragma once

// The pictures of the tools, drawn here rather than stored: the four 16x16
// tool icons (the Tools menu shows them too), the manifest viewer's five
// 16x16 type pictures and the 128x128 picture of the empty tools window.

#include <cstdint>

#include <molv/image/image.hpp>

namespace ToolPictures {

// 0 cheat finder, 1 cheat editor, 2 state manager, 3 manifest viewer.
auto tool(uint32_t index) -> molv::image;
auto drive() -> molv::image;
auto verified() -> molv::image;
auto unverified() -> molv::image;
auto file() -> molv::image;
auto folder() -> molv::image;
// At full opacity; the home panel shows it at a quarter.
auto home() -> molv::image;

}
