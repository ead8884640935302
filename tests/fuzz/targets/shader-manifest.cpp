// A shader folder from outside: its manifest (the input up to the first
// zero byte) read into passes, and a pass's source (the rest) put through
// the "#in" preprocessing. A refused shader keeps nothing; a taken one asks
// for no more than the bounds, and the frame's sizes through its passes
// stay within the texture limit.

#include "../bytes.hpp"
#include "../scratch.hpp"
#include "../target.hpp"

#include <cstdlib>
#include <cstring>

#include <kestrin/video/opengl/gl.hpp>
#include <kestrin/video/opengl/manifest.hpp>
#include <kestrin/video/opengl/tables.hpp>

namespace {

using namespace kestrin::gl;

constexpr uint32_t Side = 8192;

auto checkSize(const Size& size) -> void {
  if(size.absoluteWidth > Side || size.absoluteHeight > Side) abort();
  if(!(size.relativeWidth >= 0 && size.relativeWidth <= Side)) abort();
  if(!(size.relativeHeight >= 0 && size.relativeHeight <= Side)) abort();
}

}

TARQUIL_FUZZ_TARGET("shader-manifest") {
  auto split = (const uint8_t*)memchr(data, 0, size);
  size_t manifestSize = split ? size_t(split - data) : size;
  // The pass's source, also a file of the folder that a manifest may name.
  static Fuzz::ScratchFile file("pass.glsl");
  const uint8_t* source = split ? split + 1 : data + size;
  size_t sourceSize = split ? size - manifestSize - 1 : 0;
  if(!file.write(source, sourceSize)) abort();
  molv::string folder = (file.folder.string() + "/").c_str();

  auto text = Fuzz::text(data, manifestSize);
  auto manifest = Manifest::parse(molv::qel::unserialize(text, ""), folder, Side);
  if(manifest.refusal.size()) {
    if(manifest.passes.size() || manifest.settings.size() || manifest.history) abort();
  } else {
    if(manifest.history > Manifest::MaximumHistory || integerFormat(manifest.format)) abort();
    checkSize(manifest.output);
    for(uint32_t n = 1; n < manifest.settings.size(); n++) {
      if(!(manifest.settings[n - 1] < manifest.settings[n])) abort();
    }
  }

  // The frame through the passes, from a 512x480 picture into a 1920x1080 window.
  uint32_t width = 512, height = 480;
  uint32_t outputWidth = targetSide(manifest.output.absoluteWidth, manifest.output.relativeWidth, 1920, width, Side);
  uint32_t outputHeight = targetSide(manifest.output.absoluteHeight, manifest.output.relativeHeight, 1080, height, Side);
  for(auto& pass : manifest.passes) {
    checkSize(pass.size);
    for(auto* path : {&pass.vertex, &pass.geometry, &pass.fragment}) {
      if(path->size() && !path->beginsWith(folder)) abort();
    }
    width = targetSide(pass.size.absoluteWidth, pass.size.relativeWidth, outputWidth, width, Side);
    height = targetSide(pass.size.absoluteHeight, pass.size.relativeHeight, outputHeight, height, Side);
    if(width < 1 || width > Side || height < 1 || height > Side) abort();
  }

  auto program = Fuzz::text(source, sourceSize);
  uint32_t lines = program.split("\n").size();
  bool multiline = false;
  for(auto& setting : manifest.settings) multiline |= bool(setting.value.find("\n"));
  preprocess(manifest.settings, program);
  if(!multiline && program.split("\n").size() != lines) abort();
  file.clear();
}
