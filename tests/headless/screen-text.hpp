#pragma once

// Reading what a test ROM prints: most print with a font whose tiles follow
// the character codes, on background 1's tile map, so the tile numbers of
// the map spell the text.

#include <cstdint>
#include <string>
#include <vector>

namespace Headless {

// A word of video memory of the renderer that runs (word address, wraps).
auto vramWord(uint16_t address) -> uint16_t;

// The VRAM word address of a background's (1-4) tile map as the renderer
// that runs holds it.
auto screenAddress(uint32_t background) -> uint16_t;

// The 32 rows of a 32 x 32 tile map at address: the tile number (bits 0-9)
// of each entry minus offset is its character when that is printable ASCII,
// else a blank. Trailing blanks are dropped.
auto tileMapText(uint16_t address, int32_t offset = 0) -> std::vector<std::string>;

// All rows joined by line feeds, empty rows kept, for messages and searches.
auto joined(const std::vector<std::string>& rows) -> std::string;

}
