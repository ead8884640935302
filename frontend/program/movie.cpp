#include <frontend/program/program.hpp>

#include <emulator/game.hpp>
#include <frontend/settings/settings.hpp>
#include <molv/file-buffer.hpp>
#include <molv/host.hpp>
#include <molv/location.hpp>

using molv::string;

namespace {

// A movie holds a state and 2 bytes per poll: an hour of play is a few
// megabytes, so a file far beyond that is no movie of ours.
constexpr uint64_t MaximumMovieSize = uint64_t(256) << 20;

// Save RAM, flash and clocks outlive a power-on: a game that has any reads
// at its start whatever the last play left there.
auto outlivesPowerOn(Emulator::Interface& emulator) -> bool {
  for(auto& manifest : emulator.manifests()) {
    Emulator::Game game;
    game.load(manifest);
    for(auto& memory : game.memoryList) {
      if(memory.nonVolatile && memory.type != "ROM") return true;
    }
  }
  return false;
}

}

auto Program::movieDialog(const char* title, const string& name) -> ProgramShell::FileDialog {
  return {translate(title), molv::Location::parent(gameLocation()), {string{translate("Movies.Movies"), "|*.vkv"}},
          name};
}

auto Program::movieInput(int16_t value) -> int16_t {
  if(movie.mode == Movie::Recording) {
    movie.log.append(uint16_t(value));
    return value;
  }
  if(movie.mode == Movie::Playing) {
    if(movie.next >= movie.log.size()) {
      movieStop();
      return value;
    }
    auto logged = int16_t(movie.log[movie.next++]);
    if(movie.next >= movie.log.size()) movieStop();
    return logged;
  }
  return value;
}

auto Program::setMovieMode(Movie::Mode mode) -> void {
  movie.mode = mode;
  runner.movieActive = mode != Movie::Idle;
  ui().movieMenus(mode);
}

auto Program::movieRecord(bool reset) -> void {
  if(movie.mode != Movie::Idle || !emulator || !emulator->loaded()) return;
  molv::serializer start;
  if(reset) {
    emulator->configure("Hacks/Entropy", "None");
    emulator->power();
    // Played back from a bare power-on, such a game would find what the
    // recording itself wrote: it starts from the state right after power-on.
    if(outlivesPowerOn(*emulator)) {
      start = emulator->serialize(true);
      if(start.size() == 0) return showMessage(translate("Movies.cantRecord"));
    }
  } else {
    start = emulator->serialize(true);
    // Without its starting point a movie could never be played back.
    if(start.size() == 0) return showMessage(translate("Movies.cantRecord"));
  }
  movie.start = std::move(start);
  movie.log.reset();
  movie.next = 0;
  setMovieMode(Movie::Recording);
  runner.rewindReset();
  showMessage(translate("Movies.recordingStarted"));
}

auto Program::movieStop() -> void {
  if(movie.mode == Movie::Idle) return;
  if(movie.mode == Movie::Playing) {
    showMessage(translate("Movies.playbackStopped"));
  } else {
    setMovieMode(Movie::Idle);
    // A new movie is offered the game's name (a closing game's too: it
    // is still loaded here).
    string game = molv::Location::prefix(gameLocation());
    string path = ui().saveFile(movieDialog("Movies.SaveMovie", game.size() ? string{game, ".vkv"} : string{}));
    if(!path.size()) {
      showMessage(translate("Movies.MovieNotRecorded"));
    } else {
      if(!path.endsWith(".vkv")) path.append(".vkv");
      molv::file_buffer fp;
      bool written = false;
      if(fp.open(path, molv::file_mode::write)) {
        for(char c : string{"VKV1"}) fp.write(uint8_t(c));
        uint32_t size = movie.start.size();
        for(uint32_t n = 0; n < 4; n++) fp.write(uint8_t(size >> n * 8));
        for(uint32_t n = 0; n < size; n++) fp.write(movie.start.data()[n]);
        for(auto value : movie.log) fp.write(uint8_t(value)), fp.write(uint8_t(value >> 8));
        written = fp.close();
      }
      showMessage(translate(written ? "Movies.MovieRecorded" : "Movies.cantRecord"));
    }
  }
  setMovieMode(Movie::Idle);
  movie.start = {};
  movie.log.reset();
  movie.next = 0;
}

auto Program::moviePlay() -> void {
  if(movie.mode != Movie::Idle || !emulator || !emulator->loaded()) return;
  string path = ui().openFile(movieDialog("Movies.PlayMovie"));
  molv::file_buffer fp;
  auto refuse = [&] { showMessage(translate("Movies.formatNotSupported")); };
  if(!path.size()) return;
  if(!fp.open(path, molv::file_mode::read)) {
    // A pipe or a device chosen as the movie is no movie file; one that
    // is not there says nothing.
    if(molv::host::isFile(path.data()) && !molv::host::isRegularFile(path.data())) refuse();
    return;
  }
  if(fp.size() < 8 || fp.size() > MaximumMovieSize) return refuse();
  uint8_t signature[4];
  for(auto& byte : signature) byte = fp.read();
  uint32_t size = 0;
  for(uint32_t n = 0; n < 4; n++) size |= uint32_t(fp.read()) << n * 8;
  if(signature[0] != 'V' || signature[1] != 'K' || signature[2] != 'V' || signature[3] != '1') return refuse();
  if(size > fp.size() - 8) return refuse();

  if(size) {
    molv::vector<uint8_t> bytes;
    bytes.reserve(size);
    for(uint32_t n = 0; n < size; n++) bytes.append(fp.read());
    molv::serializer state(bytes.data(), size);
    // A movie file comes from outside: only a synchronized state is taken.
    if(!emulator->unserialize(state, false)) return refuse();
  } else {
    emulator->configure("Hacks/Entropy", "None");
    emulator->power();
  }

  movie.log.reset();
  movie.next = 0;
  uint64_t remaining = fp.size() - 8 - size;
  movie.log.reserve(remaining / 2);
  for(uint64_t n = 0; n + 1 < remaining; n += 2) {
    uint16_t low = fp.read();
    movie.log.append(uint16_t(low | fp.read() << 8));
  }
  fp.close();
  setMovieMode(Movie::Playing);
  runner.rewindReset();
  showMessage(translate("Movies.playbackStarted"));
}
