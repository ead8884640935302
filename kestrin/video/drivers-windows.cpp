/*
 * Turns a driver name into a new driver object that the caller owns and still has to create; an
 * unknown name gives null.
 */
#include <kestrin/video/direct3d.hpp>
#include <kestrin/video/directdraw.hpp>
#include <kestrin/video/gdi.hpp>
#include <kestrin/video/wgl.hpp>

namespace kestrin {

auto constructVideoDriver(Video& owner, const molv::string& name) -> VideoDriver* {
  if(name == "OpenGL 3.2") return new VideoWGL(owner);
  if(name == "Direct3D 9.0") return new VideoDirect3D(owner);
  if(name == "DirectDraw 7.0") return new VideoDirectDraw(owner);
  if(name == "GDI") return new VideoGDI(owner);
  return nullptr;
}

}
