// The quick-state menus' labels and the lookup of a state by name.

#include "main-window.hpp"

#include <molv/date-time.hpp>

using molv::string;

auto findState(const molv::vector<Program::State>& states, const string& name) -> molv::maybe<uint32_t> {
  for(uint32_t n = 0; n < states.size(); n++) {
    if(states[n].name == name) return n;
  }
  return {};
}

auto slotLabel(const string& title, const Program::State* state, const string& empty) -> string {
  if(!state) return string{title, " (", empty, ")"};
  // A state without a date says nothing about when it was saved.
  if(!state->date) return title;
  return string{title, " (", molv::localDateTime(state->date), ")"};
}
