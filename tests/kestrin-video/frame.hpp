#pragma once
// Helpers of the video driver tests: a front object that keeps the driver it
// built, a plain top-level window to draw into, and the known frame: eight
// colour bars across, with a fine pattern in blue so that any shift, flip or
// scaling of even one pixel shows.

#include <windows.h>

#include <cstdint>

#include <kestrin/video.hpp>

namespace kestrin::test {

struct ProbeVideo : Video {
  auto construct(const molv::string& name) -> VideoDriver* override { return made = Video::construct(name); }
  template<typename T> auto as() -> T& { return *static_cast<T*>(made); }
  VideoDriver* made = nullptr;
};

inline auto pump() -> void {
  MSG message;
  while(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// A visible window with a client area of exactly width by height.
struct TestWindow {
  TestWindow(uint32_t width, uint32_t height) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    windowClass.lpszClassName = L"VideoTestWindow";
    RegisterClassW(&windowClass);
    RECT rectangle{0, 0, LONG(width), LONG(height)};
    AdjustWindowRect(&rectangle, WS_OVERLAPPEDWINDOW, false);
    handle = CreateWindowW(L"VideoTestWindow", L"video test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
      rectangle.right - rectangle.left, rectangle.bottom - rectangle.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(handle);
    pump();
  }
  ~TestWindow() { DestroyWindow(handle); pump(); }
  auto resize(uint32_t width, uint32_t height) -> void {
    RECT rectangle{0, 0, LONG(width), LONG(height)};
    AdjustWindowRect(&rectangle, WS_OVERLAPPEDWINDOW, false);
    SetWindowPos(handle, nullptr, 0, 0, rectangle.right - rectangle.left, rectangle.bottom - rectangle.top, SWP_NOMOVE | SWP_NOZORDER);
    pump();
  }
  auto context() const -> uintptr_t { return (uintptr_t)handle; }
  HWND handle = nullptr;
};

inline auto barColor(uint32_t x, uint32_t width) -> uint32_t {
  static const uint32_t bars[8] = {0xffffff, 0xffff00, 0x00ffff, 0x00ff00, 0xff00ff, 0xff0000, 0x0000ff, 0x000000};
  return bars[x * 8 / width];
}

// The known frame's pixel (red 23-16, green 15-8, blue 7-0).
inline auto knownPixel(uint32_t x, uint32_t y, uint32_t width) -> uint32_t {
  return (barColor(x, width) & 0xffff00) | ((x * 3 + y * 7) & 0xff);
}

// Draws the known frame into an acquired buffer.
inline auto drawKnownFrame(Video::Acquired acquired, uint32_t width, uint32_t height) -> void {
  for(uint32_t y = 0; y < height; y++) {
    auto line = (uint32_t*)((uint8_t*)acquired.data + y * acquired.pitch);
    for(uint32_t x = 0; x < width; x++) line[x] = 0xff000000 | knownPixel(x, y, width);
  }
}

// Counts the pixels of a read-back picture (read(x, y) -> 0xRRGGBB) that
// differ from the known frame drawn at offset ox, oy; at most `step` apart.
template<typename Read>
auto mismatches(const Read& read, uint32_t width, uint32_t height, int32_t ox, int32_t oy, uint32_t step = 1) -> uint32_t {
  uint32_t wrong = 0;
  for(uint32_t y = 0; y < height; y += step) {
    for(uint32_t x = 0; x < width; x += step) {
      if((read(ox + int32_t(x), oy + int32_t(y)) & 0xffffff) != knownPixel(x, y, width)) wrong++;
    }
  }
  return wrong;
}

}
