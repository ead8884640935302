/*
 * Seeds, steps and saves the generator; a loaded state continues the same sequence of draws.
 */
#include <ctime>

#include <superfamicom/system/random.hpp>

namespace SuperFamicom {

constinit Random random;

auto Random::entropy(Entropy level) -> void {
  this->level = level;
  seed(uint32_t(std::clock()));
}

auto Random::random() -> uint64_t {
  if(level == None) return 0;
  // Each output is taken from the state before it advances, so the first draw after seeding uses
  // the seeded state itself.
  uint64_t first = state;
  state = state * Multiplier + increment;
  uint64_t second = state;
  state = state * Multiplier + increment;
  return uint64_t(output(first)) << 32 | output(second);
}

auto Random::serialize(molv::serializer& s) -> void {
  s.integer(level);
  s.integer(state);
  s.integer(increment);
  // A damaged state must not leave an unknown level.
  if(s.mode() == molv::serializer::Load && level > High) level = High;
}

}
