#include <windows.h>

#include <halvex/windows/control-peers.hpp>

namespace halvex {

auto wRadioButton::construct() -> void {
  wPushButton::construct();
  setGroup(object().group());
}

auto wRadioButton::setGroup(const Group&) -> void {
  settleRadio<mRadioButton>(object().state.group);
  drawRadioControls<mRadioButton>(object().state.group);
}

}
