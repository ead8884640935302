#include <windows.h>
#include <commctrl.h>

#include <halvex/windows/control-peers.hpp>

namespace halvex {

template<typename P, bool vertical> auto wSlider<P, vertical>::makeControl() -> void {
  DWORD style = WS_CHILD | WS_TABSTOP | TBS_NOTICKS | TBS_BOTH;
  if(this->reference.parentTabFrame(true)) style |= TBS_TRANSPARENTBKGND;
  if(vertical) style |= TBS_VERT;
  this->create(TRACKBAR_CLASSW, style);
}

template<typename P, bool vertical> auto wSlider<P, vertical>::construct() -> void {
  wControl<P>::construct();
  setLength(object().length());
  setPosition(object().position());
}

template<typename P, bool vertical> auto wSlider<P, vertical>::setLength(uint32_t length) -> void {
  SendMessageW(this->hwnd, TBM_SETRANGE, TRUE, MAKELPARAM(0, pRange::maximum(length)));
  SendMessageW(this->hwnd, TBM_SETPAGESIZE, 0, pRange::pageSize(length));
}

template<typename P, bool vertical> auto wSlider<P, vertical>::setPosition(uint32_t position) -> void {
  SendMessageW(this->hwnd, TBM_SETPOS, TRUE, position);
}

template<typename P, bool vertical> auto wSlider<P, vertical>::scroll(WORD) -> std::optional<LRESULT> {
  this->onChange(uint32_t(SendMessageW(this->hwnd, TBM_GETPOS, 0, 0)));
  return 1;
}

template struct wSlider<pHorizontalSlider, false>;
template struct wSlider<pVerticalSlider, true>;

}
