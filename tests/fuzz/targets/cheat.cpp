// Cheat code texts: one code per line, decoded into the list, then
// installed into a running console.

#include "../bytes.hpp"
#include "../console.hpp"
#include "../target.hpp"

#include <emulator/cheat.hpp>

TARQUIL_FUZZ_TARGET("cheat") {
  auto codes = Fuzz::text(data, size).split("\n");
  Emulator::Cheat cheat;
  cheat.assign(codes);
  for(auto& code : cheat) {
    if(code.address > Emulator::Cheat::MaximumAddress) abort();
  }

  auto& console = Fuzz::Console::instance();
  if(!console.ready(true)) abort();
  console.emulator.cheats(codes);
  if(Fuzz::frameTurn()) console.emulator.run();
  console.emulator.cheats({});
}
