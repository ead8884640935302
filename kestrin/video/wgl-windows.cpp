/*
 * Brings up a WGL context on the output window and presents frames through the OpenGL pipeline. A
 * change of full screen, monitor or context reruns initialize, which tears everything down through
 * terminate first. Only its last step sets isReady, and clear, acquire and output do nothing until
 * then. A frame takes its pixel buffer from acquire, then output draws it at the window's current
 * size and swaps it to the screen.
 */
#include <kestrin/video/wgl.hpp>

#include <GL/wglext.h>

namespace kestrin {

namespace {
  auto lookup(const char* name) -> void* {
    auto address = (intptr_t)wglGetProcAddress(name);
    // Some implementations answer a missing name with a small number.
    if(address >= -1 && address <= 3) return nullptr;
    return (void*)address;
  }
}

VideoWGL::VideoWGL(Video& owner) : VideoDriver(owner) {
  VideoWindow::registerClass(VideoWindow::OpenGL32Class);
}

auto VideoWGL::version() -> uint32_t {
  auto text = (const char*)glGetString(GL_VERSION);
  // Reads single-digit versions only: "4.6.0" gives 46, while a text starting with a letter or
  // "10." gives 0.
  if(!text || text[0] < '0' || text[0] > '9' || text[1] != '.' || text[2] < '0' || text[2] > '9') return 0;
  return (text[0] - '0') * 10 + (text[2] - '0');
}

auto VideoWGL::terminate() -> void {
  isReady = false;
  if(renderContext) {
    // GL calls act on the thread's current context, so ours must be current before the pipeline is
    // torn down.
    if(wglGetCurrentContext() != renderContext) wglMakeCurrent(deviceContext, renderContext);
    OpenGL::terminate();
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(renderContext);
    renderContext = nullptr;
  }
  initialized = false;
  if(deviceContext) ReleaseDC(outputWindow, deviceContext), deviceContext = nullptr;
  // Set only for a full-screen window or a cover; the program's own window is never destroyed
  // here.
  if(window) DestroyWindow(window), window = nullptr;
  outputWindow = nullptr;
}

auto VideoWGL::initialize() -> bool {
  terminate();
  if(!fullScreen && !context) return false;
  auto chosen = Video::monitor(monitor);
  monitorX = chosen.x, monitorY = chosen.y;
  monitorWidth = chosen.width, monitorHeight = chosen.height;
  if(!VideoWindow::open(VideoWindow::OpenGL32Class, chosen, *this, window, outputWindow)) return false;
  if(!fullScreen && !IsWindow(outputWindow)) return outputWindow = nullptr, false;
  deviceContext = GetDC(outputWindow);
  if(!deviceContext) return false;

  PIXELFORMATDESCRIPTOR descriptor{};
  descriptor.nSize = sizeof(descriptor);
  descriptor.nVersion = 1;
  descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  int pixelFormat = ChoosePixelFormat(deviceContext, &descriptor);
  // A window keeps the first format set on it: a rebuilt context finds it in place.
  if(!pixelFormat) return false;
  if(GetPixelFormat(deviceContext) != pixelFormat && !SetPixelFormat(deviceContext, pixelFormat, &descriptor)) {
    // A refused format is fatal only if the window has none at all.
    if(!GetPixelFormat(deviceContext)) return false;
  }

  // wglGetProcAddress needs a current context, so a plain one comes first, to look up the function
  // that creates the 3.2 one.
  renderContext = wglCreateContext(deviceContext);
  if(!renderContext || !wglMakeCurrent(deviceContext, renderContext)) return false;
  createContextAttribs = (CreateContextAttribs)lookup("wglCreateContextAttribsARB");
  swapInterval = (SwapInterval)lookup("wglSwapIntervalEXT");
  if(createContextAttribs) {
    const int attributes[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 2, 0};
    if(HGLRC modern = createContextAttribs(deviceContext, nullptr, attributes)) {
      // If the 3.2 context cannot be created, the plain one stays and the version check below
      // decides: 31 fails, 32 passes.
      wglMakeCurrent(nullptr, nullptr);
      wglDeleteContext(renderContext);
      renderContext = modern;
      if(!wglMakeCurrent(deviceContext, renderContext)) return false;
    }
  }
  if(swapInterval) swapInterval(blocking);
  if(version() < 32) return false;
  if(!loadGLEntryPoints(lookup)) return false;
  return isReady = OpenGL::initialize(shader);
}

auto VideoWGL::setBlocking(bool) -> bool {
  if(swapInterval && renderContext) swapInterval(blocking);
  return true;
}

auto VideoWGL::setShader(molv::string) -> bool {
  if(initialized) OpenGL::setShader(shader);
  return true;
}

auto VideoWGL::clear() -> void {
  if(!isReady) return;
  OpenGL::clear();
  SwapBuffers(deviceContext);
}

auto VideoWGL::size(uint32_t& width, uint32_t& height) -> void {
  if(fullScreen) {
    width = monitorWidth, height = monitorHeight;
    return;
  }
  // Without a cover, window is null and follow returns at once.
  VideoWindow::follow(window, (HWND)context, false);
  // With no output window the caller's values stay untouched, hence the zeros draw starts from.
  if(outputWindow) VideoWindow::clientSize(outputWindow, width, height);
}

auto VideoWGL::acquire(uint32_t*& data, uint32_t& pitch, uint32_t width, uint32_t height) -> bool {
  if(!isReady || !width || !height) return false;
  if(width > maximumSide() || height > maximumSide()) return false;
  // The input texture has no framebuffer: it keeps its client buffer.
  if(!OpenGLTexture::width || width != OpenGLTexture::width || height != OpenGLTexture::height) {
    if(!OpenGLSurface::resize(width, height)) return false;
  }
  // Pitch is in bytes at four per pixel: a width of 256 gives 1024.
  pitch = OpenGLTexture::width * 4;
  data = buffer;
  return data;
}

auto VideoWGL::output(uint32_t width, uint32_t height) -> void {
  if(!draw(width, height)) return;
  SwapBuffers(deviceContext);
  // Waits until the GL has completed the commands issued so far.
  if(flush) glFinish();
}

auto VideoWGL::draw(uint32_t width, uint32_t height) -> bool {
  if(!isReady) return false;
  uint32_t windowWidth = 0, windowHeight = 0;
  size(windowWidth, windowHeight);
  outputWidth = windowWidth, outputHeight = windowHeight;
  outputX = outputY = 0;
  absoluteWidth = width, absoluteHeight = height;
  OpenGL::output();
  return true;
}

}
