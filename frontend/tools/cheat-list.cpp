/*
 * Keeps a sorted copy of the cheats and finds entries by value, because rows shift whenever the
 * list is sorted again. add() and replace() sort first and search afterwards, so the row they
 * return is where the cheat now stands. An index equal to the list's size means not found.
 */
#include <frontend/tools/cheat-list.hpp>

using molv::string;
using molv::vector;

auto CheatList::assign(const vector<Cheat>& cheats) -> void {
  _cheats = cheats;
  sortCheats(_cheats);
}

auto CheatList::firstEqual(const Cheat& cheat) const -> uint32_t {
  uint32_t row = 0;
  while(row < _cheats.size() && !(_cheats[row] == cheat)) row++;
  return row;
}

auto CheatList::add(const Cheat& cheat) -> uint32_t {
  _cheats.append(cheat);
  sortCheats(_cheats);
  return firstEqual(cheat);
}

auto CheatList::replace(const Cheat& original, uint32_t row, const Cheat& cheat) -> molv::maybe<uint32_t> {
  // A stale row, past the end or holding another cheat, gives way to a search.
  if(row >= _cheats.size() || !(_cheats[row] == original)) row = firstEqual(original);
  if(row >= _cheats.size()) return {};
  _cheats[row] = cheat;
  sortCheats(_cheats);
  return firstEqual(cheat);
}

auto CheatList::remove(const vector<uint32_t>& rows) -> void {
  vector<Cheat> kept;
  // Copying the kept cheats leaves the row numbers valid throughout the loop.
  for(uint32_t row = 0; row < _cheats.size(); row++) {
    bool removed = false;
    for(auto selected : rows) removed |= selected == row;
    if(!removed) kept.append(_cheats[row]);
  }
  _cheats = kept;
}

auto CheatList::setEnabled(uint32_t row, bool enable) -> void {
  if(row < _cheats.size()) _cheats[row].enable = enable;
}

auto CheatList::codes(bool masterEnable) const -> vector<string> {
  vector<string> codes;
  if(!masterEnable) return codes;
  for(auto& cheat : _cheats) {
    if(cheat.enable) codes.append(cheat.code);
  }
  return codes;
}
