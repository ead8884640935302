/*
 * Turns a shader folder into GL programs and textures and draws each frame through them.
 * loadGLEntryPoints() fills the function pointers the rest calls, then initialize() builds the
 * output stage and setShader() loads the passes. In output() the client buffer goes to the input
 * texture, each pass draws from the results before it, the last result goes to the window, and
 * only then does the input enter the history. The types have no destructors, so GL names and pixel
 * buffers live until release(), resize(), setShader(), resetHistory() or terminate() gives them
 * up.
 */
#include <kestrin/video/opengl/entry-points.hpp>
#include <kestrin/video/opengl/opengl.hpp>

#include <molv/directory.hpp>
#include <molv/file.hpp>
#include <molv/image/image.hpp>

#include <cstring>

#include <new>

namespace kestrin {

// The same entry point list is expanded twice: here into null pointers, and in loadGLEntryPoints()
// into lookups, so an entry added to the list is both defined and loaded.
#define KESTRIN_GL_DEFINE(type, name) type name = nullptr;
KESTRIN_GL_ENTRY_POINTS(KESTRIN_GL_DEFINE)
#undef KESTRIN_GL_DEFINE

auto loadGLEntryPoints(void* (*lookup)(const char* name)) -> bool {
// The variable's own spelling is the string looked up, so each name in the list must match the
// exported function exactly. On failure the pointers before the missing one stay set and the later
// ones keep their old value.
#define KESTRIN_GL_LOAD(type, name) if(!(name = (type)lookup(#name))) return false;
  KESTRIN_GL_ENTRY_POINTS(KESTRIN_GL_LOAD)
#undef KESTRIN_GL_LOAD
  return true;
}

namespace {
  // Sampling state belongs to the texture bound to the active unit, so the caller must select the
  // unit and bind the texture first.
  auto applySampling(uint32_t filter, uint32_t wrap) -> void {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // GL's initial minifying filter expects mipmaps, and defineLevel() supplies level 0 alone;
    // without this line such a texture would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }

  auto currentProgram() -> uint32_t {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
  }

  // Writes to whichever program is current, so glUseProgram() must come first. A name the shader
  // doesn't use gives location -1, which glUniform ignores; a shader may therefore leave out any
  // of the uniforms output() sets.
  auto setUniformInt(const molv::string& name, int32_t value) -> void {
    glUniform1i(glGetUniformLocation(currentProgram(), name.data()), value);
  }

  auto setUniformVec4(const molv::string& name, gl::Vec4 value) -> void {
    glUniform4f(glGetUniformLocation(currentProgram(), name.data()), value.x, value.y, value.z, value.w);
  }

  auto printLog(const char* header, const molv::string& log) -> void {
    molv::print(molv::string{header, "\n", log, "\n\n"});
  }

  // A zero-filled client buffer of width x height texels, or null.
  auto zeroBuffer(uint32_t width, uint32_t height) -> uint32_t* {
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass the check
    // below.
    uint64_t texels = uint64_t(width) * height;
    if(texels > 0x4000000) return nullptr;  // 8192 x 8192
    // An empty size still gets one element, so null means failure alone. The trailing parentheses
    // zero the memory.
    return new(std::nothrow) uint32_t[texels ? texels : 1]();
  }

  // Defines level 0 of the texture bound at the moment, which has to be the given one. Null pixels
  // reserve storage without filling it.
  auto defineLevel(const OpenGLTexture& texture, const uint32_t* pixels) -> void {
    glTexImage2D(GL_TEXTURE_2D, 0, texture.format, texture.width, texture.height, 0,
      texture.transferFormat(), texture.transferType(), pixels);
  }
}

// Compiles one stage and attaches it to the program, which must already exist. On failure the log
// is printed, the shader is deleted and 0 comes back, so a non-zero result is an attached shader
// the caller has to detach and delete.
auto compileShader(uint32_t program, uint32_t type, const char* source) -> uint32_t {
  uint32_t shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint status = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
  if(status == GL_TRUE) {
    glAttachShader(program, shader);
    return shader;
  }
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  molv::string log;
  log.resize(length > 0 ? length : 0);
  if(length > 0) glGetShaderInfoLog(shader, length, nullptr, log.writableData());
  // The reported length counts the terminating zero, so the string is cut back to its text before
  // printing.
  log.resize(uint32_t(strlen(log.data())));
  printLog("[kestrin::OpenGL: shader compiler error]", log);
  glDeleteShader(shader);
  return 0;
}

auto linkProgram(uint32_t program) -> bool {
  // Called after linking and again after validating, because each step replaces the program's log.
  auto programLog = [&] {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    molv::string log;
    log.resize(length > 0 ? length : 0);
    if(length > 0) glGetProgramInfoLog(program, length, nullptr, log.writableData());
    log.resize(uint32_t(strlen(log.data())));
    return log;
  };
  glLinkProgram(program);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if(linked != GL_TRUE) printLog("[kestrin::OpenGL: shader linker error]", programLog());
  // Validation judges the program against the GL state of this moment, which may differ from the
  // state at drawing time. Its failure is printed but doesn't change the result.
  glValidateProgram(program);
  GLint valid = GL_FALSE;
  glGetProgramiv(program, GL_VALIDATE_STATUS, &valid);
  if(valid != GL_TRUE) printLog("[kestrin::OpenGL: shader validation error]", programLog());
  return linked == GL_TRUE;
}

// Makes one vertex array and three buffers, one for each attribute that render() uploads: vertex,
// position and texCoord.
auto OpenGLSurface::allocate() -> void {
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  glGenBuffers(3, vertexBuffers);
}

auto OpenGLSurface::resize(uint32_t width, uint32_t height) -> bool {
  // An unchanged size keeps the texture and its contents, so output() can call this for each pass
  // on each frame without reallocating.
  if(texture && width == this->width && height == this->height) return true;
  if(texture) glDeleteTextures(1, &texture), texture = 0;
  delete[] buffer;
  buffer = zeroBuffer(width, height);
  if(!buffer) {
    // The texture is gone and the buffer is null here; the zero size keeps the record in step with
    // that, and the cleared texture name makes the next call try again.
    this->width = this->height = 0;
    return false;
  }
  this->width = width, this->height = height;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  defineLevel(*this, buffer);
  // A surface with a framebuffer is drawn into by GL, so its client pixels serve just to start the
  // texture at zero and are freed again. A surface without one keeps the buffer as the source of
  // later uploads.
  if(framebuffer) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // GL_FRAMEBUFFER as a target means the draw framebuffer, so the texture is attached to the one
    // bound just above. This has to be redone for each new texture name.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    delete[] buffer;
    buffer = nullptr;
  }
  return true;
}

// Draws one quad with this surface's program into the framebuffer bound by the caller. The program
// must be current and its samplers set, as the matrix uniforms below go to the current program.
auto OpenGLSurface::render(uint32_t sourceWidth, uint32_t sourceHeight, int32_t targetX, int32_t targetY, uint32_t targetWidth, uint32_t targetHeight) -> void {
  (void)sourceWidth, (void)sourceHeight;
  glViewport(targetX, targetY, targetWidth, targetHeight);
  float w = float(targetWidth), h = float(targetHeight);
  const float modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Column by column, this maps 0..w and 0..h to -1..1: with w = 640, x = 0 gives -1, x = 320
  // gives 0 and x = 640 gives 1.
  const float projection[16] = {2.0f / w, 0, 0, 0, 0, 2.0f / h, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
  // projection x identity
  const float* modelViewProjection = projection;
  glUniformMatrix4fv(glGetUniformLocation(program, "modelView"), 1, GL_FALSE, modelView);
  glUniformMatrix4fv(glGetUniformLocation(program, "projection"), 1, GL_FALSE, projection);
  glUniformMatrix4fv(glGetUniformLocation(program, "modelViewProjection"), 1, GL_FALSE, modelViewProjection);
  glBindVertexArray(vertexArray);

  // The three arrays list the corners in the same order: (0,0), (w,0), (0,h), (w,h). The triangle
  // strip needs that order, and the default output vertex shader relies on it through gl_VertexID.
  const float vertices[16] = {0, 0, 0, 1, w, 0, 0, 1, 0, h, 0, 1, w, h, 0, 1};
  const float positions[16] = {-1, -1, 0, 1, 1, -1, 0, 1, -1, 1, 0, 1, 1, 1, 0, 1};
  const float texCoords[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  struct Attribute { const char* name; const float* data; uint32_t bytes; int32_t components; } attributes[3] = {
    {"vertex", vertices, sizeof(vertices), 4}, {"position", positions, sizeof(positions), 4}, {"texCoord", texCoords, sizeof(texCoords), 2},
  };
  GLint locations[3];
  for(uint32_t n = 0; n < 3; n++) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers[n]);
    glBufferData(GL_ARRAY_BUFFER, attributes[n].bytes, attributes[n].data, GL_STATIC_DRAW);
    locations[n] = glGetAttribLocation(program, attributes[n].name);
    // A shader that doesn't use an attribute reports -1 for it, which must not be enabled. The
    // enabled ones are switched off again after the draw.
    if(locations[n] >= 0) {
      glEnableVertexAttribArray(locations[n]);
      // With a buffer bound, the null pointer is an offset of 0 into it, and stride 0 means
      // tightly packed. The call records the buffer bound now, so the bind above must come first.
      glVertexAttribPointer(locations[n], attributes[n].components, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
  }
  glBindFragDataLocation(program, 0, "fragColor");
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  for(auto location : locations) {
    if(location >= 0) glDisableVertexAttribArray(location);
  }
}

// Frees the GL objects and zeroes their names, so a second call finds nothing to delete. The
// client buffer is left to the caller, which is why OpenGLProgram::release() and
// OpenGL::terminate() delete it themselves.
auto OpenGLSurface::release() -> void {
  if(vertexBuffers[0]) {
    glDeleteBuffers(3, vertexBuffers);
    vertexBuffers[0] = vertexBuffers[1] = vertexBuffers[2] = 0;
  }
  if(vertexArray) glDeleteVertexArrays(1, &vertexArray), vertexArray = 0;
  for(auto* shader : {&vertexShader, &geometryShader, &fragmentShader}) {
    if(!*shader) continue;
    // GL keeps a deleted shader alive while it is attached, so it is detached first. That needs
    // the program, which is therefore deleted after this loop.
    glDetachShader(program, *shader);
    glDeleteShader(*shader);
    *shader = 0;
  }
  if(texture) glDeleteTextures(1, &texture), texture = 0;
  if(framebuffer) glDeleteFramebuffers(1, &framebuffer), framebuffer = 0;
  if(program) glDeleteProgram(program), program = 0;
  width = height = 0;
}

// Hides the base version and isn't virtual, so it must be called on an OpenGLProgram to free the
// pixmaps and buffer too. The fields return to the defaults of a fresh texture.
auto OpenGLProgram::release() -> void {
  OpenGLSurface::release();
  delete[] buffer;
  buffer = nullptr;
  for(auto& pixmap : pixmaps) {
    if(pixmap.texture) glDeleteTextures(1, &pixmap.texture);
  }
  pixmaps.reset();
  wrap = GL_CLAMP_TO_BORDER, format = GL_RGBA8, filter = GL_LINEAR;
  phase = modulo = absoluteWidth = absoluteHeight = 0;
  relativeWidth = relativeHeight = 0;
}

auto OpenGLProgram::load(OpenGL& instance, const gl::PassEntry& pass) -> void {
  filter = pass.filter, wrap = pass.wrap, modulo = pass.modulo;
  absoluteWidth = pass.size.absoluteWidth, absoluteHeight = pass.size.absoluteHeight;
  relativeWidth = pass.size.relativeWidth, relativeHeight = pass.size.relativeHeight;
  format = pass.format;
  program = glCreateProgram();
  glGenFramebuffers(1, &framebuffer);

  // A stage with a path is read and preprocessed; one without uses the fallback, and a geometry
  // stage without a path is left out. Compiling happens inside the lambda because the source text
  // is local to it; glShaderSource() copies the text.
  auto stage = [&](const molv::string& path, uint32_t type, const molv::string* fallback) -> uint32_t {
    if(path.size()) {
      auto source = molv::string::readFile(path);
      gl::preprocess(instance.settings, source);
      return compileShader(program, type, source.data());
    }
    return fallback ? compileShader(program, type, fallback->data()) : 0;
  };
  vertexShader = stage(pass.vertex, GL_VERTEX_SHADER, &defaultPassVertexSource);
  geometryShader = stage(pass.geometry, GL_GEOMETRY_SHADER, nullptr);
  fragmentShader = stage(pass.fragment, GL_FRAGMENT_SHADER, &defaultFragmentSource);

  for(auto& entry : pass.pixmaps) {
    auto bytes = molv::file::read(entry.path);
    if(bytes.size() > 0xffffffffull) continue;
    molv::image image(bytes.data(), uint32_t(bytes.size()));
    // A pixmap that can't be used is skipped without a placeholder, so those after it move down:
    // if the first of three fails, the second becomes pixmap[0].
    if(!image || !image.width() || !image.height()) continue;
    if(image.width() > instance.maximumSide() || image.height() > instance.maximumSide()) continue;
    // Alpha in the top byte and blue in the lowest is the layout that GL_BGRA with the 8_8_8_8_REV
    // type reads from a u32.
    image.transform(false, 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff);
    OpenGLTexture pixmap;
    pixmap.width = image.width(), pixmap.height = image.height();
    pixmap.format = entry.format, pixmap.filter = entry.filter, pixmap.wrap = entry.wrap;
    glGenTextures(1, &pixmap.texture);
    glBindTexture(GL_TEXTURE_2D, pixmap.texture);
    // Both calls in the image's own format: one u32 per texel either way.
    defineLevel(pixmap, nullptr);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pixmap.width, pixmap.height, pixmap.transferFormat(), pixmap.transferType(), image.data());
    pixmaps.append(pixmap);
  }
  allocate();
  linkProgram(program);
}

auto OpenGL::maximumSide() -> uint32_t {
  GLint side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
  if(side <= 0) side = 2048;  // the least that OpenGL 3 promises
  // A driver limit of 16384 gives 8192 and one of 4096 stays 4096. The cap matches zeroBuffer(),
  // so a pass of the largest size on both sides, 8192 x 8192, is still within its texel limit.
  return side < 8192 ? uint32_t(side) : 8192;
}

auto OpenGL::setShader(const molv::string& pathname) -> void {
  // The passes must be released before the vector is reset, since dropping an element frees none
  // of its GL objects.
  for(auto& pass : programs) pass.release();
  programs.reset();
  settings.reset();
  format = inputFormat, filter = GL_LINEAR, wrap = GL_CLAMP_TO_BORDER;
  absoluteWidth = absoluteHeight = 0;
  relativeWidth = relativeHeight = 0;
  uint32_t historyCount = 0;

  // No passes are loaded for either word or for a path that isn't a folder: the input goes
  // straight to the output stage, with nearest filtering for "None" and the linear default
  // otherwise.
  if(pathname == "None") {
    filter = GL_NEAREST;
  } else if(pathname == "Blur" || !molv::directory::exists(pathname)) {
  } else {
    auto manifest = gl::Manifest::read(pathname, maximumSide());
    if(manifest.refusal.size()) {
      molv::print(molv::string{"[kestrin::OpenGL: shader refused]\n", pathname, ": ", manifest.refusal, "\n\n"});
    }
    // Set before the passes load, because load() reads these settings to rewrite each source.
    settings = manifest.settings;
    historyCount = manifest.history;
    format = manifest.format, filter = manifest.filter, wrap = manifest.wrap;
    absoluteWidth = manifest.output.absoluteWidth, absoluteHeight = manifest.output.absoluteHeight;
    relativeWidth = manifest.output.relativeWidth, relativeHeight = manifest.output.relativeHeight;
    for(auto& entry : manifest.passes) {
      programs.append(OpenGLProgram{});
      programs.last().load(*this, entry);
    }
  }

  // The format may have changed with the shader, so the input texture is defined anew from the
  // buffer.
  if(texture) glDeleteTextures(1, &texture), texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  defineLevel(*this, buffer);
  resetHistory(historyCount);
}

// Replaces all kept frames with count textures that start as copies of the current buffer. They
// take the present size, format, filter and wrap, so setShader() calls this after setting those.
auto OpenGL::resetHistory(uint32_t count) -> void {
  for(auto& entry : history) {
    if(entry.texture) glDeleteTextures(1, &entry.texture);
  }
  history.reset();
  for(uint32_t n = 0; n < count; n++) {
    OpenGLTexture entry;
    glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, transferFormat(), transferType(), buffer);
    entry.width = width, entry.height = height;
    entry.filter = filter, entry.wrap = wrap;
    history.append(entry);
  }
}

// Leaves program 0 and the window's framebuffer bound. Clearing the window to black also blanks
// whatever the picture doesn't cover.
auto OpenGL::clear() -> void {
  for(auto& pass : programs) {
    glUseProgram(pass.program);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, pass.framebuffer);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glUseProgram(0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

auto OpenGL::output() -> void {
  clear();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  if(buffer) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, transferFormat(), transferType(), buffer);

  struct Source { uint32_t texture, width, height, filter, wrap; };
  // At most one source per pass and the input: no allocation while the chain is short.
  Source sources[32];
  uint32_t sourceCount = 0;
  // Puts the newest result at index 0 and moves the others up, so source[0] is the previous stage
  // and the input has the highest index. With 32 held, keep is 31: the oldest drops out and the
  // count stays 32.
  auto pushSource = [&](Source source) {
    uint32_t keep = sourceCount < 32 ? sourceCount : 31;
    for(uint32_t n = keep; n > 0; n--) sources[n] = sources[n - 1];
    sources[0] = source;
    sourceCount = keep + 1;
  };
  pushSource({texture, width, height, filter, wrap});
  uint32_t limit = maximumSide();

  for(auto& pass : programs) {
    // Relative sizes build on the stage before: a 256-wide input through two passes of factor 2
    // gives 512, then 1024.
    uint32_t targetWidth = gl::targetSide(pass.absoluteWidth, pass.relativeWidth, outputWidth, sources[0].width, limit);
    uint32_t targetHeight = gl::targetSide(pass.absoluteHeight, pass.relativeHeight, outputHeight, sources[0].height, limit);
    // Resizing can bind a texture to the active unit, so it comes before the units are filled.
    pass.resize(targetWidth, targetHeight);
    glUseProgram(pass.program);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, pass.framebuffer);
    setUniformInt("phase", pass.phase);
    setUniformInt("historyLength", history.size());
    setUniformInt("sourceLength", sourceCount);
    setUniformInt("pixmapLength", pass.pixmaps.size());
    setUniformVec4("targetSize", gl::sizeVector(targetWidth, targetHeight));
    setUniformVec4("outputSize", gl::sizeVector(outputWidth, outputHeight));

    auto units = gl::unitsFor(history.size(), sourceCount);
    uint32_t unit = units.history;
    // Gives the array element its unit number and size, then binds the texture there and moves to
    // the next unit. The captured counter is set to the start of each group before its loop.
    auto bind = [&](const char* name, uint32_t index, uint32_t texture, uint32_t width, uint32_t height, uint32_t filter, uint32_t wrap) {
      setUniformInt(molv::string{name, "[", index, "]"}, unit);
      setUniformVec4(molv::string{name, "Size[", index, "]"}, gl::sizeVector(width, height));
      glActiveTexture(GL_TEXTURE0 + unit);
      glBindTexture(GL_TEXTURE_2D, texture);
      applySampling(filter, wrap);
      unit++;
    };
    for(uint32_t i = 0; i < history.size(); i++) {
      auto& entry = history[i];
      bind("history", i, entry.texture, entry.width, entry.height, entry.filter, entry.wrap);
    }
    unit = units.source;
    for(uint32_t j = 0; j < sourceCount; j++) {
      auto& source = sources[j];
      bind("source", j, source.texture, source.width, source.height, source.filter, source.wrap);
    }
    unit = units.pixmap;
    for(uint32_t k = 0; k < pass.pixmaps.size(); k++) {
      auto& pixmap = pass.pixmaps[k];
      bind("pixmap", k, pixmap.texture, pixmap.width, pixmap.height, pixmap.filter, pixmap.wrap);
    }
    glActiveTexture(GL_TEXTURE0);
    applySampling(sources[0].filter, sources[0].wrap);
    pass.render(sources[0].width, sources[0].height, 0, 0, targetWidth, targetHeight);
    glBindTexture(GL_TEXTURE_2D, pass.texture);
    // The phase counts drawn frames and wraps: modulo 300 runs 0..299. A modulo of 0 is taken as
    // 1, which avoids dividing by zero and holds the phase at 0.
    pass.phase = (pass.phase + 1) % (pass.modulo ? pass.modulo : 1);
    pushSource({pass.texture, pass.width, pass.height, pass.filter, pass.wrap});
  }

  // The output stage.
  // Sized as a pass is: a size of 0 fills the output rectangle.
  uint32_t targetWidth = gl::targetSide(absoluteWidth, relativeWidth, outputWidth, sources[0].width, limit);
  uint32_t targetHeight = gl::targetSide(absoluteHeight, relativeHeight, outputHeight, sources[0].height, limit);
  glUseProgram(program);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  setUniformInt("source[0]", 0);
  setUniformVec4("targetSize", gl::sizeVector(targetWidth, targetHeight));
  setUniformVec4("outputSize", gl::sizeVector(outputWidth, outputHeight));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sources[0].texture);
  applySampling(sources[0].filter, sources[0].wrap);
  // The viewport is the whole output rectangle, not the target size; the output vertex shader
  // shrinks the quad to targetSize within it.
  render(sources[0].width, sources[0].height, outputX, outputY, outputWidth, outputHeight);

