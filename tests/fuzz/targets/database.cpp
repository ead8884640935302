// The game database from outside: the bytes are the data folder's
// "Database/Super Famicom.qel", and the program opens its game, looking the
// image's SHA-256 up there. The entry found (any text) becomes the manifest
// the cartridge is built from, or the game is refused; an opened game runs
// a frame (now and then) and closes.

#include "../program-game.hpp"
#include "../target.hpp"

#include <cstdlib>
#include <filesystem>

TARQUIL_FUZZ_TARGET("database") {
  if(size > (1 << 20)) return;
  static Fuzz::ProgramGame game("Database/Super Famicom.qel");
  auto previous = Emulator::platform;
  game.prepare();
  std::error_code ignored;
  std::filesystem::create_directories(game.input.path.substr(0, game.input.path.rfind('/')), ignored);
  if(FILE* file = fopen(game.input.path.c_str(), "wb")) {
    if(size) fwrite(data, 1, size, file);
    fclose(file);
  } else {
    abort();
  }
  // Each input is a new database, however soon after the last it was written.
  program.databases = {};
  program.gameQueue.append(molv::string{"Auto;", game.gamePath.c_str()});
  program.openGame();
  if(game.emulator.loaded() && Fuzz::frameTurn()) game.emulator.run();
  program.closeGame();
  // The next input, and other targets, open the game anew.
  std::filesystem::remove(game.input.path, ignored);
  game.hash = {};
  Emulator::platform = previous;
}
