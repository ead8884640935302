#pragma once

// The platform-independent rules of the native dialogs: the filter list the
// file dialogs take and the paths they give back.

#include <cstdint>

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace halvex::dialogs {

// Each "name|a:b:A" filter as the pair the system shows: "name (a;b)", a
// tab, "a;b" and a tab, each pattern once whatever its case; filters
// without a bar are left out. The tabs become the list's NULs.
auto filterList(const molv::vector<molv::string>& filters) -> molv::string;
// A chosen file in the toolkit's form: "\" turned to "/".
auto filePath(molv::string path) -> molv::string;
// A chosen folder: "/" separated and ending in "/"; empty stays empty.
auto folderPath(molv::string path) -> molv::string;
// The start folder in the Windows form.
auto nativePath(molv::string path) -> molv::string;

// The response (0 Ok, 1 Cancel, 2 Yes, 3 No) for a message box's answer
// (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7) under its buttons (0 Ok, 1 OkCancel,
// 2 YesNo, 3 YesNoCancel); another answer gives the buttons' fallback.
auto response(uint32_t buttons, int answer) -> uint32_t;

}
