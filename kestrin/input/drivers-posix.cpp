#include <kestrin/input.hpp>

namespace kestrin {

// The one working input driver is a Windows one.
auto constructInputDriver(Input&, const molv::string&) -> InputDriver* { return nullptr; }

}
