// Save states from outside of a game with the built-in Cx4 program in the
// Hitachi DSP's place (see chips.hpp), loaded, run for a frame, and the
// genuine state after them.

#include "../chips.hpp"
#include "../target.hpp"

TARQUIL_FUZZ_TARGET("state-cx4") { Fuzz::Chips::loadPatchedState(Fuzz::Chips::Cx4, data, size); }
