/*
 * Replaces each of the five records by a fresh value, and names a loaded game by its Game Boy
 * cartridge before its base cartridge.
 */
#include <frontend/program/game-records.hpp>

auto GameRecords::reset() -> void {
  superFamicom = {};
  gameBoy = {};
  bsMemory = {};
  sufamiTurboA = {};
  sufamiTurboB = {};
}

auto GameRecords::gameLocation(bool loaded) const -> molv::string {
  if(!loaded) return {};
  if(gameBoy.location.size()) return gameBoy.location;
  return superFamicom.location;
}
