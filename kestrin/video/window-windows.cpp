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
