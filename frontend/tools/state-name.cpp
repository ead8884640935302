/*
 * Cleans and checks a typed state name; valid judges the stripped text, the same form fullName
 * hands on.
 */
#include <frontend/tools/state-name.hpp>

using molv::string;

auto StateName::stripped(const string& typed) -> string {
  string name = typed;
  return name.strip();
}

auto StateName::allowed(const string& name) -> bool {
  // Blanks alone strip to nothing and fail here.
  if(!name.size()) return false;
  for(char c : name) {
    // A slash would be taken for the separator after the category.
    for(char forbidden : {'\\', '"', '\t', '/', ':', '*', '?', '<', '>', '|'}) {
      if(c == forbidden) return false;
    }
  }
  return true;
}

auto StateName::valid(const string& typed, const molv::function<bool(const string&)>& exists) const -> bool {
  string name = stripped(typed);
  if(!allowed(name)) return false;
  // The state's own name is never another existing one.
  if(renaming() && name != current && exists(string{prefix, name})) return false;
  return true;
}
