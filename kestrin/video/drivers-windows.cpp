#include <kestrin/video/gdi.hpp>

namespace kestrin {

auto constructVideoDriver(Video& owner, const molv::string& name) -> VideoDriver* {
  if(name == "GDI") return new VideoGDI(owner);
  return nullptr;
}

}
