#pragma once

// The file browser's one remembered choice, whether hidden entries are
// listed: "BrowserDialog/ShowHidden" in "<user data>/halvex/browser-dialog.qel".

#include <molv/string.hpp>

namespace halvex::browser {

auto settingsPath() -> molv::string;
// True when the file, the node or a readable document is missing; else
// true exactly for the trimmed text "true".
auto readShowHidden(const molv::string& path) -> bool;
// Rewrites the file through a temporary file and rename, keeping every
// other node. A file that is there but does not parse is left as it is.
// False when nothing was written.
auto saveShowHidden(const molv::string& path, bool showHidden) -> bool;

}
