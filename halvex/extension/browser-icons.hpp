#pragma once

// The file browser's ten 16 x 16 pictures, drawn from small character maps.

#include <molv/image/image.hpp>

namespace halvex::browser {

enum class Icon : uint32_t { Refresh, NewFolder, Home, Up, Search, Rename, Delete, Folder, FolderResult, File };

auto icon(Icon which) -> molv::image;
// Scaled with linear filtering to the DPI-scaled 16 x 16 of the buttons.
auto buttonIcon(Icon which) -> molv::image;

}
