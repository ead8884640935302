#pragma once

// Headless::Host: the console's host for tests and benchmarks, with no window,
// sound device or controller. It answers the core as the front end does: the
// inserted game file becomes a manifest and the ROM files, served by name
// with the built-in board database and the sound CPU's boot program; then it
// runs frames through SuperFamicom::Interface and keeps what came out: the
// last picture, the sound of the last run and every file request.
//
// A Super Game Boy cartridge's Game Boy game is served as the "Game Boy"
// medium (path 2) with its manifest, ROM and battery file.
//
// Files are served from one table by (path id, name), as a folder on disk
// would serve them: a file the core writes replaces what was there. Tests
// of single chips and units use the same table, the medium answers, the
// messages, the input table and the picture history without the console.
//
// The console is one set of global objects, so one host exists at a time;
// it makes itself the platform while it lives and gives the old one back.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <emulator/platform.hpp>
#include <frontend/program/game-records.hpp>
#include <headless/frame.hpp>
#include <headless/picture.hpp>
#include <superfamicom/interface/interface.hpp>

namespace Headless {

class Host final : public Emulator::Platform {
public:
  // A file request of the core, as asked and as answered.
  struct Request {
    uint32_t id = 0;  // the path id
    std::string name;
    molv::vfs::file::mode mode = molv::vfs::file::mode::read;
    bool write = false;
    bool required = false;
    bool served = false;
  };
  // A medium request of the core, with the options it offered.
  struct MediumRequest {
    uint32_t id = 0;
    std::string name, type;
    std::vector<std::string> options;
  };
  // One controller poll.
  struct Poll {
    uint32_t port, device, input;
    auto operator==(const Poll&) const -> bool = default;
    friend auto operator<<(std::ostream& out, const Poll& poll) -> std::ostream& {
      return out << "(" << poll.port << "," << poll.device << "," << poll.input << ")";
    }
  };
  using Bytes = std::vector<uint8_t>;
  using FileName = std::pair<uint32_t, std::string>;

  // Starts from the core's default options.
  Host();
  // Unloads the game and gives the platform back.
  ~Host();
  Host(const Host&) = delete;
  auto operator=(const Host&) -> Host& = delete;

  // The game to load: a .sfc/.smc file, or an image with the location it
  // stands for. False for a file that cannot be read or an image too small.
  auto insert(const std::string& path) -> bool;
  auto insert(molv::vector<uint8_t> image, const molv::string& location) -> bool;
  // The Game Boy game that a Super Game Boy cartridge asks for as its "Game
  // Boy" medium, with the battery file it finds beside it (none when empty).
  // False for an image too small to be a Game Boy cartridge.
  auto insertGameBoy(molv::vector<uint8_t> image, std::vector<uint8_t> save = {}) -> bool;
  // What the core last wrote to a file of a medium; null when it wrote none.
  auto written(uint32_t pathID, const std::string& name) const -> const std::vector<uint8_t>*;
  // The file the table holds under a name, served or written; null when none.
  auto file(uint32_t pathID, const std::string& name) -> Bytes*;
  // The file requests of one name, in order.
  auto opened(const std::string& name) const -> std::vector<Request>;
  // How often a file of this name was asked for to be written.
  auto writeRequests(const std::string& name) const -> uint32_t;
  // One core option ("Hacks/PPU/Fast", "true"), through the interface.
  auto configure(const molv::string& name, const molv::string& value) -> bool;
  // The core loads the inserted game through this host, then powers on.
  auto boot() -> bool;
  // The game inserted, the options set in order, then booted: false at the
  // first step that fails.
  auto start(molv::vector<uint8_t> image, const molv::string& location,
             std::initializer_list<std::pair<const char*, const char*>> options) -> bool;
  // Emulates frames; the sound kept is that of this call only.
  auto run(uint32_t frames = 1) -> void;
  // Emulates up to frames frames, stopping after the first one at whose end
  // done() holds. True when it held.
  auto runUntil(uint32_t frames, const std::function<bool ()>& done) -> bool;
  // A byte as the main processor's bus gives it (I/O registers answer too).
  auto read(uint32_t address) -> uint8_t;
  auto readWord(uint32_t address) -> uint16_t { return uint16_t(read(address) | read(address + 1) << 8); }
  // count bytes from address on.
  auto read(uint32_t address, uint32_t count) -> std::vector<uint8_t>;
  // Holds a gamepad input (its index in the Gamepad's input list) on a port.
  auto press(uint32_t port, uint32_t input, bool pressed) -> void;
  // The value any device's input polls as, ahead of what press() holds.
  auto set(uint32_t port, uint32_t device, uint32_t input, int16_t value) -> void {
    inputs[{port, device, input}] = value;
  }
  auto clearInputs() -> void { inputs.clear(); }
  // The polls kept since the last take (see keepPolls), and forgets them.
  auto takePolls() -> std::vector<Poll> { return std::exchange(polls, {}); }

