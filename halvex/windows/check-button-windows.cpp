/*
 * Once the control exists, brings its check state in line with the model's flag.
 */
#include <windows.h>

#include <halvex/windows/control-peers.hpp>

namespace halvex {

auto wCheckButton::construct() -> void {
  wPushButton::construct();
  setChecked(object().checked());
}

auto wCheckButton::setChecked(bool checked) -> void { SendMessageW(hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0); }

}
