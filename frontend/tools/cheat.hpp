#pragma once

// A cheat of the loaded game: a name, one or more codes joined by "+", and
// whether it takes part. Lists of cheats are kept sorted by name without
// regard to the case of ASCII letters; equal names keep their order.

#include <molv/string.hpp>
#include <molv/vector.hpp>

struct Cheat {
  molv::string name;
  molv::string code;
  bool enable = false;

  friend auto operator==(const Cheat& lhs, const Cheat& rhs) -> bool {
    return lhs.name == rhs.name && lhs.code == rhs.code && lhs.enable == rhs.enable;
  }
  // By name, A-Z read as a-z, bytes unsigned; a prefix sorts first.
  friend auto operator<(const Cheat& lhs, const Cheat& rhs) -> bool {
    return molv::string::compareFolded(lhs.name, rhs.name);
  }
};

// The stable sort of a cheat list by name.
auto sortCheats(molv::vector<Cheat>& cheats) -> void;
