#include <windows.h>

#include <halvex/windows/metrics.hpp>
#include <halvex/windows/tab-frame-windows.hpp>
#include <halvex/windows/table-view-windows.hpp>
#include <halvex/windows/windows-peers.hpp>

namespace halvex {

namespace {

struct Descendants {
  HWND receiver;
  POINT point;
  UINT message;
};

auto CALLBACK deliverMouse(HWND child, LPARAM data) -> BOOL {
  auto& d = *(Descendants*)data;
  if(!IsWindowVisible(child)) return TRUE;
  auto peer = nativeWidget(child);
  if(!peer) return TRUE;
  auto g = peer->widget().geometry();
  if(!(g.x() <= d.point.x && d.point.x < g.x() + g.width() && g.y() <= d.point.y && d.point.y < g.y() + g.height())) return TRUE;
  if(d.message == WM_MOUSEMOVE) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, d.receiver, 1000};
    TrackMouseEvent(&track);
    POINT p{};
    GetCursorPos(&p);
    peer->doMouseMove(p.x, p.y);
  } else if(d.message == WM_MOUSELEAVE) {
    peer->doMouseLeave();
  } else {
    peer->doMouseHover();
  }
  return TRUE;
}

}

auto sharedWindowProc(WNDPROC defaultProc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
  if(Application::quitting()) return DefWindowProcW(hwnd, message, wParam, lParam);
  auto object = native::object(hwnd);
  if(!object) return DefWindowProcW(hwnd, message, wParam, lParam);
  auto window = dynamic_cast<mWindow*>(object);
  if(!window) window = object->parentWindow(true);
  if(!window || !window->peer()) return DefWindowProcW(hwnd, message, wParam, lParam);
  auto peer = (wWindow*)window->peer();

  switch(message) {
  case WM_SIZE:
    window->state.maximized = IsZoomed(peer->hwnd);
    window->state.minimized = IsIconic(peer->hwnd);
    break;
  case WM_GETMINMAXINFO: {
    auto info = (MINMAXINFO*)lParam;
    auto m = peer->frameMargin();
    if(auto size = metrics::trackSize(window->minimumSize(), m)) info->ptMinTrackSize = {LONG(size.width()), LONG(size.height())};
    if(auto size = metrics::trackSize(window->maximumSize(), m)) info->ptMaxTrackSize = {LONG(size.width()), LONG(size.height())};
    break;
  }
  // Menu and accelerator commands come without a control.
  case WM_COMMAND:
    if(auto control = nativeWidget((HWND)lParam)) {
      if(auto result = control->command(HIWORD(wParam))) return *result;
    }
    break;
  case WM_HSCROLL: case WM_VSCROLL:
    if(auto control = nativeWidget((HWND)lParam)) {
      if(auto result = control->scroll(LOWORD(wParam))) return *result;
    }
    break;
  case WM_MENUCOMMAND:
    return menuCommand((HMENU)lParam, wParam);
  case WM_CTLCOLOREDIT: case WM_CTLCOLORBTN: case WM_CTLCOLORSTATIC: {
    auto control = native::object((HWND)lParam);
    if(control && !control->parentTabFrame(true) && peer->brush) {
      SetBkColor((HDC)wParam, peer->brushColor);
      return (LRESULT)peer->brush;
    }
    if(auto widget = nativeWidget((HWND)lParam)) {
      if(auto result = widget->color((HDC)wParam)) return *result;
    }
    break;
  }
  case WM_NOTIFY: {
    auto header = (NMHDR*)lParam;
    auto control = native::object(header->hwndFrom);
    auto view = dynamic_cast<mTableView*>(control);
    if(auto table = view ? tableViewPeer(*view) : nullptr) {
      // Clicks, the header and the context menu count only for a table view
      // placed in the window itself, not on a tab.
      bool top = object == window;
      switch(header->code) {
      case LVN_ITEMACTIVATE: table->onActivate(header); break;
      case LVN_ITEMCHANGED: if(((NMLISTVIEW*)lParam)->uChanged & LVIF_STATE) table->onChange(); break;
      case NM_CUSTOMDRAW: return table->onCustomDraw((NMLVCUSTOMDRAW*)lParam);
      case LVN_COLUMNCLICK: if(top) table->onSort((NMLISTVIEW*)lParam); break;
      case NM_CLICK: if(top) table->hitTestCell((NMITEMACTIVATE*)lParam); break;
      case NM_RCLICK: if(top) table->table().doContext(); break;
      }
    } else if(auto tabs = dynamic_cast<mTabFrame*>(control); tabs && tabs->peer() && header->code == TCN_SELCHANGE) {
      ((wTabFrame*)tabs->peer())->onChange();
    }
    break;
  }
  case WM_APP + 1: case WM_APP + 2: case WM_APP + 3:
    wTableView::dispatch(message, lParam);
    break;
  case WM_MOUSEMOVE: case WM_MOUSELEAVE: case WM_MOUSEHOVER: {
    // A tip hides when the pointer moves on or leaves, over a control or
    // not: told of the leaving, too, when the pointer goes off the window.
    if(message != WM_MOUSEHOVER && pApplication::state().toolTip) {
      if(message == WM_MOUSEMOVE) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&track);
      }
      tellToolTip(message);
    }
    Descendants d{hwnd, {}, message};
    GetCursorPos(&d.point);
    ScreenToClient(hwnd, &d.point);
    EnumChildWindows(hwnd, deliverMouse, (LPARAM)&d);
    break;
  }
  }
  return CallWindowProcW(defaultProc, hwnd, message, wParam, lParam);
}

}
