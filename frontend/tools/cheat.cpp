/*
 * Sorts cheats in place with Cheat's operator<, which compares names alone.
 */
#include <frontend/tools/cheat.hpp>

auto sortCheats(molv::vector<Cheat>& cheats) -> void {
  cheats.sort([](const Cheat& lhs, const Cheat& rhs) { return lhs < rhs; });
}
