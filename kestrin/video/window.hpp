#pragma once

// The window classes of the video drivers' output windows. All four share
// one window procedure, which keeps Alt+F4 from closing an output window.

#if defined(_WIN32)
#include <windows.h>

namespace kestrin {

struct VideoWindow {
  static constexpr const wchar_t* Direct3D9Class = L"VideoDirect3D9_Window";
  static constexpr const wchar_t* DirectDraw7Class = L"VideoDirectDraw7_Window";
  static constexpr const wchar_t* GDIClass = L"VideoGDI_Window";
  static constexpr const wchar_t* OpenGL32Class = L"VideoOpenGL32_Window";

  static auto CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT;
  // Registers the class on every call; a class already registered stays as it is.
  static auto registerClass(const wchar_t* name) -> void;
};

}
#endif
