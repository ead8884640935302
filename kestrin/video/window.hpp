#pragma once

// The window classes of the video drivers' output windows. All four share
// one window procedure, which keeps Alt+F4 from closing an output window.
//
// Under Wine only top-level windows have an X window of their own: the GL
// picture of a child window (Direct3D and DirectDraw go the same way) is
// copied at each swap into a drawable that does not exist, and never shows.
// There those drivers draw on a cover instead: a borderless window owned by
// the program's window and kept over the child's client area, transparent
// to the mouse and never activated, so clicks, keys and drops go on to the
// windows beneath as before. GDI draws on a child window as it is.

#if defined(_WIN32)
#include <windows.h>

#include <kestrin/video.hpp>

namespace kestrin {

struct VideoWindow {
  static constexpr const wchar_t* Direct3D9Class = L"VideoDirect3D9_Window";
  static constexpr const wchar_t* DirectDraw7Class = L"VideoDirectDraw7_Window";
  static constexpr const wchar_t* GDIClass = L"VideoGDI_Window";
  static constexpr const wchar_t* OpenGL32Class = L"VideoOpenGL32_Window";
  static constexpr const wchar_t* CoverClass = L"VideoCover_Window";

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
  // program's own window given as the context, or a new cover over it where
  // `covered` and the context is a child under Wine. False when there is none.
  static auto open(const wchar_t* name, const Video::Monitor& monitor, const VideoDriver& driver,
    HWND& window, HWND& outputWindow, bool covered = true) -> bool;
  // Whether a window's GL picture needs a cover to reach the screen.
  static auto needsCover(HWND window) -> bool;
  // A hidden cover owned by the child's top-level window, then placed.
  static auto createCover(HWND child) -> HWND;
  // Keeps the cover over the child's client area, shown while the child is
  // and its top-level window is not minimised; no call when nothing moved.
  // The drivers call it before each frame, the cover's own timer between;
  // the order is kept by the timer, and before a frame only when the cover
  // moved or appeared (under Wine each look at the order is a round trip to
  // its server).
  static auto follow(HWND cover, HWND child, bool ordering = true) -> void;
  // Keeps the cover directly above its owner and below every other window
  // of the program, and the owner below the thread's active window; a cover
  // that just `appeared` is over all of them on the X server.
  static auto keepInOrder(HWND cover, bool appeared) -> void;
  // The client size of the window (0 by 0 for none).
  static auto clientSize(HWND window, uint32_t& width, uint32_t& height) -> void;
};

}
#endif
