// Genuine save states with a few bytes changed, with the dot-based renderer.

#include "../state.hpp"
#include "../target.hpp"

TARQUIL_FUZZ_TARGET("state-patch-dot") {
  auto& state = Fuzz::patchedState(data, size, false);
  Fuzz::loadState(state.data(), state.size(), false);
}
