// Game manifests: read into a game record, then loaded as the cartridge of
// a console (memory sizes, board and map from outside text).

#include "../bytes.hpp"
#include "../console.hpp"
#include "../target.hpp"

#include <emulator/game.hpp>

TARQUIL_FUZZ_TARGET("manifest") {
  auto text = Fuzz::text(data, size);
  Emulator::Game game;
  game.load(text);
  for(auto node : game.document.find("game/board/memory")) (void)game.memory(node);

  auto& console = Fuzz::Console::instance();
  console.insert(std::string(text.data(), text.size()), Fuzz::Console::program());
  if(console.boot(false) && Fuzz::frameTurn()) console.emulator.run();
  console.emulator.unload();
}
