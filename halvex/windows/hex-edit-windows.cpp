#include <halvex/windows/hex-edit-windows.hpp>

namespace halvex {

auto wHexEdit::makeControl() -> void {
  create(L"EDIT", WS_CHILD | WS_TABSTOP | ES_WANTRETURN | ES_READONLY | ES_AUTOHSCROLL | ES_MULTILINE, WS_EX_CLIENTEDGE);
  scrollBar = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 0, 0, hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
  native::bind(scrollBar, &reference);
}

auto wHexEdit::construct() -> void {
  wControl::construct();
  setBackgroundColor(edit().backgroundColor());
  setScroll(uint32_t(scrollPosition()), edit().scrollMaximum());
  update();
  // The caret starts on the first hex digit.
  PostMessageW(hwnd, EM_SETSEL, 10, 10);
}

auto wHexEdit::destruct() -> void {
  // The scroll bar goes with the edit control.
  native::unbind(scrollBar);
  wControl::destruct();
  scrollBar = nullptr;
  if(backgroundBrush) DeleteObject(backgroundBrush), backgroundBrush = nullptr;
}

auto wHexEdit::setBackgroundColor(Color color) -> void {
  if(backgroundBrush) DeleteObject(backgroundBrush);
  backgroundBrush = CreateSolidBrush(color ? RGB(color.red(), color.green(), color.blue()) : GetSysColor(COLOR_WINDOW));
}

// The maximum is signed: a memory shorter than the view has no range.
auto wHexEdit::setScroll(uint32_t row, int32_t maximum) -> void {
  if(maximum < 0) maximum = 0;
  SetScrollRange(scrollBar, SB_CTL, 0, maximum, TRUE);
  EnableWindow(scrollBar, maximum > 0);
  SetScrollPos(scrollBar, SB_CTL, int(row), TRUE);
}

auto wHexEdit::color(HDC hdc) -> std::optional<LRESULT> {
  auto& state = edit().state;
  auto rgb = [](Color color) { return RGB(color.red(), color.green(), color.blue()); };
  if(state.backgroundColor) SetBkColor(hdc, rgb(state.backgroundColor));
  if(state.foregroundColor) SetTextColor(hdc, rgb(state.foregroundColor));
  return (LRESULT)backgroundBrush;
}

auto wHexEdit::view() const -> hexedit::View {
  auto& state = edit().state;
  return {state.address, state.columns, state.rows, state.length};
}

auto wHexEdit::scrollPosition() const -> int64_t {
  auto& state = edit().state;
  return state.columns ? state.address / state.columns : 0;
}

auto wHexEdit::update() -> void {
  auto& state = edit().state;
  if(!state.onRead || !state.columns) {
    SetWindowTextW(hwnd, L"");
    return;
  }
  auto selection = (DWORD)SendMessageW(hwnd, EM_GETSEL, 0, 0);
  auto text = native::utf16(hexedit::text(view(), state.onRead));
  SetWindowTextW(hwnd, text.c_str());
  SendMessageW(hwnd, EM_SETSEL, LOWORD(selection), HIWORD(selection));
}

auto wHexEdit::scrollTo(int64_t row) -> void {
  auto& state = edit().state;
  if(!state.columns) return;
  int64_t maximum = edit().scrollMaximum();
  if(row > maximum) row = maximum;
  if(row < 0) row = 0;
  if(row == scrollPosition()) return;
  state.address = uint32_t(row * state.columns);
  SetScrollPos(scrollBar, SB_CTL, int(row), TRUE);
  update();
}

auto wHexEdit::keyDown(uint32_t key) -> bool {
  auto& state = edit().state;
  if(!state.columns) return false;
  auto selection = (DWORD)SendMessageW(hwnd, EM_GETSEL, 0, 0);
  uint32_t caret = LOWORD(selection);
  uint32_t c = hexedit::lineLength(state.columns);
  int64_t line = caret / c;
  int64_t rowsTotal = hexedit::rowsTotal(view());
  auto position = scrollPosition();
  auto setCaret = [&](uint32_t to) { SendMessageW(hwnd, EM_SETSEL, to, to); };
  switch(key) {
  case VK_PRIOR: scrollTo(position - state.rows); return true;
  case VK_NEXT: scrollTo(position + state.rows); return true;
  case VK_HOME: setCaret(uint32_t(line * c + 10)); return true;
  // Just after the row's last hex digit, whatever the columns.
  case VK_END: setCaret(uint32_t(line * c + 10 + 3 * state.columns - 1)); return true;
  case VK_UP:
    if(line > 0) return false;
    scrollTo(position - 1);
    return true;
  case VK_DOWN:
    if(line < rowsTotal - 1 && line < int64_t(state.rows) - 1) return false;
    if(line < rowsTotal - 1) scrollTo(position + 1);
    return true;
  }
  auto digit = hexedit::digit(key);
  // Ctrl+C and the like are the control's, not digits.
  if(digit < 0 || (GetKeyState(VK_CONTROL) & 0x8000)) return false;
  auto typed = hexedit::type(view(), caret);
  if(!typed.handled) return false;
  if(!typed.write) return true;
  auto old = edit().doRead(typed.offset);
  edit().doWrite(typed.offset, hexedit::nibble(old, uint8_t(digit), typed.high));
  setCaret(typed.caret);
  update();
  return true;
}

auto wHexEdit::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
  switch(message) {
  case WM_KEYDOWN:
    // A nonzero answer also tells the pump the key is used up, so the
    // control never moves the caret a second time.
    if(edit().state.onRead && keyDown(uint32_t(wParam))) return 1;
    break;
  case WM_MOUSEWHEEL:
    scrollTo(scrollPosition() - int16_t(HIWORD(wParam)) / 120);
    return 1;
  case WM_SIZE: {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    SetWindowPos(scrollBar, nullptr, rc.right - 18, 0, 18, rc.bottom, SWP_SHOWWINDOW);
    break;
  }
  case WM_VSCROLL: {
    if((HWND)lParam != scrollBar) break;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(scrollBar, SB_CTL, &info);
    switch(LOWORD(wParam)) {
    case SB_LINEUP: info.nPos--; break;
    case SB_LINEDOWN: info.nPos++; break;
    case SB_PAGEUP: info.nPos -= info.nMax >> 3; break;
    case SB_PAGEDOWN: info.nPos += info.nMax >> 3; break;
    case SB_THUMBTRACK: info.nPos = info.nTrackPos; break;
    case SB_TOP: info.nPos = info.nMin; break;
    case SB_BOTTOM: info.nPos = info.nMax; break;
    }
    info.fMask = SIF_POS;
    SetScrollInfo(scrollBar, SB_CTL, &info, TRUE);
    info.fMask = SIF_ALL;
    GetScrollInfo(scrollBar, SB_CTL, &info);
    scrollTo(info.nPos);
    return 1;
  }
  }
  return wNative::windowProc(window, message, wParam, lParam);
}

}
