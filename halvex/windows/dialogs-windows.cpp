#include <halvex/windows/dialogs-windows.hpp>

#include <algorithm>

#include <shellkit/localisation.hpp>
#include <shellkit/system-dialog.hpp>

#include <halvex/windows/dialog-rules.hpp>
#include <halvex/windows/windows-peers.hpp>

namespace halvex::native {

namespace {

// A window released since the request was made owns nothing.
auto owner(uintptr_t parent) -> HWND { return parent && IsWindow((HWND)parent) ? (HWND)parent : nullptr; }

struct FolderRequest {
  std::wstring title;
  std::wstring path;
};

auto CALLBACK folderCallback(HWND hwnd, UINT message, LPARAM, LPARAM data) -> int {
  if(message != BFFM_INITIALIZED) return 0;
  auto& request = *(FolderRequest*)data;
  if(!request.title.empty()) SetWindowTextW(hwnd, request.title.c_str());
  SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, (LPARAM)request.path.c_str());
  return 0;
}

// The longest path Windows knows, so a chosen path never overflows.
constexpr DWORD FileBuffer = 32768;

}

auto dialogCalls() -> DialogCalls& {
  static DialogCalls calls;
  return calls;
}

auto browseFolder(const molv::string& title, const molv::string& path, uintptr_t parent) -> molv::string {
  FolderRequest request{utf16(title), utf16(dialogs::nativePath(path))};
  auto prompt = utf16(molv::string("\n", shellkit::translate("Browser.ChooseFolder").c_str(), ":"));
  wchar_t name[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = owner(parent);
  info.pszDisplayName = name;
  info.lpszTitle = prompt.c_str();
  info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_RETURNONLYFSDIRS;
  info.lpfn = folderCallback;
  info.lParam = (LPARAM)&request;
  PIDLIST_ABSOLUTE list = nullptr;
  {
    shellkit::SystemDialog dialog;
    list = dialogCalls().browse(&info);
  }
  if(!list) return {};
  wchar_t chosen[MAX_PATH] = {};
  bool found = SHGetPathFromIDListW(list, chosen);
  // Freed also when it names no file-system folder.
  CoTaskMemFree(list);
  return found ? dialogs::folderPath(utf8(chosen)) : molv::string();
}

auto browseFile(bool save, const molv::string& title, const molv::string& path, const molv::string& name, const molv::vector<molv::string>& filters, uintptr_t parent) -> molv::string {
  auto folder = utf16(dialogs::nativePath(path));
  auto caption = utf16(title);
  auto list = utf16(dialogs::filterList(filters));
  for(auto& c : list) if(c == L'\t') c = L'\0';
  std::wstring buffer(FileBuffer + 1, L'\0');
  // The buffer's text on the way in is the name the dialog's box shows.
  auto offered = utf16(name);
  offered.resize(std::min<size_t>(offered.size(), FileBuffer - 1));
  buffer.replace(0, offered.size(), offered);
  wchar_t extension[1] = {0};
  OPENFILENAMEW request{};
  request.lStructSize = sizeof(request);
  request.hwndOwner = owner(parent);
  request.lpstrFilter = list.c_str();
  request.lpstrFile = buffer.data();
  request.nMaxFile = FileBuffer;
  request.lpstrInitialDir = folder.c_str();
  request.lpstrTitle = caption.empty() ? nullptr : caption.c_str();
  // Saving asks before it replaces a file and wants a folder that exists.
  request.Flags = save ? OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN
                       : OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  request.lpstrDefExt = extension;
  auto& calls = dialogCalls();
  BOOL chosen = false;
  {
    shellkit::SystemDialog dialog;
    chosen = (save ? calls.save : calls.open)(&request);
  }
  if(!chosen) return {};
  return dialogs::filePath(utf8(buffer.c_str()));
}

auto message(uint32_t icon, uint32_t buttons, const molv::string& title, const molv::string& text, uintptr_t parent) -> uint32_t {
  static const UINT icons[] = {MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION, MB_ICONWARNING};
  static const UINT kinds[] = {MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL};
  UINT style = (icon < 4 ? icons[icon] : 0) | (buttons < 4 ? kinds[buttons] : MB_OK);
  auto wideText = utf16(text), wideTitle = utf16(title);
  int answer = 0;
  {
    shellkit::SystemDialog dialog;
    answer = dialogCalls().message(owner(parent), wideText.c_str(), wideTitle.c_str(), style);
  }
  return dialogs::response(buttons, answer);
}

}
