#include <halvex/windows/tab-frame-windows.hpp>

#include <halvex/windows/icons.hpp>

namespace halvex {

namespace {
auto asItem(const sObject& object) -> mTabFrameItem* { return (mTabFrameItem*)object.data(); }
}

auto wTabFrame::makeControl() -> void { create(WC_TABCONTROLW, WS_CHILD | WS_TABSTOP); }

auto wTabFrame::construct() -> void {
  wControl::construct();
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, (LONG_PTR)tabWindowProc);
  for(auto& item : frame().state.items) append(*asItem(item));
}

auto wTabFrame::destruct() -> void {
  if(imageList) ImageList_Destroy(imageList), imageList = nullptr;
  wControl::destruct();
}

auto wTabFrame::setEnabled(bool enabled) -> void {
  wControl::setEnabled(enabled);
  for(auto& item : frame().state.items) {
    auto sizable = asItem(item)->sizable();
    if(sizable && sizable->peer()) sizable->peer()->setEnabled(sizable->enabled());
  }
}

auto wTabFrame::setVisible(bool visible) -> void {
  wControl::setVisible(visible);
  for(auto& item : frame().state.items) {
    auto sizable = asItem(item)->sizable();
    if(sizable && sizable->peer()) sizable->peer()->setVisible(sizable->visible(true));
  }
}

auto wTabFrame::setGeometry(Geometry geometry) -> void {
  wControl::setGeometry(geometry);
  for(auto& item : frame().state.items) {
    if(auto sizable = asItem(item)->sizable()) sizable->setGeometry(contentGeometry(geometry));
  }
  // Contents attached before the control existed are sorted out here.
  updateVisibleTab();
}

auto wTabFrame::append(mTabFrameItem& item) -> void {
  wchar_t empty[1] = {0};
  TCITEMW tab{};
  tab.mask = TCIF_TEXT;
  tab.pszText = empty;
  SendMessageW(hwnd, TCM_INSERTITEMW, item.offset(), (LPARAM)&tab);
  if(auto peer = (pTabFrameItem*)item.peer()) {
    peer->setText(item.text());
    if(item.selected()) peer->setSelected();
  }
  buildImageList();
  updateVisibleTab();
}

auto wTabFrame::remove(uint32_t offset) -> void {
  SendMessageW(hwnd, TCM_DELETEITEM, offset, 0);
  buildImageList();
}

// No messages are pumped here: while the contents are switched no handler
// of another window may run and find them all hidden. Flags already right
// are left alone, so calling this again costs nothing.
auto wTabFrame::updateVisibleTab() -> void {
  auto selected = (int)SendMessageW(hwnd, TCM_GETCURSEL, 0, 0);
  auto& items = frame().state.items;
  for(uint64_t n = 0; n < items.size(); n++) {
    auto sizable = asItem(items[n])->sizable();
    if(sizable && int(n) != selected && sizable->visible()) sizable->setVisible(false);
  }
  if(selected >= 0 && uint64_t(selected) < items.size()) {
    auto sizable = asItem(items[selected])->sizable();
    if(sizable && !sizable->visible()) sizable->setVisible(true);
  }
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

auto wTabFrame::buildImageList() -> void {
  auto side = uint32_t(native::textSize(hfont, " ").height());
  if(!side) side = 1;
  if(imageList) ImageList_Destroy(imageList);
  imageList = ImageList_Create(side, side, ILC_COLOR32, 1, 0);
  auto& items = frame().state.items;
  for(auto& item : items) {
    auto icon = asItem(item)->icon();
    if(icon.width() && icon.height()) icon.scale(side, side, true);
    // Only holds the index of a tab without an icon; never shown.
    else icon = native::solidImage(side, GetSysColor(COLOR_WINDOW) & 0x00ffffff);
    auto bitmap = native::createBitmap(icon);
    ImageList_Add(imageList, bitmap, nullptr);
    DeleteObject(bitmap);
  }
  SendMessageW(hwnd, TCM_SETIMAGELIST, 0, (LPARAM)imageList);
  for(uint64_t n = 0; n < items.size(); n++) {
    auto icon = asItem(items[n])->icon();
    TCITEMW tab{};
    tab.mask = TCIF_IMAGE;
    tab.iImage = icon.data() && icon.width() && icon.height() ? int(n) : -1;
    SendMessageW(hwnd, TCM_SETITEMW, n, (LPARAM)&tab);
  }
}

// No tab selected (-1) finds no item: every content stays hidden.
auto wTabFrame::onChange() -> void {
  auto selected = (int)SendMessageW(hwnd, TCM_GETCURSEL, 0, 0);
  if(selected < 0) {
    for(auto& item : frame().state.items) asItem(item)->state.selected = false;
    updateVisibleTab();
    return;
  }
  pTabFrame::onChange(uint32_t(selected));
}

auto CALLBACK wTabFrame::tabWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
  auto peer = nativeWidget(hwnd);
  if(!peer) return DefWindowProcW(hwnd, message, wParam, lParam);
  return sharedWindowProc(peer->controlProc, hwnd, message, wParam, lParam);
}

auto wTabFrameItem::frame() const -> wTabFrame* {
  auto tabs = reference.parentTabFrame();
  return tabs && tabs->peer() ? dynamic_cast<wTabFrame*>(tabs->peer()) : nullptr;
}

auto wTabFrameItem::construct() -> void {
  auto tabs = frame();
  if(!tabs || reference.offset() < 0 || reference.offset() >= (int)SendMessageW(tabs->hwnd, TCM_GETITEMCOUNT, 0, 0)) return;
  auto& item = (mTabFrameItem&)reference;
  setText(item.text());
  if(item.selected()) setSelected();
  tabs->buildImageList();
}

auto wTabFrameItem::setIcon(const molv::image&) -> void {
  if(auto tabs = frame()) tabs->buildImageList();
}

auto wTabFrameItem::setSelected() -> void {
  auto tabs = frame();
  if(!tabs) return;
  SendMessageW(tabs->hwnd, TCM_SETCURSEL, reference.offset(), 0);
  tabs->updateVisibleTab();
}

auto wTabFrameItem::setText(const molv::string& text) -> void {
  auto tabs = frame();
  if(!tabs) return;
  auto wide = native::utf16(text);
  TCITEMW tab{};
  tab.mask = TCIF_TEXT;
  tab.pszText = wide.data();
  SendMessageW(tabs->hwnd, TCM_SETITEMW, reference.offset(), (LPARAM)&tab);
}

}
