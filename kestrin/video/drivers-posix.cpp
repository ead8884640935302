#include <kestrin/video.hpp>

namespace kestrin {

// Every video driver of the layer is a Windows one.
auto constructVideoDriver(Video&, const molv::string&) -> VideoDriver* { return nullptr; }

}
