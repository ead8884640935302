#include <windows.h>

#include <halvex/windows/control-peers.hpp>

namespace halvex {

namespace {
auto rgb(Color color) -> COLORREF { return RGB(color.red(), color.green(), color.blue()); }
}

// A colour with only its alpha set is still set: a black brush.
auto EditColors::setBackground(Color color) -> void {
  release();
  brush = CreateSolidBrush(color ? rgb(color) : GetSysColor(COLOR_WINDOW));
}

auto EditColors::answer(HDC hdc, Color background, Color foreground) const -> LRESULT {
  if(background) SetBkColor(hdc, rgb(background));
  if(foreground) SetTextColor(hdc, rgb(foreground));
  return (LRESULT)brush;
}

auto EditColors::release() -> void {
  if(brush) DeleteObject(brush), brush = nullptr;
}

}
