// Save states from outside with the dot-based renderer.

#include "../state.hpp"
#include "../target.hpp"

TARQUIL_FUZZ_TARGET("state-dot") { Fuzz::loadState(data, size, false); }
