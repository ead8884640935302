#pragma once

// The window classes of the video drivers' output windows. All four share
// one window procedure, which keeps Alt+F4 from closing an output window.

#if defined(_WIN32)
#include <windows.h>

namespace kestrin::video {

inline constexpr const wchar_t* Direct3D9WindowClass = L"VideoDirect3D9_Window";
inline constexpr const wchar_t* DirectDraw7WindowClass = L"VideoDirectDraw7_Window";
inline constexpr const wchar_t* GDIWindowClass = L"VideoGDI_Window";
inline constexpr const wchar_t* OpenGL32WindowClass = L"VideoOpenGL32_Window";

auto CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT;
// Registers the class on every call; a class already registered stays as it is.
auto registerWindowClass(const wchar_t* name) -> void;

}
#endif
