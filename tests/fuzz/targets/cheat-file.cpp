// A game's cheat file from outside: read into the list; a file that reads
// is written back from the list and reads back to the same list.

#include "../scratch.hpp"
#include "../target.hpp"

#include <cstdlib>

#include <frontend/tools/cheat-file.hpp>

TARQUIL_FUZZ_TARGET("cheat-file") {
  if(size > (1 << 16)) return;
  static Fuzz::ScratchFile file("game.cht");
  if(!file.write(data, size)) abort();
  CheatFile cheats;
  auto list = cheats.load(file.path.c_str());
  if(cheats.damaged()) {
    if(list.size() || cheats.save({})) abort();
    if(file.read() != std::vector<uint8_t>(data, data + size)) abort();  // kept as the user left it
  } else {
    if(!cheats.save(list)) abort();
    CheatFile again;
    auto read = again.load(file.path.c_str());
    if(again.damaged() || read.size() != list.size()) abort();
    for(uint32_t n = 0; n < list.size(); n++) {
      if(!(read[n] == list[n])) abort();
    }
  }
  file.clear();
}
