/*
 * Turns repeated write results into one notice for each run of failures.
 */
#include <frontend/program/save-report.hpp>

auto SaveReport::written(const molv::string& name, bool whole) -> bool {
  for(uint32_t n = 0; n < _failing.size(); n++) {
    if(_failing[n] != name) continue;
    // Removal shifts the later names, harmless as the loop ends here.
    if(whole) _failing.remove(n);
    return false;
  }
  if(whole) return false;
  _failing.append(name);
  return true;
}

auto SaveReport::names() const -> molv::string {
  molv::string text;
  for(auto& name : _failing) text.append(text.size() ? ", " : "", name);
  return text;
}
