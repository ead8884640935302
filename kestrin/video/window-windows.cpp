#include <kestrin/video/window.hpp>

namespace kestrin {

auto CALLBACK VideoWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
  if(message == WM_SYSKEYDOWN && wparam == VK_F4) return 0;
  return DefWindowProcW(window, message, wparam, lparam);
}

auto VideoWindow::registerClass(const wchar_t* name) -> void {
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = procedure;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
  windowClass.lpszMenuName = nullptr;
  windowClass.lpszClassName = name;
  RegisterClassW(&windowClass);
}

}

namespace kestrin {

auto VideoWindow::createFullScreen(const wchar_t* name, const Video::Monitor& monitor) -> HWND {
  return CreateWindowExW(WS_EX_TOPMOST, name, L"", WS_POPUP | WS_VISIBLE,
    monitor.x, monitor.y, monitor.width, monitor.height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

auto VideoWindow::open(const wchar_t* name, const Video::Monitor& monitor, const VideoDriver& driver,
  HWND& window, HWND& outputWindow) -> bool {
  if(driver.fullScreen) {
    window = createFullScreen(name, monitor);
    outputWindow = window;
  } else {
    outputWindow = (HWND)driver.context;
  }
  return outputWindow != nullptr;
}

auto VideoWindow::focused(const VideoDriver& driver, HWND outputWindow) -> bool {
  if(driver.fullScreen && driver.exclusive) return true;
  HWND focus = GetFocus();
  if(!outputWindow || !focus) return false;
  return focus == outputWindow || IsChild(outputWindow, focus);
}

auto VideoWindow::clientSize(HWND window, uint32_t& width, uint32_t& height) -> void {
  RECT rectangle{};
  if(!window || !GetClientRect(window, &rectangle)) rectangle = {};
  width = uint32_t(rectangle.right - rectangle.left);
  height = uint32_t(rectangle.bottom - rectangle.top);
}

}
