#include <shellkit/about.hpp>

#include <windows.h>
#include <commctrl.h>

#include <shellkit/message-box.hpp>
#include <shellkit/shell.hpp>
#include <shellkit/system-dialog.hpp>
#include <shellkit/text.hpp>

namespace shellkit {

namespace {

constexpr wchar_t FormerProcedure[] = L"shellkit.about.procedure";

// Escape reaches the box as IDCANCEL, which Wine's task dialog takes only
// from a Cancel button of its own, cancellation allowed or not: the box
// has none, so Escape clicks its one button, as a Windows box would close.
LRESULT CALLBACK closingOnEscape(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto former = (WNDPROC)GetPropW(window, FormerProcedure);
  if(message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    SendMessageW(window, TDM_CLICK_BUTTON, IDOK, 0);
    return 0;
  }
  if(message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, (LONG_PTR)former);
    RemovePropW(window, FormerProcedure);
  }
  return CallWindowProcW(former, window, message, wParam, lParam);
}

HRESULT CALLBACK taskDialogCallback(HWND window, UINT notification, WPARAM wParam, LPARAM lParam, LONG_PTR data) {
  return aboutLinkCallback(window, notification, wParam, lParam, data);
}

}

auto aboutLinkCallback(void* window, uint32_t notification, uintptr_t, intptr_t lParam, intptr_t) -> long {
  if(notification == TDN_HYPERLINK_CLICKED && lParam) openInShell(std::wstring((const wchar_t*)lParam));
  // Wine's task dialog centres the first box of a process on the screen and
  // puts each later one at its owner's top left corner, whatever the flags say.
  if(notification == TDN_CREATED && window) centreOverOwner(window);
  if(notification == TDN_CREATED && window && !GetPropW(HWND(window), FormerProcedure)) {
    SetPropW(HWND(window), FormerProcedure, (HANDLE)GetWindowLongPtrW(HWND(window), GWLP_WNDPROC));
    SetWindowLongPtrW(HWND(window), GWLP_WNDPROC, (LONG_PTR)closingOnEscape);
  }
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
  config.dwFlags =
    TDF_ENABLE_HYPERLINKS | TDF_USE_HICON_MAIN | TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  config.hMainIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101));
  config.pszWindowTitle = title.c_str();
  config.pszMainInstruction = instruction.c_str();
  config.pszContent = content.c_str();
  config.pfCallback = taskDialogCallback;
  SystemDialog dialog;
  taskDialogIndirect(&config, nullptr, nullptr, nullptr);
}

}
