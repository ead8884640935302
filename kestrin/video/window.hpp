#pragma once

// The window classes of the video drivers' output windows. All four share
// one window procedure, which keeps Alt+F4 from closing an output window.

#if defined(_WIN32)
#include <windows.h>

#include <kestrin/video.hpp>

namespace kestrin {

struct VideoWindow {
  static constexpr const wchar_t* Direct3D9Class = L"VideoDirect3D9_Window";
  static constexpr const wchar_t* DirectDraw7Class = L"VideoDirectDraw7_Window";
  static constexpr const wchar_t* GDIClass = L"VideoGDI_Window";
  static constexpr const wchar_t* OpenGL32Class = L"VideoOpenGL32_Window";

  static auto CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT;
  // Registers the class on every call; a class already registered stays as it is.
  static auto registerClass(const wchar_t* name) -> void;

  // A borderless top-most window of that class over the monitor's rectangle.
  static auto createFullScreen(const wchar_t* name, const Video::Monitor& monitor) -> HWND;
  // Whether the keyboard focus is on the output window or inside it; always
  // true in exclusive full screen, where the driver owns the display.
  static auto focused(const VideoDriver& driver, HWND outputWindow) -> bool;
  // The window a driver draws into: in full screen a new one of that class over
  // the monitor (kept in `window` for the driver to destroy), else the
  // program's own window given as the context. False when there is none.
  static auto open(const wchar_t* name, const Video::Monitor& monitor, const VideoDriver& driver,
    HWND& window, HWND& outputWindow) -> bool;
  // The client size of the window (0 by 0 for none).
  static auto clientSize(HWND window, uint32_t& width, uint32_t& height) -> void;
};

}
#endif
