#include <shellkit/system-dialog-repaint.hpp>

#include <windows.h>

namespace shellkit {

namespace {

// A thread timer: the dialog's loop dispatches it as any message, after the
// paints Windows asked for, so the picture goes over the blanked area.
constexpr UINT Interval = 50;
UINT_PTR timer = 0;

auto CALLBACK repaintProc(HWND, UINT, UINT_PTR, DWORD) -> void {
  if(auto& repaint = systemDialogRepaint()) repaint();
}

}

auto startSystemDialogRepaint() -> void {
  if(!timer) timer = SetTimer(nullptr, 0, Interval, repaintProc);
}

auto stopSystemDialogRepaint() -> void {
  if(timer) KillTimer(nullptr, timer);
  timer = 0;
}

}
