// Super Famicom header analysis of any image, and the manifest it writes
// read back as a game record.

#include "../bytes.hpp"
#include "../target.hpp"

#include <emulator/game.hpp>
#include <frontend/program/heuristics-super-famicom.hpp>

TARQUIL_FUZZ_TARGET("header") {
  auto image = Fuzz::vector(data, size);
  ManifestHeuristics::SuperFamicom heuristics(image, "fuzz.sfc");
  if(!heuristics) return;
  Emulator::Game game;
  game.load(heuristics.manifest());
}
