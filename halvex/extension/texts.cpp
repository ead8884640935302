/*
 * Passes a text key on to the shellkit translation lookup.
 */
#include <halvex/extension/texts.hpp>

#include <shellkit/translated.hpp>

namespace halvex {

auto text(const char* key) -> molv::string { return shellkit::translated(key); }

}
