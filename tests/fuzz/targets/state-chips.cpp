// Save states from outside of games on chip boards (see chips.hpp), loaded,
// run for a frame, and the genuine state after them.

#include "../chips.hpp"
#include "../target.hpp"

TARQUIL_FUZZ_TARGET("state-chips") { Fuzz::Chips::loadPatchedState(data, size); }
