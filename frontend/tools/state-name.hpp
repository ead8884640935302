#pragma once

// The state window's check of a typed state name. The window's mode is held
// here, not read back from a button caption: renaming when it was opened
// with a state's own name, adding otherwise.

#include <molv/function.hpp>
#include <molv/string.hpp>

struct StateName {
  molv::string prefix;   // the category, "Managed/"
  molv::string current;  // the renamed state's own name; empty when adding

  auto renaming() const -> bool { return current.size() > 0; }
  // The typed text without blanks (space, TAB, CR, LF) at its ends.
  static auto stripped(const molv::string& typed) -> molv::string;
  // Non-empty and free of \ " TAB / : * ? < > |.
  static auto allowed(const molv::string& name) -> bool;
  // Allowed, and when renaming not the name of another existing state.
  auto valid(const molv::string& typed, const molv::function<bool(const molv::string&)>& exists) const -> bool;
  // The full name Accept hands on.
  auto fullName(const molv::string& typed) const -> molv::string { return {prefix, stripped(typed)}; }
};
