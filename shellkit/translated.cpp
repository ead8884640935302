/*
 * Looks a key up with translate and repacks the result as molv::string.
 */
#include <shellkit/translated.hpp>

#include <shellkit/localisation.hpp>

namespace shellkit {

auto translated(const char* key) -> molv::string { return molv::string{translate(key).c_str()}; }

}
