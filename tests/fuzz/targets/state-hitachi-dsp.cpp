// Save states from outside of a game with the Hitachi DSP running its program
// from the cartridge ROM (see chips.hpp), loaded, run for a frame, and the
// genuine state after them.

#include "../chips.hpp"
#include "../target.hpp"

TARQUIL_FUZZ_TARGET("state-hitachi-dsp") { Fuzz::Chips::loadPatchedState(Fuzz::Chips::HitachiDSP, data, size); }