  if(history.size() && buffer) {
    // The oldest texture is reused for the newest frame: A, B, C becomes C, A, B, with C now
    // holding this frame's input. Doing this after the passes keeps history[0] the frame before
    // the one being drawn.
    auto entry = history.last();
    history.remove(history.size() - 1);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    // Storage of the same size is overwritten in place; after a change of input size it has to be
    // defined again, and the recorded size follows.
    if(entry.width == width && entry.height == height) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, transferFormat(), transferType(), buffer);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, transferFormat(), transferType(), buffer);
      entry.width = width, entry.height = height;
    }
    history.prepend(entry);
  }
}

// The program is created first because compileShader() attaches to it. A link is tried only when
// both stages compiled.
auto OpenGL::initialize(const molv::string& shader) -> bool {
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_POLYGON_SMOOTH);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DITHER);
  program = glCreateProgram();
  vertexShader = compileShader(program, GL_VERTEX_SHADER, defaultOutputVertexSource.data());
  fragmentShader = compileShader(program, GL_FRAGMENT_SHADER, defaultFragmentSource.data());
  allocate();
  outputLinked = vertexShader && fragmentShader && linkProgram(program);
  setShader(shader);
  // Set even when linking failed, so terminate() still frees what was created.
  initialized = true;
  return outputLinked;
}

auto OpenGL::terminate() -> void {
  if(!initialized) return;
  // Releases the passes but also makes a new input texture, which is why the surface itself is
  // released after it.
  setShader("");
  for(auto& entry : history) {
    if(entry.texture) glDeleteTextures(1, &entry.texture);
  }
  history.reset();
  OpenGLSurface::release();
  delete[] buffer;
  buffer = nullptr;
  initialized = false;
  outputLinked = false;
}

}
