#pragma once

// "Direct3D 9.0": each frame goes into a texture that is drawn as one quad,
// centred in the output window, with point or linear filtering ("Blur"). In
// the program's window, in a full-screen window of its own, or in exclusive
// full screen at the primary monitor's size. A lost device is reset by the
// next call that needs it. Under a runtime that draws on a thread of its own,
// a lock waits in a spin for that thread to catch up: an event query put in
// after each present lets the next lock sleep until the picture is drawn.

#include <kestrin/timed-wait.hpp>
#include <kestrin/video/blank-wait.hpp>
#include <kestrin/video.hpp>
#include <kestrin/video/direct3d-quad.hpp>
#include <kestrin/video/window.hpp>

#include <d3d9.h>

namespace kestrin {

struct VideoDirect3D : VideoDriver {
  explicit VideoDirect3D(Video& owner);
  ~VideoDirect3D() override { terminate(); }

  auto create() -> bool override { return initialize(); }
  auto driver() -> molv::string override { return "Direct3D 9.0"; }
  auto ready() -> bool override { return isReady; }

  auto hasFullScreen() -> bool override { return true; }
  auto hasMonitor() -> bool override { return true; }
  auto hasExclusive() -> bool override { return true; }
  auto hasContext() -> bool override { return true; }
  auto hasBlocking() -> bool override { return true; }
  auto hasShader() -> bool override { return true; }

  auto setFullScreen(bool) -> bool override { return initialize(); }
  auto setMonitor(molv::string) -> bool override { return initialize(); }
  auto setExclusive(bool) -> bool override { return initialize(); }
  auto setContext(uintptr_t) -> bool override { return initialize(); }
  auto setShader(molv::string) -> bool override { return updateFilter(); }

  auto focused() -> bool override { return VideoWindow::focused(*this, outputWindow); }
  auto clear() -> void override;
  auto size(uint32_t& width, uint32_t& height) -> void override;
  auto acquire(uint32_t*& data, uint32_t& pitch, uint32_t width, uint32_t height) -> bool override;
  auto release() -> void override;
  auto output(uint32_t width, uint32_t height) -> void override;

  auto initialize() -> bool;
  auto terminate() -> void;
  auto recover() -> bool;
  auto updateFilter() -> bool;
  auto createTexture() -> bool;
  // The two halves of output: the scene into the back buffer, then the
  // (optionally vertical-blank-paced) present.
  auto draw(uint32_t width, uint32_t height) -> bool;
  auto present() -> void;
  auto waitForVerticalBlank() -> void;
  // Sleeps until the device has drawn the last present, two refreshes at most.
  auto waitForDrawn() -> void;
  // The display's mode as last asked, asked again once a second: under Wine
  // each question walks the display devices through the server.
  auto displayMode() -> const D3DDISPLAYMODE&;

  TimedWait blankWait;
  D3DDISPLAYMODE mode{};      // all 0 while unknown
  AskedEverySecond modeAsked;  // forgotten when the device comes
  bool isReady = false;
  HWND window = nullptr;
  HWND outputWindow = nullptr;
  IDirect3D9* instance = nullptr;
  IDirect3DDevice9* device = nullptr;
  IDirect3DVertexBuffer9* vertexBuffer = nullptr;
  D3DPRESENT_PARAMETERS presentation{};
  D3DCAPS9 capabilities{};
  IDirect3DTexture9* texture = nullptr;
  IDirect3DSurface9* surface = nullptr;
  IDirect3DQuery9* drawn = nullptr;  // event query after the last present
  bool drawing = false;              // issued and not yet seen done
  Direct3DQuad::Vertex quad[4]{};    // as last written to the vertex buffer
  bool quadWritten = false;
  bool exclusiveMode = false;
  bool lost = false;
  uint32_t windowWidth = 0, windowHeight = 0;
  uint32_t textureWidth = 0, textureHeight = 0;
  int32_t monitorX = 0, monitorY = 0, monitorWidth = 0, monitorHeight = 0;
  uint32_t inputWidth = 0, inputHeight = 0;
  uint32_t textureUsage = 0, texturePool = 0, vertexUsage = 0, vertexPool = 0;
};

}
