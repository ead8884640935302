#pragma once

// Storage: the naming rule of every file that belongs to a game (save RAM,
// clocks, patches, cheats, states, screenshots). Each kind of file goes to its
// folder setting when that is set, else beside the game, under the game's
// name. Pure text work: the file system is never consulted.

#include <frontend/settings/settings.hpp>
#include <molv/string.hpp>

namespace Storage {

using Folders = FolderSettings;

// The folder of kind ("Games", "Patches", "Saves", "Cheats", "States" or
// "Screenshots", exactly; any other text means the game's own folder), then
// the last part of location without its extension, then extension (which
// carries its own dot). A folder location ("/" at the end) gives no name.
auto path(const Folders& folders, const molv::string& kind, const molv::string& location,
          const molv::string& extension) -> molv::string;

// The cheat file of the game at location: "cheats.qel" inside a game folder,
// else the game's name with ".cht" in the cheats folder. Empty for an empty
// location (nothing loaded).
auto cheatPath(const Folders& folders, const molv::string& location) -> molv::string;

// Where the game's save states live: the folder "velkor/states/" inside a
// game folder, else the archive named after the game with ".vkz" in the
// states folder. Empty for an empty location.
auto statePath(const Folders& folders, const molv::string& location) -> molv::string;

}
