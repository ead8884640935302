// Save states from outside with the fast renderer.

#include "../state.hpp"
#include "../target.hpp"

TARQUIL_FUZZ_TARGET("state-fast") { Fuzz::loadState(data, size, true); }
