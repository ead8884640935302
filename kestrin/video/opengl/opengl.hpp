#pragma once

// The OpenGL shader pipeline: the picture is uploaded into the input texture,
// runs through the passes of the loaded shader (each rendering into a texture
// of its own, with earlier input frames at hand), and is drawn centred into
// the window by the output stage. Every call needs the driver's context current.

#include <kestrin/video/opengl/gl.hpp>
#include <kestrin/video/opengl/manifest.hpp>
#include <kestrin/video/opengl/tables.hpp>

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace kestrin {

// Fills the entry points that the system library does not export; false at
// the first one missing.
auto loadGLEntryPoints(void* (*lookup)(const char* name)) -> bool;

struct OpenGLTexture {
  auto transferFormat() const -> uint32_t { return gl::transferFormat(format); }
  auto transferType() const -> uint32_t { return gl::transferType(format); }

  uint32_t texture = 0;
  uint32_t width = 0, height = 0;
  uint32_t format = GL_RGBA8;
  uint32_t filter = GL_LINEAR;
  uint32_t wrap = GL_CLAMP_TO_BORDER;
};

struct OpenGLSurface : OpenGLTexture {
  auto allocate() -> void;
  // (Re)allocates the texture; false when its buffer cannot be had.
  auto resize(uint32_t width, uint32_t height) -> bool;
  auto render(uint32_t sourceWidth, uint32_t sourceHeight, int32_t targetX, int32_t targetY, uint32_t targetWidth, uint32_t targetHeight) -> void;
  auto release() -> void;

  uint32_t program = 0;
  uint32_t framebuffer = 0;
  uint32_t vertexArray = 0;
  uint32_t vertexBuffers[3] = {};
  uint32_t vertexShader = 0, geometryShader = 0, fragmentShader = 0;
  uint32_t* buffer = nullptr;
};

struct OpenGL;

struct OpenGLProgram : OpenGLSurface {
  auto load(OpenGL& instance, const gl::PassEntry& pass) -> void;
  auto release() -> void;

  uint32_t phase = 0;
  uint32_t modulo = 0;
  uint32_t absoluteWidth = 0, absoluteHeight = 0;
  double relativeWidth = 0, relativeHeight = 0;
  molv::vector<OpenGLTexture> pixmaps;
};

struct OpenGL : OpenGLProgram {
  auto initialize(const molv::string& shader) -> bool;
  auto terminate() -> void;
  auto setShader(const molv::string& pathname) -> void;
  auto resetHistory(uint32_t count) -> void;
  auto clear() -> void;
  auto output() -> void;
  // The side limit of every texture (GL_MAX_TEXTURE_SIZE, and no more than 8192).
  auto maximumSide() -> uint32_t;

  molv::vector<OpenGLProgram> programs;
  molv::vector<OpenGLTexture> history;
  uint32_t inputFormat = GL_RGBA8;
  uint32_t outputX = 0, outputY = 0, outputWidth = 0, outputHeight = 0;
  molv::vector<gl::Setting> settings;
  bool initialized = false;
  bool outputLinked = false;  // the output stage's program linked
};

auto compileShader(uint32_t program, uint32_t type, const char* source) -> uint32_t;
// Links and validates; false when the link failed.
auto linkProgram(uint32_t program) -> bool;

extern const molv::string defaultOutputVertexSource;
extern const molv::string defaultPassVertexSource;
extern const molv::string defaultFragmentSource;

}
