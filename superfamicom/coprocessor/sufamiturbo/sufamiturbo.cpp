/*
 * Unloading resets both memories but leaves pathID alone; save states carry only the RAM.
 */
#include <superfamicom/coprocessor/sufamiturbo/sufamiturbo.hpp>

namespace SuperFamicom {

SufamiTurbo sufamiturboA;
SufamiTurbo sufamiturboB;

auto SufamiTurbo::unload() -> void {
  rom.reset();
  ram.reset();
}

auto SufamiTurbo::serialize(molv::serializer& s) -> void { s.array(ram.data(), ram.size()); }

}
