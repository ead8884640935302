/*
 * Declares a driver that is set up anew by each change of full screen, monitor or context, and
 * whose frame memory is made by the first acquire rather than by initialize.
 */
#pragma once

// "GDI": the frame lives in ordinary memory and is stretched into the window
// by GDI through a device-compatible bitmap. No vertical-blank wait, no
// exclusive mode, no shaders.

#include <kestrin/video.hpp>
#include <kestrin/video/window.hpp>

namespace kestrin {

// Owns the array, the bitmap, the context and its window; terminate frees them and may run more
// than once.
struct VideoGDI : VideoDriver {
  explicit VideoGDI(Video& owner);
  ~VideoGDI() override { terminate(); }

  auto create() -> bool override;
  auto driver() -> molv::string override { return "GDI"; }
  auto ready() -> bool override { return isReady; }

  auto hasFullScreen() -> bool override { return true; }
  auto hasMonitor() -> bool override { return true; }
  auto hasContext() -> bool override { return true; }

  auto setFullScreen(bool) -> bool override { return initialize(); }
  auto setMonitor(molv::string) -> bool override { return initialize(); }
  auto setContext(uintptr_t) -> bool override { return initialize(); }

  auto focused() -> bool override { return VideoWindow::focused(*this, outputWindow); }
  auto size(uint32_t& width, uint32_t& height) -> void override { VideoWindow::clientSize(outputWindow, width, height); }
  auto acquire(uint32_t*& data, uint32_t& pitch, uint32_t width, uint32_t height) -> bool override;
  auto output(uint32_t width, uint32_t height) -> void override;

  auto initialize() -> bool;
  auto terminate() -> void;
  auto freeFrame() -> void;

  bool isReady = false;
  int32_t monitorX = 0, monitorY = 0, monitorWidth = 0, monitorHeight = 0;
  // Null until a frame is acquired, which output takes as nothing to draw.
  uint32_t* buffer = nullptr;
  // Size of the frame held in buffer and bitmap, not of the window; 0 without a frame.
  uint32_t width = 0;
  uint32_t height = 0;
  HWND window = nullptr;
  HWND outputWindow = nullptr;
  HBITMAP bitmap = nullptr;
  HDC dc = nullptr;
  // Describes buffer to GDI. Filled when the frame is made and valid for that size only.
  BITMAPINFO info{};
};

}
