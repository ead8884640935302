// One side of a race between two program instances on one state archive.
// Opens the counter game in the folder it is given, waits until the other
// side is ready too, makes its one change and tells by its exit status how
// that went: 0 done, 1 refused and told, 3 refused without a word, 2 no
// game to work on.
//
//   state-racer <folder> <own mark> <other mark> save <name>
//   state-racer <folder> <own mark> <other mark> load <name>
//   state-racer <folder> <own mark> <other mark> remove <name>
//   state-racer <folder> <own mark> <other mark> rename <from> <to>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "../running.hpp"

namespace {

using namespace tarquil::test;

// The user's clocks, as the real shell has them.
struct RacingShell : RecordingShell {
  auto milliseconds() -> uint64_t override {
    using namespace std::chrono;
    return duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  auto sleep(uint32_t microseconds) -> void override {
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
  }
};

auto standing(const std::filesystem::path& path) -> bool {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

}

int main(int argc, char** argv) {
  if(argc < 6) return 2;
  std::filesystem::path folder = argv[1];
  std::string operation = argv[4];
  RacingShell shell;
  LoggingConsole console;
  ProgramBinding binding;
  settings = Settings{};
  settings.emulator.hack.entropy = "None";
  settings.emulator.autoSaveMemory.enable = false;
  auto generic = folder.generic_u8string();
  std::string root((const char*)generic.data(), generic.size());
  if(root.empty() || root.back() != '/') root += '/';
  binding.bind(shell, console, root.c_str());
  program.gameQueue.append(molv::string{"Auto;", root.c_str(), "Counter.sfc"});
  program.openGame();
  if(!console.loaded()) return 2;

  // Both sides start their change at once.
  std::ofstream{folder / argv[2]}.put('1');
  for(uint32_t n = 0; n < 200000 && !standing(folder / argv[3]); n++) {
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }

  shell.messages.clear();
  bool done = false;
  if(operation == "save") done = program.saveState(argv[5]);
  else if(operation == "load") done = program.loadState(argv[5]);
  else if(operation == "remove") done = program.removeState(argv[5]);
  else if(operation == "rename" && argc > 6) done = program.renameState(argv[5], argv[6]);
  else return 2;
  int status = done ? 0 : shell.messages.empty() ? 3 : 1;
  binding.unbind(console);
  return status;
}
