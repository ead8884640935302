#pragma once

// The file browser's create, rename and delete on one entry of a folder.
// None of them works in the list of drives (the empty folder): a create
// there would land in the process's current folder and a delete would name
// a drive root.

#include <molv/string.hpp>

namespace halvex::browser {

// A name that makes exactly one entry of the folder on every host: no "/",
// "\", ":", * ? " < > |, no control characters, not "." or "..", no trailing
// dot or space, and no device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, in
// any case, with or without an extension).
auto validName(const molv::string& name) -> bool;

// One new folder, not a chain of them; false when refused or failed.
auto createFolder(const molv::string& folder, const molv::string& name) -> bool;
// False when the new name is not valid, or names something that exists.
auto renameEntry(const molv::string& folder, const molv::string& from, const molv::string& to) -> bool;

enum class Removal : uint32_t { Removed, Failed, Gone };
// The entry's type is looked at again right before: a link goes as a link
// (never what it points at), a folder with everything in it, a file alone.
auto removeEntry(const molv::string& folder, const molv::string& name) -> Removal;

}
