#include <shellkit/about.hpp>

#include <windows.h>
#include <commctrl.h>

#include <shellkit/shell.hpp>
#include <shellkit/system-dialog.hpp>
#include <shellkit/text.hpp>

namespace shellkit {

namespace {

HRESULT CALLBACK taskDialogCallback(HWND window, UINT notification, WPARAM wParam, LPARAM lParam, LONG_PTR data) {
  return aboutLinkCallback(window, notification, wParam, lParam, data);
}

}

auto aboutLinkCallback(void*, uint32_t notification, uintptr_t, intptr_t lParam, intptr_t) -> long {
  if(notification == TDN_HYPERLINK_CLICKED && lParam) openInShell(std::wstring((const wchar_t*)lParam));
  return S_OK;
}

auto showAbout(WindowHandle owner) -> void {
  auto title = toUtf16(aboutTitle());
  auto instruction = toUtf16(aboutInstruction());
  auto content = toUtf16(aboutContent());

  // Looked up at run time: comctl32 offers the task dialog only in version 6,
  // which a program without the common-controls manifest does not get.
  using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
  TaskDialogIndirectFunction taskDialogIndirect = nullptr;
  if(HMODULE comctl = LoadLibraryW(L"comctl32.dll")) {
    taskDialogIndirect = (TaskDialogIndirectFunction)(void*)GetProcAddress(comctl, "TaskDialogIndirect");
  }
  if(!taskDialogIndirect) {
    messageBox(aboutPlainText(), aboutTitle(), box::Ok | box::IconInformation, owner);
    return;
  }

  TASKDIALOGCONFIG config = {};
  config.cbSize = sizeof(config);
  config.hwndParent = HWND(owner);
  config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_USE_HICON_MAIN | TDF_ALLOW_DIALOG_CANCELLATION;
  config.hMainIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101));
  config.pszWindowTitle = title.c_str();
  config.pszMainInstruction = instruction.c_str();
  config.pszContent = content.c_str();
  config.pfCallback = taskDialogCallback;
  SystemDialog dialog;
  taskDialogIndirect(&config, nullptr, nullptr, nullptr);
}

}
