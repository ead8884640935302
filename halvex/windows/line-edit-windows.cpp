#include <windows.h>

#include <halvex/windows/control-peers.hpp>

namespace halvex {

auto wLineEdit::makeControl() -> void {
  create(L"EDIT", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE);
}

auto wLineEdit::construct() -> void {
  wControl::construct();
  auto& edit = object();
  setBackgroundColor(edit.backgroundColor());
  setEditable(edit.editable());
  auto lock = acquire();
  setText(edit.text());
}

auto wLineEdit::destruct() -> void {
  colors.release();
  wControl::destruct();
}

auto wLineEdit::minimumSize() const -> Size {
  auto text = object().text();
  auto size = native::textSize(hfont, text.size() ? text : molv::string(" "));
  return {size.width() + 12, size.height() + 10};
}

auto wLineEdit::setBackgroundColor(Color color) -> void {
  colors.setBackground(color);
  InvalidateRect(hwnd, nullptr, TRUE);
}

auto wLineEdit::setEditable(bool editable) -> void { SendMessageW(hwnd, EM_SETREADONLY, !editable, 0); }

auto wLineEdit::setForegroundColor(Color) -> void { InvalidateRect(hwnd, nullptr, TRUE); }

auto wLineEdit::setText(const molv::string& text) -> void {
  auto lock = acquire();
  SetWindowTextW(hwnd, native::utf16(text).c_str());
}

auto wLineEdit::text() const -> molv::string {
  std::wstring buffer(GetWindowTextLengthW(hwnd) + 1, L'\0');
  GetWindowTextW(hwnd, buffer.data(), buffer.size());
  return native::utf8(buffer.c_str());
}

auto wLineEdit::command(WORD code) -> std::optional<LRESULT> {
  if(code != EN_CHANGE) return {};
  onChange(text());
  return 0;
}

auto wLineEdit::color(HDC hdc) -> std::optional<LRESULT> {
  return colors.answer(hdc, object().backgroundColor(), object().foregroundColor());
}

auto wLineEdit::windowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
  if(message == WM_KEYDOWN && wParam == VK_RETURN) onActivate();
  return wControl::windowProc(h, message, wParam, lParam);
}

}
