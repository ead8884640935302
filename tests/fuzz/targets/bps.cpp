// BPS patches on a fixed image. The image changes only when the patch is
// applied.

#include "../bytes.hpp"
#include "../patch-source.hpp"
#include "../target.hpp"

#include <cstdlib>

#include <frontend/program/patch-bps.hpp>

TARQUIL_FUZZ_TARGET("bps") {
  auto patch = Fuzz::vector(data, size);
  auto image = Fuzz::patchSource();
  auto result = Patch::applyBPS(image, patch, 0);
  if(!result && !Fuzz::equal(image, Fuzz::patchSource())) abort();
}
