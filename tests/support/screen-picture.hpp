#pragma once

// A window's client area, or any rectangle of the screen, as the screen
// shows it, 0x00RRGGBB per pixel: what the user sees, whichever driver drew
// it. Under Wine the screen's DC reads the X server's root window.

#include <windows.h>

#include <cstdint>
#include <vector>

inline auto screenArea(int x, int y, int width, int height) -> std::vector<uint32_t> {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<uint32_t> pixels;
  if(bitmap && bits) {
    auto old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, x, y, SRCCOPY);
    pixels.assign((uint32_t*)bits, (uint32_t*)bits + size_t(width) * height);
    for(auto& pixel : pixels) pixel &= 0xffffff;
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

inline auto screenPicture(HWND window, int& width, int& height) -> std::vector<uint32_t> {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  width = client.right, height = client.bottom;
  return screenArea(origin.x, origin.y, width, height);
}
