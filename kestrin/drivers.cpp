#include <kestrin/video.hpp>

namespace kestrin {

// The video drivers are not built yet: every name gives "None".
auto constructVideoDriver(Video&, const molv::string&) -> VideoDriver* { return nullptr; }

}
