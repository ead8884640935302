#pragma once

// The cheat editor's list of the loaded game's cheats, always sorted. An
// edit names its target by the copy and row it was opened with, so a list
// that changed meanwhile (a database add, a removal) never has the wrong
// cheat overwritten, and an edit never adds a second cheat.

#include <cstdint>

#include <frontend/tools/cheat.hpp>
#include <molv/maybe.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

struct CheatList {
  // Replaces the list (a game's cheats as the file held them) and sorts it.
  auto assign(const molv::vector<Cheat>& cheats) -> void;
  // Adds a copy; the row of the first cheat equal to it.
  auto add(const Cheat& cheat) -> uint32_t;
  // Puts cheat in the place of original, looked for at row first and then
  // anywhere; the new row, or nothing when original is no longer there.
  auto replace(const Cheat& original, uint32_t row, const Cheat& cheat) -> molv::maybe<uint32_t>;
  // Removes the cheats at the given rows (any order, repeats ignored).
  auto remove(const molv::vector<uint32_t>& rows) -> void;
  // Ticks or clears one cheat; the order stays.
  auto setEnabled(uint32_t row, bool enable) -> void;
  // The codes handed to the core: those of the enabled cheats while the
  // master switch is on, in list order; none otherwise.
  auto codes(bool masterEnable) const -> molv::vector<molv::string>;

  auto cheats() const -> const molv::vector<Cheat>& { return _cheats; }

private:
  auto firstEqual(const Cheat& cheat) const -> uint32_t;
  molv::vector<Cheat> _cheats;
};
