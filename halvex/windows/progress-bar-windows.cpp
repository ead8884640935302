#include <windows.h>
#include <commctrl.h>

#include <halvex/windows/control-peers.hpp>

namespace halvex {

auto wProgressBar::makeControl() -> void { create(PROGRESS_CLASSW, WS_CHILD | PBS_SMOOTH); }

auto wProgressBar::construct() -> void {
  wControl::construct();
  SendMessageW(hwnd, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  SendMessageW(hwnd, PBM_SETSTEP, 1, 0);
  setPosition(((mProgressBar&)reference).position());
}

auto wProgressBar::setPosition(uint32_t position) -> void { SendMessageW(hwnd, PBM_SETPOS, position, 0); }

}
