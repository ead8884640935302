/*
 * Paints and measures the push-like buttons in place of the system's own drawing. On WM_PAINT,
 * paint() gathers the model's settings and the control's live state into a ButtonFace, and
 * drawButton() lays that out and draws face, focus mark, icon and text in that order. Other
 * messages pass on to wControl, with wButton looking at the Return key beforehand. The template
 * bodies live here, so the kinds in use are instantiated explicitly below them.
 */
#include <windows.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <type_traits>

#include <halvex/windows/control-peers.hpp>
#include <halvex/windows/icons.hpp>
#include <halvex/windows/metrics.hpp>

namespace halvex {

namespace {
auto hasIcon(const molv::image& icon) -> bool { return icon && icon.width() && icon.height(); }
}

auto drawButton(HWND hwnd, const PAINTSTRUCT& ps, const ButtonFace& face) -> void {
  HDC dc = ps.hdc;
  RECT r;
  GetClientRect(hwnd, &r);
  bool icon = hasIcon(face.icon);
  float iw = icon ? face.icon.width() : 0, ih = icon ? face.icon.height() : 0;
  Size text = face.text.size() ? native::fontSize(face.font, face.text) : Size{};
  float tw = text.width(), th = text.height();
  // The gap counts only between two parts, so an icon or a text alone is centred exactly.
  float gap = icon && face.text.size() ? 5 : 0;
  float width = r.right, height = r.bottom;
  float iconX = 0, iconY = 0, textX = 0, textY = 0;
  // The parts are centred as one block along the orientation and each by itself across it. At
  // width 100, a 16 wide icon and a 40 wide text give iconX = (100 - 61) / 2 = 19.5 and textX =
  // 40.5, cut to 19 and 40 when drawn.
  if(face.orientation == Orientation::Horizontal) {
    float m = std::max(ih, th), top = (height - m) * 0.5f;
    iconX = (width - (gap + iw + tw)) * 0.5f;
    iconY = top + (m - ih) * 0.5f;
    textX = iconX + iw + gap;
    textY = top + (m - th) * 0.5f;
  } else if(face.orientation == Orientation::Vertical) {
    float m = std::max(iw, tw), left = (width - m) * 0.5f;
    iconY = (height - (gap + ih + th)) * 0.5f;
    iconX = left + (m - iw) * 0.5f;
    textX = left + (m - tw) * 0.5f;
    textY = iconY + ih + gap;
  }

  bool pressed = face.checked || (face.state & BST_PUSHED);
  if(HTHEME theme = OpenThemeData(hwnd, L"BUTTON")) {
    DrawThemeParentBackground(hwnd, dc, &r);
    int part = BP_PUSHBUTTON, state = 0;
    // Pressed wins over hot, and hot over the plain face. A borderless button that is neither
    // keeps state 0, so just the parent's background shows.
    if(pressed) state = PBS_PRESSED;
    else if(face.state & BST_HOT) state = PBS_HOT;
    else if(face.bordered) state = face.enabled ? PBS_NORMAL : PBS_DISABLED;
    if(state) DrawThemeBackground(theme, dc, part, state, &r, &ps.rcPaint);
    CloseThemeData(theme);
  } else {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    UINT inactive = face.enabled ? 0 : DFCS_INACTIVE;
    if(pressed) DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED | inactive);
    else if(face.bordered) DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | inactive);
  }

  if(GetFocus() == hwnd) {
    RECT focus = r;
    // The focus mark sits 1 pixel inside when no state bit is set and 4 pixels inside when others
    // are, such as BST_FOCUS. A pushed or hot button gets none.
    if(face.state == 0) {
      InflateRect(&focus, -1, -1);
      DrawFocusRect(dc, &focus);
    } else if(!(face.state & (BST_PUSHED | BST_HOT))) {
      InflateRect(&focus, -4, -4);
      DrawFocusRect(dc, &focus);
    }
  }

  if(icon) {
    HBITMAP bitmap = native::createBitmap(face.icon);
    HDC memory = CreateCompatibleDC(dc);
    auto old = SelectObject(memory, bitmap);
    // AC_SRC_ALPHA expects premultiplied colours. The constant alpha of 128 draws a disabled
    // button's icon at about half strength.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, BYTE(IsWindowEnabled(hwnd) ? 255 : 128), AC_SRC_ALPHA};
    AlphaBlend(dc, int(iconX), int(iconY), int(iw), int(ih), memory, 0, 0, int(iw), int(ih), blend);
    // The old bitmap goes back first, because GDI does not delete a bitmap still selected into a
    // DC.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }

  if(face.text.size()) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    HFONT font = native::createFont(face.font);
    auto old = SelectObject(dc, font);
    RECT rc{int(textX), int(textY), int(textX + tw), int(textY + th)};
    // DT_NOPREFIX draws an ampersand as it is instead of underlining the next letter.
    DrawTextW(dc, native::utf16(face.text).c_str(), -1, &rc, DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteObject(font);
  }
}

template<typename P, typename M> auto wPushButton<P, M>::makeControl() -> void {
  DWORD style = WS_CHILD | WS_TABSTOP;
  // BS_CHECKBOX does not toggle itself on a click, so the check state changes through BM_SETCHECK
  // alone. Radio buttons get the same style.
  if constexpr(!std::is_same_v<M, mButton>) style |= BS_PUSHLIKE | BS_CHECKBOX;
  this->create(L"BUTTON", style);
}

template<typename P, typename M> auto wPushButton<P, M>::minimumSize() const -> Size {
  auto& button = object();
  auto icon = button.state.icon;
  Size iconSize = hasIcon(icon) ? Size{float(icon.width()), float(icon.height())} : Size{};
  auto font = button.font(true);
  Size text = button.text().size() ? native::fontSize(font, button.text()) : Size{};
  return metrics::buttonSize(iconSize, text, native::fontSize(font, " ").height(), uint32_t(button.orientation()), button.bordered());
}

template<typename P, typename M> auto wPushButton<P, M>::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
  if(message == WM_PAINT) {
    paint();
    return 0;
  }
  return wControl<P>::windowProc(hwnd, message, wParam, lParam);
}

template<typename P, typename M> auto wPushButton<P, M>::paint() -> void {
  auto& button = object();
  ButtonFace face;
  face.bordered = button.bordered();
  if constexpr(!std::is_same_v<M, mButton>) face.checked = button.checked();
  face.enabled = button.enabled(true);
  face.state = SendMessageW(this->hwnd, BM_GETSTATE, 0, 0);
  face.font = button.font(true);
  face.icon = button.state.icon;
  face.orientation = button.orientation();
  face.text = button.text();
  PAINTSTRUCT ps;
  // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
  BeginPaint(this->hwnd, &ps);
  drawButton(this->hwnd, ps, face);
  EndPaint(this->hwnd, &ps);
}

template struct wPushButton<pButton, mButton>;
template struct wPushButton<pCheckButton, mCheckButton>;
template struct wPushButton<pRadioButton, mRadioButton>;

auto wButton::windowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
  // The key is still passed on after the activation.
  if(message == WM_KEYDOWN && wParam == VK_RETURN) object().doActivate();
  return wPushButton::windowProc(h, message, wParam, lParam);
}

}
