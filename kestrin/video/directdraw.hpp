#pragma once

// "DirectDraw 7.0": each frame goes into an off-screen surface that is
// stretched onto the primary surface, clipped to the output window. Only a
// 32-bit raster with red, green and blue in bytes 2, 1, 0 is used: that is
// the layout the emulator writes.

#include <kestrin/timed-wait.hpp>
#include <kestrin/video/blank-wait.hpp>
#include <kestrin/video.hpp>
#include <kestrin/video/window.hpp>

#include <ddraw.h>

namespace kestrin {

struct VideoDirectDraw : VideoDriver {
  explicit VideoDirectDraw(Video& owner);
  ~VideoDirectDraw() override { terminate(); }

  auto create() -> bool override;
  auto driver() -> molv::string override { return "DirectDraw 7.0"; }
  auto ready() -> bool override { return isReady; }

  auto hasFullScreen() -> bool override { return true; }
  auto hasMonitor() -> bool override { return true; }
  auto hasContext() -> bool override { return true; }
  auto hasBlocking() -> bool override { return true; }

  auto setFullScreen(bool) -> bool override { return initialize(); }
  auto setMonitor(molv::string) -> bool override { return initialize(); }
  auto setContext(uintptr_t) -> bool override { return initialize(); }

  auto focused() -> bool override { return VideoWindow::focused(*this, outputWindow); }
  auto clear() -> void override;
  auto size(uint32_t& width, uint32_t& height) -> void override;
  auto acquire(uint32_t*& data, uint32_t& pitch, uint32_t width, uint32_t height) -> bool override;
  auto release() -> void override;
  auto output(uint32_t width, uint32_t height) -> void override;

  auto initialize() -> bool;
  auto terminate() -> void;
  auto resize(uint32_t width, uint32_t height) -> bool;
  // By the scan line where the display gives it, else by the blank status.
  auto waitForVerticalBlank() -> void;
  // Whether a surface description is the 32-bit RGB layout of the frame.
  static auto frameLayout(const DDPIXELFORMAT& format) -> bool;

  TimedWait blankWait;
  DDSURFACEDESC2 mode{};        // the display's, asked once a second; all 0 while unknown
  AskedEverySecond modeAsked;
  bool readsScanLine = true;    // until the display says it has no scan line
  bool isReady = false;
  int32_t monitorX = 0, monitorY = 0, monitorWidth = 0, monitorHeight = 0;
  uint32_t inputWidth = 0, inputHeight = 0;
  HWND outputWindow = nullptr;
  HWND window = nullptr;
  IDirectDraw7* ddraw = nullptr;
  IDirectDrawSurface7* screen = nullptr;
  IDirectDrawSurface7* raster = nullptr;
  IDirectDrawClipper* clipper = nullptr;
  uint32_t surfaceWidth = 0, surfaceHeight = 0;
  bool locked = false;
};

}
