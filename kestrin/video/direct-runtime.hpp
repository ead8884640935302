#pragma once

// Direct3D 9 and DirectDraw, loaded on first use rather than at the
// program's start.
//
// Under Wine both run on wined3d, which by default draws on a thread of its
// own. That thread and the program's thread share one X connection, and the
// program's thread makes X errors on it all along (GDI into windows that
// have no X window; Wine ignores them). libX11 hands an error to whichever
// thread reads the connection: read by wined3d's thread while the program's
// thread waits for a reply under Xlib's display lock (a window moved,
// shown or sized), the two wait for each other for good. So before wined3d
// loads it is told to draw on the calling thread, as the OpenGL driver
// does; an option of that name the user gave stays as given.

#include <string>

#if defined(_WIN32)
#include <d3d9.h>
#include <ddraw.h>
#endif

namespace kestrin::DirectRuntime {

#if defined(_WIN32)
// Null when the runtime cannot be loaded or made.
auto createDirect3D9() -> IDirect3D9*;
auto createDirectDraw(IDirectDraw** made) -> HRESULT;
#endif

// WINE_D3D_CONFIG with wined3d drawing on the calling thread: `given` (a
// list of name=value, split by commas) with "csmt=0x0" added, unless it
// names csmt itself.
auto withCallingThread(const std::string& given) -> std::string;

}
