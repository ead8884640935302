#pragma once

// The OpenGL headers of the platform: the enumerants everywhere, the
// functions only where the drivers run.

#if defined(_WIN32)
#include <windows.h>
#endif
#include <GL/gl.h>
#include <GL/glext.h>
