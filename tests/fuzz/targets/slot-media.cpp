// The slot media's manifests: BS Memory packs, Sufami Turbo cartridges and
// Game Boy cartridges, each from the same bytes.

#include "../bytes.hpp"
#include "../target.hpp"

#include <frontend/program/heuristics-bs-memory.hpp>
#include <frontend/program/heuristics-game-boy.hpp>
#include <frontend/program/heuristics-sufami-turbo.hpp>

TARQUIL_FUZZ_TARGET("slot-media") {
  auto image = Fuzz::vector(data, size);
  (void)ManifestHeuristics::BSMemory(image, "fuzz.bs").manifest();
  (void)ManifestHeuristics::SufamiTurbo(image, "fuzz.st").manifest();
  (void)ManifestHeuristics::GameBoy(image, "fuzz.gb").manifest();
}
