#pragma once

// "OpenGL 3.2": an OpenGL context through WGL on the program's window, or on
// a top-most window of its own over the chosen monitor in full screen, with
// the shader pipeline in between. Ready only with OpenGL 3.2 or later and a
// linked output program; otherwise the program falls back to another driver.

#include <kestrin/video.hpp>
#include <kestrin/video/opengl/opengl.hpp>
#include <kestrin/video/window.hpp>

namespace kestrin {

struct VideoWGL : VideoDriver, OpenGL {
  using CreateContextAttribs = HGLRC (WINAPI*)(HDC, HGLRC, const int*);
  using SwapInterval = BOOL (WINAPI*)(int);

  explicit VideoWGL(Video& owner);
  ~VideoWGL() override { terminate(); }

  auto create() -> bool override { return initialize(); }
  auto driver() -> molv::string override { return "OpenGL 3.2"; }
  auto ready() -> bool override { return isReady; }

  auto hasFullScreen() -> bool override { return true; }
  auto hasMonitor() -> bool override { return true; }
  auto hasContext() -> bool override { return true; }
  auto hasBlocking() -> bool override { return true; }
  auto hasFlush() -> bool override { return true; }
  auto hasShader() -> bool override { return true; }

  auto setFullScreen(bool) -> bool override { return initialize(); }
  auto setMonitor(molv::string) -> bool override { return initialize(); }
  auto setContext(uintptr_t) -> bool override { return initialize(); }
  auto setBlocking(bool) -> bool override;
  auto setFlush(bool) -> bool override { return true; }
  auto setShader(molv::string) -> bool override;

  auto focused() -> bool override { return VideoWindow::focused(*this, outputWindow); }
  auto clear() -> void override;
  auto size(uint32_t& width, uint32_t& height) -> void override;
  auto acquire(uint32_t*& data, uint32_t& pitch, uint32_t width, uint32_t height) -> bool override;
  auto release() -> void override {}
  auto output(uint32_t width, uint32_t height) -> void override;

  auto initialize() -> bool;
  auto terminate() -> void;
  // The frame into the back buffer; output then swaps it to the window.
  auto draw(uint32_t width, uint32_t height) -> bool;
  // The context's OpenGL version as major * 10 + minor (0 when unknown).
  static auto version() -> uint32_t;

  CreateContextAttribs createContextAttribs = nullptr;
  SwapInterval swapInterval = nullptr;
  bool isReady = false;
  int32_t monitorX = 0, monitorY = 0, monitorWidth = 0, monitorHeight = 0;
  HWND window = nullptr;
  HWND outputWindow = nullptr;
  HDC deviceContext = nullptr;
  HGLRC renderContext = nullptr;
};

}
