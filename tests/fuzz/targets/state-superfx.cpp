// Save states from outside of a game with the Super FX (see chips.hpp),
// loaded, run for a frame, and the genuine state after them.

#include "../chips.hpp"
#include "../target.hpp"

TARQUIL_FUZZ_TARGET("state-superfx") { Fuzz::Chips::loadPatchedState(Fuzz::Chips::SuperFX, data, size); }
