#include <windows.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include <halvex/windows/control-peers.hpp>

namespace halvex {

auto wComboButton::makeControl() -> void {
  create(L"COMBOBOX", WS_CHILD | WS_TABSTOP | CBS_HASSTRINGS | CBS_DROPDOWNLIST);
}

auto wComboButton::construct() -> void {
  wControl::construct();
  for(auto& item : object().state.items) append(*(mComboButtonItem*)item.data());
}

// After any append the list has a selection: the flagged entry, else the
// first one.
auto wComboButton::append(mComboButtonItem& item) -> void {
  auto lock = acquire();
  SendMessageW(hwnd, CB_ADDSTRING, 0, (LPARAM)native::utf16(item.text()).c_str());
  if(item.selected()) SendMessageW(hwnd, CB_SETCURSEL, item.offset(), 0);
  if(SendMessageW(hwnd, CB_GETCURSEL, 0, 0) == CB_ERR) {
    item.setSelected();
    SendMessageW(hwnd, CB_SETCURSEL, item.offset(), 0);
  }
}

// The model flags the new first entry, which the control shows.
auto wComboButton::remove(mComboButtonItem& item) -> void {
  auto lock = acquire();
  SendMessageW(hwnd, CB_DELETESTRING, item.offset(), 0);
  if(item.selected()) SendMessageW(hwnd, CB_SETCURSEL, 0, 0);
}

auto wComboButton::minimumSize() const -> Size {
  float width = 0;
  for(auto& item : object().state.items) {
    width = std::max(width, std::trunc(native::textSize(hfont, ((mComboButtonItem*)item.data())->text()).width()));
  }
  return {width + chromeWidth(), native::textSize(hfont, " ").height() + scaleY(10)};
}

// What the box takes beside its text: frame and arrow button as the
// themed control lays them out, and the inset of the shown entry's text.
auto wComboButton::chromeWidth() const -> float {
  float inset = scaleX(8);
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  RECT frame{};
  if(hwnd && GetComboBoxInfo(hwnd, &info) && GetWindowRect(hwnd, &frame)) {
    int item = info.rcItem.right - info.rcItem.left;
    int whole = frame.right - frame.left;
    if(item > 0 && whole > item) return float(whole - item) + inset;
  }
  // Not laid out yet: the arrow is a scroll bar's width, the frame two edges.
  return float(GetSystemMetrics(SM_CXVSCROLL) + 4 * GetSystemMetrics(SM_CXEDGE)) + inset;
}

// The box keeps its own height, its bottom on the bottom of the geometry.
auto wComboButton::setGeometry(Geometry geometry) -> void {
  RECT rc{};
  GetWindowRect(hwnd, &rc);
  float height = rc.bottom - rc.top;
  wControl::setGeometry({geometry.x(), geometry.y() + geometry.height() - height, geometry.width(), 1});
}

// The open list lies over the box and beside it: no tip over it while it is
// down. A list closed without a choice (Escape, a click elsewhere, the focus
// gone) shows what it showed when it opened, whatever the pointer or the
// arrow keys passed over meanwhile; a choice the arrows reported is taken
// back, so the box and its owner's setting agree.
auto wComboButton::command(WORD code) -> std::optional<LRESULT> {
  if(code == CBN_DROPDOWN) {
    if(auto tip = pApplication::state().toolTip) tip->hide();
    auto shown = object().selected();
    openedAt = shown ? int32_t(shown->offset()) : -1;
    return {};
  }
  if(code == CBN_SELENDCANCEL) {
    int32_t before = std::exchange(openedAt, -1);
    if(before < 0) return {};
    if(SendMessageW(hwnd, CB_GETCURSEL, 0, 0) != before) {
      auto lock = acquire();
      SendMessageW(hwnd, CB_SETCURSEL, before, 0);
    }
    auto shown = object().selected();
    if(!shown || int32_t(shown->offset()) != before) onChange(before);
    return {};
  }
  if(code == CBN_CLOSEUP) {
    openedAt = -1;
    return {};
  }
  if(code != CBN_SELCHANGE) return {};
  onChange(int32_t(SendMessageW(hwnd, CB_GETCURSEL, 0, 0)));
  return 0;
}

auto wComboButton::doMouseHover() -> void {
  if(!SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0)) wNative::doMouseHover();
}

auto wComboButtonItem::combo() const -> wComboButton* {
  auto parent = reference.parentComboButton();
  return parent && parent->peer() ? (wComboButton*)parent->peer() : nullptr;
}

auto wComboButtonItem::setSelected() -> void {
  if(auto peer = combo()) {
    auto lock = peer->acquire();
    SendMessageW(peer->hwnd, CB_SETCURSEL, reference.offset(), 0);
  }
}

auto wComboButtonItem::setText(const molv::string& text) -> void {
  auto peer = combo();
  if(!peer) return;
  auto lock = peer->acquire();
  SendMessageW(peer->hwnd, CB_DELETESTRING, reference.offset(), 0);
  SendMessageW(peer->hwnd, CB_INSERTSTRING, reference.offset(), (LPARAM)native::utf16(text).c_str());
  if(((mComboButtonItem&)reference).selected()) setSelected();
}

}
