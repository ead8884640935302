#include <windows.h>

#include <halvex/windows/control-peers.hpp>

namespace halvex {

auto wFrame::construct() -> void {
  wControl::construct();
  setText(object().text());
}

auto wFrame::setText(const molv::string& text) -> void { SetWindowTextW(hwnd, native::utf16(text).c_str()); }

// The box reaches up around its caption; the content sits below it.
auto wFrame::setGeometry(Geometry geometry) -> void {
  auto& frame = object();
  bool captioned = frame.text().size();
  auto caption = native::textSize(hfont, frame.text());
  wControl::setGeometry(boxGeometry(geometry, captioned));
  if(auto content = (mSizable*)frame.state.sizable.data()) content->setGeometry(contentGeometry(geometry, captioned, caption.height()));
}

}
