/*
 * Mirrors a model's flag and text in a native check box. The control is created first, since both
 * setters send to its window.
 */
#include <windows.h>

#include <halvex/windows/control-peers.hpp>

namespace halvex {

auto wCheckLabel::construct() -> void {
  wControl::construct();
  setChecked(object().checked());
  setText(object().text());
}

auto wCheckLabel::minimumSize() const -> Size {
  auto text = object().text();
  // Empty text is measured as a space to keep a line's height.
  auto size = native::fontSize(object().font(true), text.size() ? text : molv::string(" "));
  return {size.width() + scaleX(20), size.height() + scaleY(4)};
}

auto wCheckLabel::setChecked(bool checked) -> void { SendMessageW(hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0); }

auto wCheckLabel::setText(const molv::string& text) -> void { SetWindowTextW(hwnd, native::utf16(text).c_str()); }

}
