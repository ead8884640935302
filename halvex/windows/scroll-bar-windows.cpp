#include <windows.h>

#include <halvex/windows/control-peers.hpp>

namespace halvex {

template<typename P, bool vertical> auto wScrollBar<P, vertical>::makeControl() -> void {
  this->create(L"SCROLLBAR", vertical ? WS_CHILD | SBS_VERT : WS_CHILD | WS_TABSTOP | SBS_HORZ);
}

template<typename P, bool vertical> auto wScrollBar<P, vertical>::construct() -> void {
  wControl<P>::construct();
  setLength(object().length());
  setPosition(object().position());
}

template<typename P, bool vertical> auto wScrollBar<P, vertical>::setLength(uint32_t length) -> void {
  SetScrollRange(this->hwnd, SB_CTL, 0, pRange::maximum(length), TRUE);
}

template<typename P, bool vertical> auto wScrollBar<P, vertical>::setPosition(uint32_t position) -> void {
  SetScrollPos(this->hwnd, SB_CTL, position, TRUE);
}

// The control moves only when told: the new position is written, then read
// back as Windows clamped it.
template<typename P, bool vertical> auto wScrollBar<P, vertical>::scroll(WORD request) -> std::optional<LRESULT> {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(this->hwnd, SB_CTL, &info);
  static const pRange::Scroll actions[] = {
    pRange::Scroll::LineUp, pRange::Scroll::LineDown, pRange::Scroll::PageUp, pRange::Scroll::PageDown,
    pRange::Scroll::Track, pRange::Scroll::Track, pRange::Scroll::Top, pRange::Scroll::Bottom,
  };
  // SB_THUMBPOSITION (4) and SB_ENDSCROLL (8) change nothing.
  if(request < 8 && request != SB_THUMBPOSITION) {
    info.nPos = int(pRange::scroll(actions[request], info.nPos, info.nMax, info.nTrackPos));
    if(request == SB_TOP) info.nPos = info.nMin;
  }
  info.fMask = SIF_POS;
  SetScrollInfo(this->hwnd, SB_CTL, &info, TRUE);
  GetScrollInfo(this->hwnd, SB_CTL, &info);
  this->onChange(uint32_t(info.nPos));
  return 1;
}

template struct wScrollBar<pHorizontalScrollBar, false>;
template struct wScrollBar<pVerticalScrollBar, true>;

}