  auto interface() -> SuperFamicom::Interface& { return console; }
  auto game() const -> const GameRecords::SuperFamicomGame& { return record; }
  auto frame() const -> const Frame& { return last; }
  auto picture() const -> Picture { return Picture::fromFrame(last); }
  auto framesRun() const -> uint64_t { return emulated; }
  // Interleaved output frames of the mixer, channels() values each.
  auto samples() const -> const std::vector<double>& { return sound; }
  auto channels() const -> uint32_t { return soundChannels; }
  auto clearSamples() -> void { sound.clear(); }
  auto requests() const -> const std::vector<Request>& { return log; }
  auto clearRequests() -> void { log.clear(); }
  // Drops every record kept: requests, media asked for, messages, polls,
  // pictures and sound (a long-lived host, as the fuzz targets', calls it
  // between inputs).
  auto forget() -> void;
  // Every picture since the host began, when keepEveryFrame is set.
  auto frames() const -> const std::vector<Frame>& { return history; }
  auto clearFrames() -> void { history.clear(); }
  // Mixer output frames received since the host began.
  auto soundFrames() const -> uint64_t { return mixed; }

  // Benchmarks count pictures and sound without keeping copies.
  bool keepFrames = true;
  bool keepSamples = true;
  bool keepEveryFrame = false;
  bool keepPolls = false;

  // The file table. From the start it holds the system's own files on path
  // 0 ("boards.qel", the board database, and "ipl.rom"); insert() puts the
  // game's in place of all on path 1, insertGameBoy() the Game Boy game's in
  // place of all on path 2. Path 0 and ROM files are read only.
  std::map<FileName, Bytes> files;
  // Files that claim far more bytes (1 TiB) than any real one holds.
  std::set<FileName> huge;
  // No file is opened for writing; or each one opened reports a failure.
  bool refuseWrites = false;
  bool failWrites = false;
  // Answers to the core's medium requests by medium id; then, when set, one
  // answer for every other request. Without either, a medium is granted
  // (its path id its own id) when the table holds its manifest: the
  // cartridge as "Super Famicom" "sfc", the Game Boy game as "Game Boy" "gb",
  // a slot medium under its own id.
  std::map<uint32_t, Load> answers;
  std::optional<Load> answer;
  std::vector<MediumRequest> loads;
  // What the core told the user.
  std::vector<std::string> messages;

  // Emulator::Platform
  auto open(uint32_t id, const molv::string& name, molv::vfs::file::mode mode, bool required)
    -> molv::shared_pointer<molv::vfs::file> override;
  auto load(uint32_t id, const molv::string& name, const molv::string& type,
            const molv::vector<molv::string>& options) -> Load override;
  auto videoFrame(const uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height, uint32_t scale)
    -> void override;
  auto audioFrame(const double* samples, uint32_t channels) -> void override;
  auto inputPoll(uint32_t port, uint32_t device, uint32_t input) -> int16_t override;
  auto notify(const molv::string& text) -> void override;

private:
  auto serve(uint32_t id, const std::string& name, bool write) -> molv::shared_pointer<molv::vfs::file>;
  auto granted(uint32_t id, const molv::string& name, const molv::string& type) const -> bool;
  auto removeMedium(uint32_t id) -> void;

  SuperFamicom::Interface console;
  Emulator::Platform* previous = nullptr;
  GameRecords::SuperFamicomGame record;
  std::set<FileName> writtenFiles;
  Frame last;
  std::vector<Frame> history;
  uint64_t emulated = 0;
  std::vector<double> sound;
  uint32_t soundChannels = 0;
  uint64_t mixed = 0;
  std::vector<Request> log;
  std::map<std::tuple<uint32_t, uint32_t, uint32_t>, int16_t> inputs;
  std::vector<Poll> polls;
  uint32_t buttons[2] = {};  // bit n: Gamepad input n held, by port
};

}
