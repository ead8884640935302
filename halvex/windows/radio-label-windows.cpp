#include <windows.h>

#include <halvex/windows/control-peers.hpp>

namespace halvex {

auto wRadioLabel::construct() -> void {
  wControl::construct();
  setGroup(object().group());
  setText(object().text());
}

auto wRadioLabel::setGroup(const Group&) -> void {
  settleRadio<mRadioLabel>(object().state.group);
  drawRadioControls<mRadioLabel>(object().state.group);
}

auto wRadioLabel::setText(const molv::string& text) -> void { SetWindowTextW(hwnd, native::utf16(text).c_str()); }

}
