#include <windows.h>

#include <halvex/windows/control-peers.hpp>

namespace halvex {

auto wTextEdit::makeControl() -> void {
  DWORD style = WS_CHILD | WS_VSCROLL | WS_TABSTOP | ES_WANTRETURN | ES_AUTOVSCROLL | ES_MULTILINE;
  // Wrapping is fixed when the control is made.
  if(!object().wordWrap()) style |= WS_HSCROLL | ES_AUTOHSCROLL;
  create(L"EDIT", style, WS_EX_CLIENTEDGE);
}

auto wTextEdit::construct() -> void {
  wControl::construct();
  auto& edit = object();
  setBackgroundColor(edit.backgroundColor());
  setEditable(edit.editable());
  setText(edit.state.text);
  setTextCursor(edit.state.textCursor);
}

// What was typed survives a rebuilt control.
auto wTextEdit::destruct() -> void {
  if(hwnd) pTextEdit::destruct();
  colors.release();
  wControl::destruct();
}

auto wTextEdit::setBackgroundColor(Color color) -> void {
  colors.setBackground(color);
  InvalidateRect(hwnd, nullptr, TRUE);
}

auto wTextEdit::setEditable(bool editable) -> void { SendMessageW(hwnd, EM_SETREADONLY, !editable, 0); }

auto wTextEdit::setForegroundColor(Color) -> void { InvalidateRect(hwnd, nullptr, TRUE); }

auto wTextEdit::setText(const molv::string& text) -> void {
  auto lock = acquire();
  SetWindowTextW(hwnd, native::utf16(toNative(text)).c_str());
}

auto wTextEdit::setTextCursor(TextRange cursor) -> void {
  auto range = selection(cursor, GetWindowTextLengthW(hwnd));
  SendMessageW(hwnd, EM_SETSEL, range.offset(), range.length());
  SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
}

auto wTextEdit::text() const -> molv::string {
  if(!hwnd) return {};
  std::wstring buffer(GetWindowTextLengthW(hwnd) + 1, L'\0');
  GetWindowTextW(hwnd, buffer.data(), buffer.size());
  return fromNative(native::utf8(buffer.c_str()));
}

auto wTextEdit::command(WORD code) -> std::optional<LRESULT> {
  if(code != EN_CHANGE) return {};
  if(!locked() && !Application::quitting()) object().doChange();
  return 0;
}

auto wTextEdit::color(HDC hdc) -> std::optional<LRESULT> {
  return colors.answer(hdc, object().backgroundColor(), object().foregroundColor());
}

auto wTextEdit::paste() -> void {
  if(!object().editable() || !OpenClipboard(hwnd)) return;
  molv::string text;
  bool found = false;
  if(HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if(auto pointer = (const wchar_t*)GlobalLock(data)) {
      text = native::utf8(pointer);
      found = true;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  if(found) SendMessageW(hwnd, EM_REPLACESEL, TRUE, (LPARAM)native::utf16(metrics::pasteText(text)).c_str());
}

auto wTextEdit::windowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
  bool control = GetKeyState(VK_CONTROL) < 0;
  switch(message) {
  case WM_KEYDOWN:
    if(control && wParam == 'A') {
      SendMessageW(hwnd, EM_SETSEL, 0, -1);
      return 1;
    }
    if(control && wParam == 'V') {
      paste();
      return 1;
    }
    break;
  // Control+V typed through another message loop: pasted on its key-down already.
  case WM_CHAR:
    if(wParam == 0x16) return 0;
    break;
  // The context menu and Shift+Insert.
  case WM_PASTE:
    paste();
    return 0;
  }
  return wControl::windowProc(h, message, wParam, lParam);
}

}
