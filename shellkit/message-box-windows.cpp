#include <shellkit/message-box.hpp>

#include <windows.h>

#include <shellkit/system-dialog.hpp>
#include <shellkit/text.hpp>

namespace shellkit {

static_assert(box::Ok == MB_OK && box::YesNo == MB_YESNO && box::IconError == MB_ICONERROR &&
              box::IconQuestion == MB_ICONQUESTION && box::IconWarning == MB_ICONWARNING &&
              box::IconInformation == MB_ICONINFORMATION && box::DefaultButton2 == MB_DEFBUTTON2 &&
              box::TopMost == MB_TOPMOST);
static_assert(box::OkPressed == IDOK && box::YesPressed == IDYES && box::NoPressed == IDNO);

auto messageBox(const std::string& text, const std::string& caption, uint32_t type, WindowHandle owner) -> int {
  SystemDialog dialog;
  return MessageBoxW(HWND(owner), toUtf16(text).c_str(), toUtf16(caption).c_str(), type);
}

auto workAreaSize() -> WorkArea {
  RECT area = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return {area.right - area.left, area.bottom - area.top};
}

auto isRootWindow(WindowHandle window) -> bool { return window && GetAncestor(HWND(window), GA_ROOT) == HWND(window); }

}
