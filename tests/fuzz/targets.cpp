/*
 * Keeps the one list every registration shares.
 */
#include "target.hpp"

namespace Fuzz {

auto targets() -> std::vector<Target>& {
  // Built on first call, so static initializers can append in any order.
  static std::vector<Target> list;
  return list;
}

}
