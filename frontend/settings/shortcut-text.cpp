/*
 * Both functions cut the text at its first tab, compare whole pieces of the list that follows, and
 * return either the text as it came or a newly joined one.
 */
#include <frontend/settings/shortcut-text.hpp>

using molv::string;

namespace {

auto splitAtTab(const string& text, string& label, string& tail) -> bool {
  auto tab = text.find("\t");
  if(!tab) {
    label = text;
    tail.reset();
    return false;
  }
  label = molv::slice(text, 0, int32_t(*tab));
  tail = molv::slice(text, int32_t(*tab + 1));
  return true;
}

}

auto withShortcut(const string& text, const string& name) -> string {
  string label, tail;
  if(!splitAtTab(text, label, tail)) return string{text, "\t", name};
  for(auto& piece : tail.split(", ")) {
    if(piece == name) return text;
  }
  return string{text, ", ", name};
}

auto withoutShortcut(const string& text, const string& name) -> string {
  string label, tail;
  if(!splitAtTab(text, label, tail)) return text;
  auto names = tail.split(", ");
  bool found = false;
  for(auto& piece : names) found |= piece == name;
  if(!found) return text;
  string rest;
  bool first = true;
  bool removed = false;
  for(auto& piece : names) {
    // Only the first match is dropped, so a name listed twice keeps its later entry: taking A out
    // of "A, B, A" leaves "B, A".
    if(!removed && piece == name) {
      removed = true;
      continue;
    }
    if(!first) rest.append(", ");
    rest.append(piece);
    first = false;
  }
  if(first) return label;
  return string{label, "\t", rest};
}
