// IPS patches on a fixed image, plain and as made for a headered one. The
// image changes only when the patch is applied.

#include "../bytes.hpp"
#include "../patch-source.hpp"
#include "../target.hpp"

#include <cstdlib>

#include <frontend/program/patch-ips.hpp>

TARQUIL_FUZZ_TARGET("ips") {
  static const auto source = Fuzz::patchSource();
  auto patch = Fuzz::vector(data, size);
  for(bool headered : {false, true}) {
    auto image = source;
    auto result = Patch::applyIPS(image, patch, headered, 0x8000);
    if(!result && !Fuzz::equal(image, source)) abort();
  }
}
