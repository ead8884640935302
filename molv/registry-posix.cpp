// No registry on POSIX hosts: nothing to remove.

#include <molv/registry.hpp>

namespace molv::registry {

auto remove(const string_view&) -> void {}

}
