// Movie files from outside, played through the program on a running game
// with every kind of controller: the first three bytes choose the devices
// of the two controller ports and the expansion port, the rest is the
// .vkv file. Playback starts or the file is refused; a few frames run on
// the logged input (now and then), and playback ends.

#include "../program-game.hpp"
#include "../target.hpp"

#include <cstdlib>

#include <superfamicom/controller/device-id.hpp>

namespace {

struct MovieShell : tarquil::test::QuietShell {
  auto openFile(const FileDialog&) -> molv::string override { return path; }
  molv::string path;
};

}

TARQUIL_FUZZ_TARGET("movie") {
  if(size < 3 || size > (1 << 20)) return;
  static Fuzz::ProgramGame game("Game.vkv");
  static MovieShell shell;
  auto previous = Emulator::platform;
  if(!game.ready()) abort();
  using namespace SuperFamicom;
  const uint32_t controllers[] = {DeviceID::None, DeviceID::Gamepad, DeviceID::Mouse, DeviceID::SuperMultitap,
                                  DeviceID::SuperScope, DeviceID::Justifier, DeviceID::Justifiers};
  const uint32_t expansions[] = {DeviceID::None, DeviceID::Satellaview};
  game.emulator.connect(PortID::ControllerPort1, controllers[data[0] % 7]);
  game.emulator.connect(PortID::ControllerPort2, controllers[data[1] % 7]);
  game.emulator.connect(PortID::ExpansionPort, expansions[data[2] % 2]);
  if(FILE* file = fopen(game.input.path.c_str(), "wb")) {
    fwrite(data + 3, 1, size - 3, file);
    fclose(file);
  } else {
    abort();
  }
  shell.path = game.input.path.c_str();
  program.shell = &shell;
  program.moviePlay();
  if(program.movie.mode == 1 && Fuzz::frameTurn()) {
    for(uint32_t frame = 0; frame < 3 && program.movie.mode == 1; frame++) game.emulator.run();
  }
  program.movieStop();
  if(program.movie.mode != 0) abort();
  program.shell = &game.shell;
  // The next input starts from a machine that no movie state changed.
  game.emulator.power();
  Emulator::platform = previous;
}
