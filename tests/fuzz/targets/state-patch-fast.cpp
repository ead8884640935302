// Genuine save states with a few bytes changed, with the fast renderer.

#include "../state.hpp"
#include "../target.hpp"

TARQUIL_FUZZ_TARGET("state-patch-fast") {
  auto& state = Fuzz::patchedState(data, size, true);
  Fuzz::loadState(state.data(), state.size(), true);
}
