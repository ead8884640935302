// Save states from outside of a game with the MCC and a flash BS Memory pack.

#include "../satellaview.hpp"
#include "../target.hpp"

TARQUIL_FUZZ_TARGET("state-bs-memory") { Fuzz::Satellaview::loadPatchedState(data, size); }
