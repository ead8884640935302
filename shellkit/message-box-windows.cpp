#include <shellkit/message-box.hpp>

#include <windows.h>

#include <shellkit/localisation.hpp>
#include <shellkit/text.hpp>

namespace shellkit {

auto messageBox(const std::string& text, const std::string& caption, uint32_t type, WindowHandle owner) -> int {
  return MessageBoxW(HWND(owner), toUtf16(text).c_str(), toUtf16(caption).c_str(), type);
}

auto showError(const std::string& text, const std::string& caption, WindowHandle owner) -> void {
  messageBox(text, errorCaption(caption), MB_TOPMOST | MB_ICONERROR, owner);
}

auto showWarning(const std::string& text, const std::string& caption, WindowHandle owner) -> void {
  MessageBoxW(HWND(owner), toUtf16(text).c_str(), toUtf16(caption).c_str(), MB_TOPMOST | MB_ICONWARNING);
}

auto showInfo(const std::string& text, const std::string& caption, WindowHandle owner) -> void {
  MessageBoxW(HWND(owner), toUtf16(text).c_str(), toUtf16(caption).c_str(), MB_TOPMOST | MB_ICONINFORMATION);
}

auto askYesNo(const std::string& text, const std::string& caption, WindowHandle owner) -> bool {
  return messageBox(text, questionCaption(caption), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, owner) == IDYES;
}

auto confirm(const std::string& key, WindowHandle owner) -> bool {
  return askYesNo(translate(key), confirmCaption(key), owner);
}

auto workAreaSize() -> WorkArea {
  RECT area = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return {area.right - area.left, area.bottom - area.top};
}

auto isRootWindow(WindowHandle window) -> bool { return window && GetAncestor(HWND(window), GA_ROOT) == HWND(window); }

}
