#include <halvex/extension/texts.hpp>

#include <shellkit/localisation.hpp>

namespace halvex {

auto text(const char* key) -> molv::string { return molv::string(shellkit::translate(key).c_str()); }

}
