#pragma once

// What the file browser lists of a folder, and the tests it makes on the
// entries there. Folders are "/"-separated and end in "/"; the empty folder
// stands for the list of drives.

#include <molv/function.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace halvex::browser {

// "\" becomes "/", and a folder that is not empty ends in "/".
auto folderPath(const molv::string& path) -> molv::string;
// Up to the last "/" before the final byte; empty (the drives) without one.
auto parentFolder(const molv::string& folder) -> molv::string;
// The user's profile folder.
auto homeFolder() -> molv::string;

// Carries the Windows hidden attribute, or cannot be asked. Elsewhere names
// beginning with "." count as hidden.
auto hidden(const molv::string& path) -> bool;

auto isFolder(const molv::string& folder, const molv::string& name) -> bool;
// Exists and is no folder (links followed).
auto isFile(const molv::string& folder, const molv::string& name) -> bool;
auto exists(const molv::string& folder, const molv::string& name) -> bool;

struct Entry {
  molv::string name;
  bool folder = false;
  // Offered as what the mode accepts rather than as a folder to browse.
  bool result = false;
};

// The rows for a folder in a mode: folders to browse into first, then the
// entries the mode accepts that match the filter and hold the search text;
// each group sorted without regard to case. Folders that match the filter
// are results in "openFolder" and "openObject"; files are listed in every
// mode but "openFolder". The search leaves the browsable folders alone.
auto list(const molv::string& folder, const molv::string& mode, const molv::function<bool(const molv::string&)>& isMatch,
          const molv::string& search, bool showHidden) -> molv::vector<Entry>;

}
