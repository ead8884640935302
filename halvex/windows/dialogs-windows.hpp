#pragma once

// The system's folder chooser, open and save dialogs and message boxes.
// Windows builds only.

#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace halvex::native {

// The system calls the dialogs go through: tests put recorders in.
struct DialogCalls {
  BOOL (WINAPI* open)(OPENFILENAMEW*) = GetOpenFileNameW;
  BOOL (WINAPI* save)(OPENFILENAMEW*) = GetSaveFileNameW;
  PIDLIST_ABSOLUTE (WINAPI* browse)(BROWSEINFOW*) = SHBrowseForFolderW;
  int (WINAPI* message)(HWND, LPCWSTR, LPCWSTR, UINT) = MessageBoxW;
};
auto dialogCalls() -> DialogCalls&;

// The chosen folder ("/" separated, ending in "/"), empty when cancelled.
auto browseFolder(const molv::string& title, const molv::string& path, uintptr_t parent) -> molv::string;
// The chosen file, empty when cancelled; name is the one the dialog offers.
auto browseFile(bool save, const molv::string& title, const molv::string& path, const molv::string& name, const molv::vector<molv::string>& filters, uintptr_t parent) -> molv::string;
// Icon 0 error, 1 information, 2 question, 3 warning; the response of MessageWindow.
auto message(uint32_t icon, uint32_t buttons, const molv::string& title, const molv::string& text, uintptr_t parent) -> uint32_t;

}
