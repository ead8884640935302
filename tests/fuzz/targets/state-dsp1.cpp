// Save states from outside of a game with the NEC DSP running the built-in
// DSP-1 program (see chips.hpp), loaded, run for a frame, and the genuine
// state after them.

#include "../chips.hpp"
#include "../target.hpp"

TARQUIL_FUZZ_TARGET("state-dsp1") { Fuzz::Chips::loadPatchedState(Fuzz::Chips::DSP1, data, size); }
