// Save states from outside of a game with the SA-1 (see chips.hpp), loaded,
// run for a frame, and the genuine state after them.

#include "../chips.hpp"
#include "../target.hpp"

TARQUIL_FUZZ_TARGET("state-sa1") { Fuzz::Chips::loadPatchedState(Fuzz::Chips::SA1, data, size); }
