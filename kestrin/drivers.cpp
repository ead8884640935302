#include <kestrin/input.hpp>
#include <kestrin/video.hpp>

namespace kestrin {

// The input drivers are not built yet: every name gives "None".
auto constructInputDriver(Input&, const molv::string&) -> InputDriver* { return nullptr; }

}
